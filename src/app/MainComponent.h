#pragma once

#include "model/Model.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The window's content: owns the configuration model and every view, lays them out
// and runs the status caption shown over the panel picture.
class MainComponent : public juce::Component, public ModelOwner
{
public:
    // Size of the panel picture the window is laid out around.
    static constexpr int IMAGE_WIDTH = 1100;
    static constexpr int IMAGE_HEIGHT = 438;

    MainComponent();
    ~MainComponent() override;

    int ideal_width() const { return IMAGE_WIDTH + 12; }
    int ideal_height() const { return IMAGE_HEIGHT + 188; }

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Shows text as the status caption: two seconds at full opacity, then a fade
    // over 0.7 seconds; a new caption starts again at full opacity.
    void set_caption(const juce::String& text);
    // One 100 ms step of the caption's life.
    void on_caption_timer();

    // The caption as it is drawn now, and its opacity.
    const juce::String& shown_caption() const { return caption_text; }
    float shown_caption_alpha() const { return caption_alpha; }
    bool caption_running() const { return caption_timer.isTimerRunning(); }

    Model* configuration() { return model.get(); }

    void on_analog_change(int index) override;
    void on_digital_change(int index) override;
    void on_led_change(int index) override;

private:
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

    void show_caption(const juce::String& text, float alpha);

    std::unique_ptr<Model> model;
    CaptionTimer caption_timer{this};
    int caption_ticks = 0;
    juce::String caption;

    juce::String caption_text;
    float caption_alpha = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
