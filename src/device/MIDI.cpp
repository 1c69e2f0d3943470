#include "device/MIDI.h"

#include "device/MIDIDispatch.h"
#include "device/SysEx.h"
#include "device/SystemMIDIPorts.h"
#include "model/Model.h"

MIDI::MIDI(MIDIListener* midi_listener) : MIDI(midi_listener, std::make_shared<SystemMIDIPorts>()) {}

MIDI::MIDI(MIDIListener* midi_listener, std::shared_ptr<MIDIPorts> midi_ports)
    : listener(midi_listener), ports(std::move(midi_ports))
{
    jassert(listener != nullptr && ports != nullptr);
    broadcaster.addChangeListener(this);
}

MIDI::~MIDI()
{
    disconnect();
    // Comes after disconnect, whose change message is still pending: with no listener registered
    // it reports nothing.
    broadcaster.removeChangeListener(this);
}

bool MIDI::connect(int input_index, int output_index)
{
    if (state() != DISCONNECTED)
        disconnect();

    input = ports->open_input(input_index, this);
    if (input == nullptr)
        return false;
    output = ports->open_output(output_index);
    if (output == nullptr)
    {
        input.reset();
        return false;
    }
    input_name = input->name();
    output_name = output->name();

    {
        // What the last ports sent and nobody heard yet is not this connection's;
        // the changes of state stay, to be reported in turn.
        // (Kept by copying: the framework's move assignment of a message leaks
        // the data of the message it overwrites.)
        const juce::ScopedLock sl(lock);
        std::vector<Event> states;
        for (const auto& event : queue)
            if (event.is_state)
                states.push_back(event);
        queue.swap(states);
    }

    input->start();
    output->start();
    changed_to(CONNECTING);

    send(SysEx::command(SysEx::HANDSHAKE));
    return true;
}

void MIDI::disconnect()
{
    if (state() == DISCONNECTED)
        return;
    // Once the input port is stopped and gone no callback runs, so the state is
    // ours alone from here.
    input->stop();
    output->stop();
    input.reset();
    output.reset();
    changed_to(DISCONNECTED);
}

void MIDI::changed_to(MIDIState state)
{
    {
        const juce::ScopedLock sl(lock);
        current_state = state;
        queue.push_back({true, state, {}});
    }
    broadcaster.sendChangeMessage();
}

void MIDI::use_ports(std::shared_ptr<MIDIPorts> midi_ports)
{
    jassert(midi_ports != nullptr);
    disconnect();
    ports = std::move(midi_ports);
}

juce::String MIDI::version() const
{
    const juce::ScopedLock sl(lock);
    return firmware;
}

int MIDI::current_input() const
{
    // Looked up by name on each call, as a port's index shifts when the list changes, say from 2
    // to 1 when an earlier port goes.
    return input == nullptr ? -1 : ports->inputs().indexOf(input_name);
}

int MIDI::current_output() const
{
    return output == nullptr ? -1 : ports->outputs().indexOf(output_name);
}

void MIDI::set_analog(int index, const MIDIAnalog& settings)
{
    send(SysEx::analog(index, settings));
}

void MIDI::set_digital(int index, const MIDIDigital& settings)
{
    send(SysEx::digital(index, settings));
}

void MIDI::set_led(int index, const MIDILED& settings)
{
    send(SysEx::led(index, settings));
}

void MIDI::query_analog(int index)
{
    send(SysEx::query(SysEx::ANALOG_QUERY, index));
}

void MIDI::query_digital(int index)
{
    send(SysEx::query(SysEx::DIGITAL_QUERY, index));
}

void MIDI::query_led(int index)
{
    send(SysEx::query(SysEx::LED_QUERY, index));
}

void MIDI::query_all()
{
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
        query_analog(i);
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        query_digital(i);
    for (int i = 0; i < Model::LED_COUNT; ++i)
        query_led(i);
}

void MIDI::set_factory()
{
    send(SysEx::command(SysEx::FACTORY));
}

void MIDI::save_all()
{
    send(SysEx::command(SysEx::COMMIT));
}

void MIDI::load_all()
{
    send(SysEx::command(SysEx::RELOAD));
}

void MIDI::ping()
{
    send(SysEx::command(SysEx::PING));
}

void MIDI::send(const juce::MidiMessage& message)
{
    // Tests the port and not the state, since the handshake has to go out while CONNECTING.
    if (output != nullptr)
        output->send_now(message);
}

void MIDI::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto now = state();
    if (now == CONNECTING)
    {
        // Only the identity reply counts while connecting.
        if (!SysEx::is_identity(message))
            return;
        {
            const juce::ScopedLock sl(lock);
            firmware = SysEx::firmware(message);
            auto expected = CONNECTING;
            if (!current_state.compare_exchange_strong(expected, CONNECTED))
                return;
            queue.push_back({true, CONNECTED, {}});
        }
        broadcaster.sendChangeMessage();
    }
    else if (now == CONNECTED)
    {
        {
            const juce::ScopedLock sl(lock);
            queue.push_back({false, CONNECTED, message});
        }
        broadcaster.sendChangeMessage();
    }
}

void MIDI::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Take the queue as it is and call the listener without the lock, so that the
    // input thread never waits for listener code and the listener may disconnect.
    // What happens while the listener hears this is queued anew and reported by
    // the next drain, after it.
    std::vector<Event> taken;
    {
        const juce::ScopedLock sl(lock);
        taken.swap(queue);
    }
    for (const auto& event : taken)
    {
        if (!event.is_state)
            MIDIDispatch::dispatch(event.message, *listener);
        else if (event.state != reported_state)
        {
            reported_state = event.state;
            listener->on_state(event.state);
        }
    }
}
