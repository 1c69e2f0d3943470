#pragma once

#include "device/MIDIPorts.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// MIDI ports inside the process, for tests and for running the editor against an
// emulated controller. The far end of each port is a piece of code: a message the
// link sends on an output port goes at once, on the sender's thread, to that
// output's receiver; a message sent to an input port is queued and delivered from
// the ports' own MIDI input thread to every started input port of that name, in
// the order sent, as the framework's MIDI input thread does.
//
// Ports are listed in the order they were added. Removing a port takes it off the
// list, as unplugging a device does; a port already open stays open.
class VirtualMIDIPorts : public MIDIPorts, private juce::Thread
{
public:
    // The far end of an output port.
    using Receiver = std::function<void(const juce::MidiMessage&)>;

    VirtualMIDIPorts();
    ~VirtualMIDIPorts() override;

    // Lists the input port and the output port of one device under one name.
    void add_device(const juce::String& name, Receiver receiver);
    void add_input(const juce::String& name);
    void add_output(const juce::String& name, Receiver receiver);
    void remove_input(const juce::String& name);
    void remove_output(const juce::String& name);

    // Queues a message for the input ports of that name; any thread.
    void send(const juce::String& input_name, const juce::MidiMessage& message);
    // Waits until every message queued before the call has been delivered; false
    // when that took longer than the timeout.
    bool flush(int timeout_ms);
    // How many messages were queued for the input ports so far.
    juce::uint64 queued() const;

    juce::StringArray inputs() const override;
    juce::StringArray outputs() const override;
    int default_input() const override;
    int default_output() const override;
    std::unique_ptr<Input> open_input(int index, juce::MidiInputCallback* callback) override;
    std::unique_ptr<Output> open_output(int index) override;

private:
    class VirtualInput;
    class VirtualOutput;

    void run() override;
    Receiver receiver_of(const juce::String& name) const;
    void close(VirtualInput* port);

    // Guards the two lists.
    juce::CriticalSection lists_lock;
    juce::StringArray input_names;
    std::vector<std::pair<juce::String, Receiver>> output_ports;

    // Guards the queue and the counts of sent and delivered messages.
    juce::CriticalSection queue_lock;
    std::deque<std::pair<juce::String, juce::MidiMessage>> queue;
    juce::uint64 sent = 0;
    juce::uint64 delivered = 0;
    juce::WaitableEvent wake;
    juce::WaitableEvent progress;

    // Guards the open input ports; held while their callbacks run.
    juce::CriticalSection delivery_lock;
    std::vector<VirtualInput*> open_inputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VirtualMIDIPorts)
};
