#include "app/MainComponent.h"

#include "chrome/Palette.h"
#include "device/SystemMIDIPorts.h"
#include "layout/ControlList.h"
#include "resources/Resource.h"

MainComponent::MainComponent() : MainComponent(std::make_shared<SystemMIDIPorts>()) {}

MainComponent::MainComponent(std::shared_ptr<MIDIPorts> midi_ports)
    : midi(std::make_unique<MIDI>(this, std::move(midi_ports)))
    , model(std::make_unique<Model>(this))
    , editor(std::make_unique<EditorComponent>(this))
    , panel(std::make_unique<PanelComponent>())
    , ports(std::make_unique<MIDIComponent>(this))
    , ports_frame(std::make_unique<HeadedContainer>("MIDI PORTS", ports.get(), false, true))
    , connect_dialog(std::make_unique<DialogComponent>(
          juce::ImageCache::getFromMemory(rsrc_connect.data, rsrc_connect.size), ports_frame.get()))
{
    editor->select_analog(0);
    addAndMakeVisible(editor.get());
    addAndMakeVisible(panel.get());
    addChildComponent(connect_dialog.get());
    connect();
}

MainComponent::~MainComponent()
{
    ping_timer.stopTimer();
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
    connect_dialog->setBounds(getLocalBounds());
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
        editor->set_caption(caption, (float)(n - 20) / -7.0f + 1.0f);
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

void MainComponent::connect()
{
    connect_dialog->setVisible(true);
    missed_pings = 0;
    int input = midi->current_input();
    int output = midi->current_output();
    if (input < 0 || output < 0)
    {
        input = midi->default_input();
        output = midi->default_output();
    }
    ports->set(midi->inputs(), midi->outputs(), input, output);
}

void MainComponent::disconnect()
{
    ping_timer.stopTimer();
    midi->disconnect();
}

void MainComponent::on_state(MIDIState state)
{
    if (state == CONNECTED)
    {
        ping_timer.startTimer(1000);
        connect_dialog->setVisible(false);
        set_caption("Connected!");
    }
    else if (state == DISCONNECTED)
    {
        connect();
    }
}

void MainComponent::on_ping_timer()
{
    if (midi->state() != CONNECTED)
        return;
    if (++missed_pings < 3)
    {
        midi->ping();
        return;
    }
    ping_timer.stopTimer();
    midi->disconnect();
}

void MainComponent::on_ping()
{
    missed_pings = 0;
}

void MainComponent::on_midi_refresh()
{
    connect();
}

void MainComponent::on_midi_connect(int input_index, int output_index)
{
    if (input_index == midi->current_input() && output_index == midi->current_output())
        return;
    if (midi->connect(input_index, output_index))
        midi->query_all();
}

// A report of a disabled control carries only its enabled flag: the record keeps
// its other settings, which stay in range whatever the controller sent.
void MainComponent::on_set_analog(int index, const MIDIAnalog& r)
{
    if (index < 0 || index >= Model::ANALOG_COUNT)
        return;
    auto* rec = model->analog(index);
    rec->begin_change();
    rec->set_enabled(r.enabled);
    if (r.enabled)
    {
        rec->set_midi_channel(r.midi_channel);
        rec->set_mode(r.cc ? CC : NOTE);
        rec->set_invert(r.invert);
        rec->set_number(r.number);
        rec->set_min_value(r.min_value);
        rec->set_max_value(r.max_value);
    }
    rec->end_change();
}

void MainComponent::on_set_digital(int index, const MIDIDigital& r)
{
    if (index < 0 || index >= Model::DIGITAL_COUNT)
        return;
    auto* rec = model->digital(index);
    rec->begin_change();
    rec->set_enabled(r.enabled);
    if (r.enabled)
    {
        rec->set_toggle(r.toggle);
        rec->set_midi_channel(r.midi_channel);
        rec->set_mode(r.cc ? CC : NOTE);
        rec->set_number(r.number);
        rec->set_on_value(r.on_value);
        rec->set_off_value(r.off_value);
    }
    rec->end_change();
}

void MainComponent::on_set_led(int index, const MIDILED& r)
{
    if (index < 0 || index >= Model::LED_COUNT)
        return;
    auto* rec = model->led(index);
    rec->begin_change();
    rec->set_enabled(r.enabled);
    if (r.enabled)
    {
        rec->set_ableton(r.ableton);
        rec->set_midi_channel(r.midi_channel);
        rec->set_mode(r.cc ? CC : NOTE);
        rec->set_number(r.number);
    }
    rec->end_change();
}

void MainComponent::on_analog_change(int index)
{
    if (midi->state() != CONNECTED)
        return;
    const auto* rec = model->analog(index);
    MIDIAnalog r;
    r.enabled = rec->enabled();
    r.midi_channel = rec->midi_channel();
    r.cc = rec->mode() == CC;
    r.invert = rec->invert();
    r.number = rec->number();
    r.min_value = rec->min_value();
    r.max_value = rec->max_value();
    midi->set_analog(index, r);
}

void MainComponent::on_digital_change(int index)
{
    if (midi->state() != CONNECTED)
        return;
    const auto* rec = model->digital(index);
    MIDIDigital r;
    r.enabled = rec->enabled();
    r.toggle = rec->toggle();
    r.midi_channel = rec->midi_channel();
    r.cc = rec->mode() == CC;
    r.number = rec->number();
    r.on_value = rec->on_value();
    r.off_value = rec->off_value();
    midi->set_digital(index, r);
}

void MainComponent::on_led_change(int index)
{
    if (midi->state() != CONNECTED)
        return;
    const auto* rec = model->led(index);
    MIDILED r;
    r.enabled = rec->enabled();
    r.ableton = rec->ableton();
    r.midi_channel = rec->midi_channel();
    r.cc = rec->mode() == CC;
    r.number = rec->number();
    midi->set_led(index, r);
}
