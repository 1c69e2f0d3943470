#include "device/AutoConnector.h"

AutoConnector::AutoConnector(MIDI& midi_link, PortMemory& port_memory, AutoConnectListener& connect_listener,
                             Clock& time)
    : link(midi_link)
    , memory(port_memory)
    , listener(connect_listener)
    , clock(time)
    , timer(time.timer([this] { on_tick(); }))
{
}

AutoConnector::~AutoConnector()
{
    timer->stop();
}

void AutoConnector::watch(const juce::StringArray& listed_inputs, const juce::StringArray& listed_outputs)
{
    watching = true;
    inputs = listed_inputs;
    outputs = listed_outputs;
    timer->start(POLL_MS);
    try_to_connect();
}

void AutoConnector::stop_watching()
{
    watching = false;
    if (!attempting)
        timer->stop();
}

void AutoConnector::hold_off()
{
    held = true;
    attempting = false;
    automatic = false;
}

void AutoConnector::stay_off()
{
    hold_off();
    // Unlike held, this outlasts a change of the port lists; CONNECTED clears it.
    stopped = true;
}

void AutoConnector::on_state(MIDIState state)
{
    if (state == CONNECTED)
    {
        automatic = attempting;
        attempting = false;
        held = false;
        stopped = false;
        const int input = link.current_input();
        const int output = link.current_output();
        if (input >= 0 && output >= 0)
            memory.remember(link.inputs()[input], link.outputs()[output]);
        if (!watching)
            timer->stop();
    }
    else if (state == DISCONNECTED)
    {
        attempting = false;
        automatic = false;
    }
}

void AutoConnector::on_tick()
{
    if (attempting && link.state() == CONNECTING && clock.now() - attempt_at >= PATIENCE_MS)
    {
        // No answer: back to the prompt, and no new attempt on these lists.
        attempting = false;
        held = true;
        link.disconnect();
        listener.on_auto_gave_up();
        return;
    }
    if (!watching)
        return;
    const auto now_inputs = link.inputs();
    const auto now_outputs = link.outputs();
    if (now_inputs == inputs && now_outputs == outputs)
        return;
    inputs = now_inputs;
    outputs = now_outputs;
    // A device came or went: whatever held the attempts back may have changed.
    held = false;
    listener.on_port_lists_changed(inputs, outputs);
    try_to_connect();
}

void AutoConnector::try_to_connect()
{
    if (!watching || held || stopped || attempting || link.state() != DISCONNECTED)
        return;
    const auto pair = memory.find(inputs, outputs);
    if (!pair)
        return;
    attempting = true;
    attempt_at = clock.now();
    if (!listener.on_auto_connect(pair->first, pair->second))
    {
        attempting = false;
        held = true;
    }
}
