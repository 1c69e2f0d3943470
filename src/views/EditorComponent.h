#pragma once

#include "layout/Control.h"
#include "layout/ControlNavigation.h"
#include "resources/PalettePicture.h"
#include "views/ControlMark.h"
#include "views/EditorListener.h"
#include "views/PictureControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The picture of the controller on which the user picks the control to edit. The
// selected control shows in green, every knob and slider gets an indicator, and
// the main component's status caption is drawn near the bottom. Laid out at the
// picture's size, so view coordinates are picture pixels.
//
// It takes the keyboard focus: the arrows move the selection to the nearest
// control that way, Home and End to the first and last control of the layout's
// reading order, Page Up and Page Down from group to group, each move selecting
// as a click does; Return and Space ask for the selected control's first field.
// To assistive technology it is a group of its controls (see PictureControl).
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
    // that far, for work in progress. A failure's box is pink, others green.
    void set_caption(const juce::String& text, float alpha, float fill = 1.0f, bool failure = false);

    // Marks a control (an analog control or a button) whose settings are not known
    // to be on the controller; NONE takes the mark away.
    void set_mark(const Control* control, ControlMark mark);
    ControlMark mark(const Control* control) const;

    // Marks a control that sends the same message as another; false takes the
    // mark away.
    void set_conflict(const Control* control, bool conflicted);
    bool conflicted(const Control* control) const { return conflicts.count(control) != 0; }

    // The user's name for a control (a knob, slider, the cross fader or a
    // button), drawn on the picture under it (see NameLabels) while names are
    // shown; empty: none. Cut with an ellipsis where it does not fit.
    void set_name(const Control* control, const juce::String& name);
    juce::String name(const Control* control) const;
    void show_names(bool shown);
    bool names_shown() const { return names_on; }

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
    bool caption_failure() const { return failure; }

    // Selects a control of the layout as a click on it does.
    void select_control(const Control& control);
    // Selects it without moving the keyboard focus (the control was moved on the
    // controller).
    void select_keeping_focus(const Control& control);
    // Whether the selection reported now leaves the keyboard focus where it is:
    // moving by the keyboard keeps it on the picture, following the controller
    // keeps it wherever it is.
    bool keeps_focus() const { return keep_focus; }

    // Return or Space on the picture: the selected control's first field should
    // take the focus.
    std::function<void()> on_enter;
    // A control's settings in words, for its description (empty when not set).
    std::function<juce::String(const Control&)> describer;
    juce::String describe(const Control& control) const
    {
        return describer ? describer(control) : juce::String();
    }

    // The invisible part of the picture that stands for a control.
    PictureControl* part(const Control* control) const;

    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    // Makes control the selected one and reports it; null changes nothing.
    void select(Control* control);
    void draw_knob(juce::Graphics& g, juce::Point<int> centre, bool is_selected, float value);
    void draw_slider(juce::Graphics& g, juce::Rectangle<int> line, bool is_selected, float value);
    void draw_mark(juce::Graphics& g, const Control& control, ControlMark mark);
    void draw_conflict(juce::Graphics& g, const Control& control);
    void draw_lit(juce::Graphics& g, const Control& control);
    void draw_name(juce::Graphics& g, const Control& control, const juce::String& name);
    // Tells assistive technology that a control's marks changed.
    void marks_changed(const Control* control);

    EditorListener* listener;
    juce::Rectangle<int> picture_size;
    PalettePicture screen;
    // The green picture of each control, by control.
    std::map<const Control*, PalettePicture> highlights;
    Control* selected_control = nullptr;
    juce::String caption_text;
    float alpha = 0.0f;
    float fill = 1.0f;
    bool failure = false;
    std::map<const Control*, ControlMark> marks;
    std::set<const Control*> conflicts;
    std::map<const Control*, float> positions;
    std::set<const Control*> lit_buttons;
    std::map<const Control*, juce::String> names;
    bool names_on = true;
    ControlNavigation navigation;
    std::vector<std::unique_ptr<PictureControl>> parts;
    bool keep_focus = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorComponent)
};
