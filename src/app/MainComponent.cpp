#include "app/MainComponent.h"

#include "chrome/Palette.h"
#include "layout/ControlList.h"

MainComponent::MainComponent()
    : model(std::make_unique<Model>(this))
    , editor(std::make_unique<EditorComponent>(this))
    , panel(std::make_unique<PanelComponent>())
{
    editor->select_analog(0);
    addAndMakeVisible(editor.get());
    addAndMakeVisible(panel.get());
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
    const int iw = editor->image_width();
    const int ih = editor->image_height();
    editor->setBounds(6, 6, iw, ih);
    panel->setBounds(6, ih + 12, iw, getHeight() - ih - 18);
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

void MainComponent::on_select_analog(int id)
{
    panel->edit(id, model->analog(id));
}

void MainComponent::on_select_digital(int id)
{
    panel->edit(id, model->digital(id), model->led(id));
}

void MainComponent::on_cc(int channel, int number, int value)
{
    route(channel, CC, number, value);
}

void MainComponent::on_note_on(int channel, int number, int value)
{
    route(channel, NOTE, number, value);
}

void MainComponent::on_note_off(int, int, int)
{
    panel->set_activity(true);
}

void MainComponent::route(int channel, Mode mode, int number, int value)
{
    const auto& layout = ControlList::get();
    const Control* control = nullptr;
    if (const int i = model->find_analog(channel, mode, number); i >= 0)
        control = layout.find_analog(i);
    else if (const int j = model->find_digital(channel, mode, number, value); j >= 0)
        control = layout.find_digital(j);
    if (control != nullptr)
        panel->received(control->name().toUpperCase(), channel, mode, number, value);
    panel->set_activity(true);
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
