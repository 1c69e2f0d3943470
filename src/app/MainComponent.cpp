#include "app/MainComponent.h"

#include "chrome/Palette.h"

MainComponent::MainComponent()
    : model(std::make_unique<Model>(this))
    , editor(std::make_unique<EditorComponent>(this))
{
    editor->select_analog(0);
    addAndMakeVisible(editor.get());
}

MainComponent::~MainComponent()
{
    caption_timer.stopTimer();
}

void MainComponent::paint(juce::Graphics& g)
{
    g.fillAll(DARK_COLOUR);
}

void MainComponent::resized()
{
    editor->setBounds(6, 6, editor->image_width(), editor->image_height());
}

void MainComponent::set_caption(const juce::String& text)
{
    caption = text;
    caption_ticks = 0;
    editor->set_caption(text, 1.0f);
    caption_timer.startTimer(100);
}

void MainComponent::on_caption_timer()
{
    const int n = ++caption_ticks;
    if (n >= 28)
    {
        editor->set_caption({}, 0.0f);
        caption_timer.stopTimer();
    }
    else if (n >= 21)
    {
        editor->set_caption(caption, (float) (n - 20) / -7.0f + 1.0f);
    }
}

// The control panel that opens the selected control's editor is not built yet.
void MainComponent::on_select_analog(int)
{
}

void MainComponent::on_select_digital(int)
{
}

void MainComponent::on_analog_change(int)
{
}

void MainComponent::on_digital_change(int)
{
}

void MainComponent::on_led_change(int)
{
}
