#include "app/ConnectionPrompt.h"

#include "resources/Picture.h"

ConnectionPrompt::ConnectionPrompt(EditorSession& editor_session, StatusCaption& status_caption)
    : session(editor_session)
    , caption(status_caption)
    , ports(std::make_unique<MIDIComponent>(this))
    , ports_frame(std::make_unique<HeadedContainer>("MIDI PORTS", ports.get(), false, true))
    , content(std::make_unique<ConnectComponent>(ports_frame.get()))
    , prompt(std::make_unique<DialogComponent>(Picture::decode_palette(rsrc_connect), content.get()))
{
    content->on_edit_without = [this] { edit_without(); };
    content->on_try_without = [this] { try_demo(); };
}

ConnectionPrompt::~ConnectionPrompt() = default;

void ConnectionPrompt::connect()
{
    aside = false;
    show_lists();
}

void ConnectionPrompt::on_link_down()
{
    show_lists();
}

void ConnectionPrompt::show_lists()
{
    prompt->setVisible(!aside);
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
    // With nothing listed, the prompt says why and what else there is to do:
    // the computer's MIDI system may not run at all, in the words zelta-cli
    // uses for it.
    juce::String message;
    if (inputs.isEmpty() && outputs.isEmpty())
    {
        const auto why = session.link().port_source()->unavailable();
        message =
            why.isEmpty() ? juce::String(NO_PORTS) : why.substring(0, 1).toUpperCase() + why.substring(1);
    }
    content->set_message(message);
}

void ConnectionPrompt::edit_without()
{
    aside = true;
    prompt->setVisible(false);
    // After the user's own disconnection nothing connects by itself.
    const bool by_itself = auto_connect != nullptr && !auto_connect->stays_off();
    caption.show(by_itself ? "Editing without a ZELTA: yours connects by itself when plugged in"
                           : "Editing without a ZELTA: Device menu, Connect... to connect one");
    if (on_put_aside)
        on_put_aside();
}

void ConnectionPrompt::set_demo(MakeDemo make)
{
    make_demo = std::move(make);
    content->show_try(has_demo());
}

void ConnectionPrompt::play_demo()
{
    if (demo != nullptr && in_demo() && session.link().state() == CONNECTED)
        demo->play();
}

void ConnectionPrompt::enable_auto_connect(std::unique_ptr<PortMemory> memory)
{
    auto_connect.reset();
    port_memory = std::move(memory);
    AutoConnectListener& listener = *this;
    auto_connect = std::make_unique<AutoConnector>(session.link(), *port_memory, listener, session.clock());
    if (prompt->isVisible() || aside)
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
    if (!has_demo() || (in_demo() && session.link().state() != DISCONNECTED))
        return;
    if (demo == nullptr)
        demo = make_demo();
    if (auto_connect != nullptr)
        auto_connect->hold_off();
    if (!in_demo())
        demo_source = session.link().port_source();
    // The ports left behind report their disconnection after the switch: that
    // report does not end the emulator's connection.
    if (session.link().state() != DISCONNECTED)
        ++leaving;
    session.use_ports(demo->ports());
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
        // From now on a loss of the link brings the prompt back.
        aside = false;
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
            demo->stop();
            session.use_ports(demo_source);
            demo_source.reset();
        }
        if (auto_connect != nullptr)
            auto_connect->on_state(state);
    }
}

void ConnectionPrompt::on_midi_refresh()
{
    show_lists();
}

void ConnectionPrompt::on_midi_connect(int input_index, int output_index)
{
    // This comes before hold_off(), so pressing CONNECT on the open pair leaves the automatic
    // connection alone too.
    if (input_index == session.link().current_input() && output_index == session.link().current_output())
        return;
    // The user's pick: no attempt by itself on these lists meanwhile.
    if (auto_connect != nullptr)
        auto_connect->hold_off();
    session.open(input_index, output_index);
}
