#pragma once

#include "device/MIDIListener.h"
#include "device/MIDIPorts.h"

#include <atomic>
#include <memory>
#include <vector>

// The editor's one connection to the controller: opens one input and one output
// port, performs the handshake, sends the controller's messages and hands what
// the controller sends to the listener on the message thread.
//
// Everything here runs on the message thread except handleIncomingMidiMessage,
// which the input port calls on its MIDI input thread. That thread queues what it
// receives under the lock and wakes the message thread through the link's change
// broadcaster; the message thread drains the queue and calls the listener. Every
// change of state is queued the same way, so the listener hears each transition
// in order: switching ports while connected is DISCONNECTED, CONNECTING, then
// CONNECTED once the new controller answers.
class MIDI : public juce::MidiInputCallback, public juce::ChangeListener
{
public:
    // Uses the operating system's MIDI ports.
    explicit MIDI(MIDIListener* midi_listener);
    MIDI(MIDIListener* midi_listener, std::shared_ptr<MIDIPorts> midi_ports);
    // Closes the ports; no report reaches the listener after this.
    ~MIDI() override;

    // Opens the ports at these places of the current lists, closing any open ones
    // first, and sends the handshake request. False, with no port open, when
    // either index is not in its list or a port cannot be opened.
    bool connect(int input_index, int output_index);
    void disconnect();

    MIDIState state() const { return current_state.load(); }
    // The firmware text of the controller's last identity reply.
    juce::String version() const;

    // Reaches the ports through another source from now on (the open ports are
    // closed first).
    void use_ports(std::shared_ptr<MIDIPorts> midi_ports);
    const std::shared_ptr<MIDIPorts>& port_source() const { return ports; }

    juce::StringArray inputs() const { return ports->inputs(); }
    juce::StringArray outputs() const { return ports->outputs(); }
    // Place of the open port's name in the current list, or -1 when no port is
    // open or the name is no longer listed.
    int current_input() const;
    int current_output() const;
    int default_input() const { return ports->default_input(); }
    int default_output() const { return ports->default_output(); }

    // Each send needs an open output port and does nothing without one.
    void set_analog(int index, const MIDIAnalog& settings);
    void set_digital(int index, const MIDIDigital& settings);
    void set_led(int index, const MIDILED& settings);
    // Asks for the settings of one control.
    void query_analog(int index);
    void query_digital(int index);
    void query_led(int index);
    // Asks for the settings of every analog control, then every button, then every
    // LED, without waiting for replies.
    void query_all();
    void set_factory();
    void save_all();
    void load_all();
    void ping();

    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    void send(const juce::MidiMessage& message);

    MIDIListener* const listener;
    std::shared_ptr<MIDIPorts> ports;
    MIDIState reported_state = DISCONNECTED;
    std::atomic<MIDIState> current_state{DISCONNECTED};
    std::unique_ptr<MIDIPorts::Input> input;
    std::unique_ptr<MIDIPorts::Output> output;
    juce::String input_name;
    juce::String output_name;
    // What waits for the message thread, in the order it happened: the messages
    // received while connected and every change of state, none of which is ever
    // merged with the next, so a listener hears each one. Messages are kept
    // whole: a MidiBuffer would re-read each message's length from its status
    // byte and drop any above 64 kB.
    struct Event
    {
        bool is_state = false;
        MIDIState state = DISCONNECTED;
        juce::MidiMessage message;
    };
    std::vector<Event> queue;
    // The state changed: queued for the listener and the message thread woken.
    void changed_to(MIDIState state);
    // Guards queue and firmware.
    juce::CriticalSection lock;
    juce::ChangeBroadcaster broadcaster;
    juce::String firmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDI)
};
