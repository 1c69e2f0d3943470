#include "app/ConnectionPrompt.h"

#include "resources/Picture.h"

ConnectionPrompt::ConnectionPrompt(EditorSession& editor_session, StatusCaption& status_caption)
    : session(editor_session)
    , caption(status_caption)
    , ports(std::make_unique<MIDIComponent>(this))
    , ports_frame(std::make_unique<HeadedContainer>("MIDI PORTS", ports.get(), false, true))
    , prompt(std::make_unique<DialogComponent>(Picture::decode_palette(rsrc_connect), ports_frame.get()))
{
}

ConnectionPrompt::~ConnectionPrompt() = default;

void ConnectionPrompt::connect()
{
    prompt->setVisible(true);
    // The count of silent ticks starts afresh.
    session.keep_alive().heard();
    const auto inputs = session.link().inputs();
    const auto outputs = session.link().outputs();
    fill_port_lists(inputs, outputs, false);
    if (auto_connect != nullptr)
        auto_connect->watch(inputs, outputs);
}

// The pair chosen in the lists: with keep_choice the names chosen so far while
// they are listed, else the open pair, else the default pair.
void ConnectionPrompt::fill_port_lists(const juce::StringArray& inputs, const juce::StringArray& outputs,
                                       bool keep_choice)
{
    int input = keep_choice ? inputs.indexOf(ports->chosen_input()) : -1;
    int output = keep_choice ? outputs.indexOf(ports->chosen_output()) : -1;
    if (input < 0 || output < 0)
    {
        input = session.link().current_input();
        output = session.link().current_output();
    }
    if (input < 0 || output < 0)
    {
        input = session.link().default_input();
        output = session.link().default_output();
    }
    ports->set(inputs, outputs, input, output);
}

void ConnectionPrompt::enable_auto_connect(std::unique_ptr<PortMemory> memory)
{
    auto_connect.reset();
    port_memory = std::move(memory);
    AutoConnectListener& listener = *this;
    auto_connect = std::make_unique<AutoConnector>(session.link(), *port_memory, listener, session.clock());
    if (prompt->isVisible())
        auto_connect->watch(session.link().inputs(), session.link().outputs());
}

void ConnectionPrompt::on_port_lists_changed(const juce::StringArray& inputs,
                                             const juce::StringArray& outputs)
{
    fill_port_lists(inputs, outputs, true);
}

bool ConnectionPrompt::on_auto_connect(int input_index, int output_index)
{
    return session.open(input_index, output_index);
}

juce::String ConnectionPrompt::connected_caption() const
{
    if (in_demo())
        return "Connected! This is the ZELTA emulator built into the editor";
    return auto_connect != nullptr && auto_connect->by_itself() ? "Connected! Found your ZELTA by itself"
                                                                : "Connected!";
}

void ConnectionPrompt::try_demo()
{
    if (!demo_ports || (in_demo() && session.link().state() != DISCONNECTED))
        return;
    if (auto_connect != nullptr)
        auto_connect->hold_off();
    if (!in_demo())
        demo_source = session.link().port_source();
    // The ports left behind report their disconnection after the switch: that
    // report does not end the emulator's connection.
    if (session.link().state() != DISCONNECTED)
        ++leaving;
    session.use_ports(demo_ports());
    session.open(0, 0);
}

void ConnectionPrompt::disconnect()
{
    // The user's own disconnection: no connection by itself until the user
    // connects again.
    if (auto_connect != nullptr)
        auto_connect->stay_off();
    session.close();
}

void ConnectionPrompt::on_link_state(MIDIState state)
{
    if (state == CONNECTED)
    {
        prompt->setVisible(false);
        // The built-in emulator's ports are not remembered as the controller's.
        if (auto_connect != nullptr)
        {
            if (!in_demo())
                auto_connect->on_state(state);
            auto_connect->stop_watching();
        }
        caption.show(connected_caption());
    }
    else if (state == DISCONNECTED)
    {
        if (leaving > 0)
            --leaving;
        else if (in_demo())
        {
            session.use_ports(demo_source);
            demo_source.reset();
        }
        if (auto_connect != nullptr)
            auto_connect->on_state(state);
    }
}

void ConnectionPrompt::on_midi_refresh()
{
    connect();
}

void ConnectionPrompt::on_midi_connect(int input_index, int output_index)
{
    if (input_index == session.link().current_input() && output_index == session.link().current_output())
        return;
    // The user's pick: no attempt by itself on these lists meanwhile.
    if (auto_connect != nullptr)
        auto_connect->hold_off();
    session.open(input_index, output_index);
}
