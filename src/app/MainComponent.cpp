#include "app/MainComponent.h"

#include "chrome/Palette.h"

MainComponent::MainComponent()
    : model(std::make_unique<Model>(this))
{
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
}

void MainComponent::set_caption(const juce::String& text)
{
    caption = text;
    caption_ticks = 0;
    show_caption(text, 1.0f);
    caption_timer.startTimer(100);
}

void MainComponent::on_caption_timer()
{
    const int n = ++caption_ticks;
    if (n >= 28)
    {
        show_caption({}, 0.0f);
        caption_timer.stopTimer();
    }
    else if (n >= 21)
    {
        show_caption(caption, (float) (n - 20) / -7.0f + 1.0f);
    }
}

void MainComponent::show_caption(const juce::String& text, float alpha)
{
    caption_text = text;
    caption_alpha = alpha;
    repaint();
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
