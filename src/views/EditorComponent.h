#pragma once

#include "layout/Control.h"
#include "views/ControlMark.h"
#include "views/EditorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>

// The picture of the controller on which the user picks the control to edit. The
// selected control shows in green, every knob and slider gets an indicator, and
// the main component's status caption is drawn near the bottom. Laid out at the
// picture's size, so view coordinates are picture pixels.
class EditorComponent : public juce::Component
{
public:
    // listener may be null; it is not owned.
    explicit EditorComponent(EditorListener* listener);
    ~EditorComponent() override;

    int image_width() const { return picture_size.getWidth(); }
    int image_height() const { return picture_size.getHeight(); }

    // Decodes the pictures unless that is done: the first paint does it otherwise.
    // Called right after the window is shown, it overlaps the decoding with the
    // window system's work until the first paint.
    void prepare();

    // Selects the analog control or button with that id and reports it; an id the
    // layout does not have changes nothing and reports nothing.
    void select_analog(int id);
    void select_digital(int id);

    // Draws text centred near the bottom of the picture at opacity alpha; an empty
    // text draws nothing. A fill below 1 shows the caption's box as a bar filled
    // that far, for work in progress.
    void set_caption(const juce::String& text, float alpha, float fill = 1.0f);

    // Marks a control (an analog control or a button) whose settings are not known
    // to be on the controller; NONE takes the mark away.
    void set_mark(const Control* control, ControlMark mark);
    ControlMark mark(const Control* control) const;

    // Marks a control that sends the same message as another; false takes the
    // mark away.
    void set_conflict(const Control* control, bool conflicted);
    bool conflicted(const Control* control) const { return conflicts.count(control) != 0; }

    // Shows an analog control where the controller says it stands (0 to 1): a
    // knob's pointer, a slider's cap. Until then it is drawn at rest.
    void set_position(const Control* control, float position);
    // Shows a button lit while it is held down on the controller.
    void set_lit(const Control* control, bool lit);
    // Back to every control drawn at rest.
    void clear_live();
    // The position shown for an analog control, or -1 while it is drawn at rest.
    float position(const Control* control) const;
    bool lit(const Control* control) const { return lit_buttons.count(control) != 0; }
    // The area a control's live drawing covers: only it is drawn again.
    static juce::Rectangle<int> live_area(const Control& control);

    const Control* selected() const { return selected_control; }
    const juce::String& caption() const { return caption_text; }
    float caption_alpha() const { return alpha; }
    float caption_fill() const { return fill; }

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    // Makes control the selected one and reports it; null changes nothing.
    void select(Control* control);
    void draw_knob(juce::Graphics& g, juce::Point<int> centre, bool is_selected, float value);
    void draw_slider(juce::Graphics& g, juce::Rectangle<int> line, bool is_selected, float value);
    void draw_mark(juce::Graphics& g, const Control& control, ControlMark mark);
    void draw_conflict(juce::Graphics& g, const Control& control);
    void draw_lit(juce::Graphics& g, const Control& control);

    EditorListener* listener;
    juce::Rectangle<int> picture_size;
    juce::Image screen;
    // The green picture of each control, by control.
    std::map<const Control*, juce::Image> highlights;
    Control* selected_control = nullptr;
    juce::String caption_text;
    float alpha = 0.0f;
    float fill = 1.0f;
    std::map<const Control*, ControlMark> marks;
    std::set<const Control*> conflicts;
    std::map<const Control*, float> positions;
    std::set<const Control*> lit_buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorComponent)
};
