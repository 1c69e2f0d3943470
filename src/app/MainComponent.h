#pragma once

#include "model/Model.h"
#include "views/EditorComponent.h"
#include "views/PanelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The window's content: owns the configuration model and every view, lays them out
// and runs the status caption shown over the panel picture.
class MainComponent : public juce::Component, public EditorListener, public ModelOwner
{
public:
    MainComponent();
    ~MainComponent() override;

    // The size the window gives it: the panel picture with margins and the control
    // panel below.
    int ideal_width() const { return editor->image_width() + 12; }
    int ideal_height() const { return editor->image_height() + 188; }

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Shows text as the status caption: two seconds at full opacity, then a fade
    // over 0.7 seconds; a new caption starts again at full opacity.
    void set_caption(const juce::String& text);
    // One 100 ms step of the caption's life.
    void on_caption_timer();

    bool caption_running() const { return caption_timer.isTimerRunning(); }

    Model* configuration() { return model.get(); }
    EditorComponent* panel_view() { return editor.get(); }
    PanelComponent* control_panel() { return panel.get(); }

    // A control selected on the panel view opens its editor on the control panel.
    void on_select_analog(int id) override;
    void on_select_digital(int id) override;

    // Incoming channel messages: the monitor shows those that match a control's
    // settings (analog controls first, then a button's on value) under the
    // control's name, and every one lights its lamp. Channels count from 1.
    void on_cc(int channel, int number, int value);
    void on_note_on(int channel, int number, int value);
    void on_note_off(int channel, int number, int value);

    void on_analog_change(int index) override;
    void on_digital_change(int index) override;
    void on_led_change(int index) override;

private:
    void route(int channel, Mode mode, int number, int value);

    class CaptionTimer : public juce::Timer
    {
    public:
        explicit CaptionTimer(MainComponent* owner_component)
            : owner(owner_component)
        {
        }
        void timerCallback() override { owner->on_caption_timer(); }

    private:
        MainComponent* owner;
    };

    std::unique_ptr<Model> model;
    std::unique_ptr<EditorComponent> editor;
    std::unique_ptr<PanelComponent> panel;
    CaptionTimer caption_timer{this};
    int caption_ticks = 0;
    juce::String caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
