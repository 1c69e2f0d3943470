#include "device/VirtualMIDIPorts.h"

#include <algorithm>

class VirtualMIDIPorts::VirtualInput : public MIDIPorts::Input
{
public:
    VirtualInput(VirtualMIDIPorts& owner, const juce::String& name, juce::MidiInputCallback* input_callback)
        : ports(owner), port_name(name), callback(input_callback)
    {
    }

    // Waits for a delivery in progress, so the input thread does not touch this port after it is
    // gone.
    ~VirtualInput() override { ports.close(this); }

    juce::String name() const override { return port_name; }

    void start() override
    {
        const juce::ScopedLock sl(ports.delivery_lock);
        started = true;
    }

    void stop() override
    {
        // Taking the lock waits for a callback in progress.
        const juce::ScopedLock sl(ports.delivery_lock);
        started = false;
    }

    // Called on the input thread with the delivery lock held.
    void deliver(const juce::String& name, const juce::MidiMessage& message)
    {
        // Messages that come before start() or after stop() are dropped, not kept. The callback
        // gets a null source, as there is no framework port behind it.
        if (started && name == port_name)
            callback->handleIncomingMidiMessage(nullptr, message);
    }

private:
    VirtualMIDIPorts& ports;
    const juce::String port_name;
    juce::MidiInputCallback* const callback;
    bool started = false;
};

class VirtualMIDIPorts::VirtualOutput : public MIDIPorts::Output
{
public:
    VirtualOutput(VirtualMIDIPorts& owner, const juce::String& name) : ports(owner), port_name(name) {}

    juce::String name() const override { return port_name; }

    // A port whose device was removed sends nowhere.
    void send_now(const juce::MidiMessage& message) override
    {
        // Looked up at each message, so a device removed and added again under the same name is
        // reached by a port opened earlier. The receiver runs after the list's lock is released
        // and may itself add or remove devices.
        if (auto receiver = ports.receiver_of(port_name))
            receiver(message);
    }

    void start() override {}
    void stop() override {}

private:
    VirtualMIDIPorts& ports;
    const juce::String port_name;
};

VirtualMIDIPorts::VirtualMIDIPorts() : juce::Thread("Virtual MIDI input")
{
    startThread(juce::Thread::Priority::high);
}

VirtualMIDIPorts::~VirtualMIDIPorts()
{
    // The flag must be set before the signal: the thread waits on wake without a time limit and
    // looks at the flag only after waking. stopThread() alone does not signal wake. Messages
    // already taken from the queue are still delivered first.
    signalThreadShouldExit();
    wake.signal();
    stopThread(5000);
    // Every port opened here must be closed before its ports go.
    jassert(open_inputs.empty());
}

void VirtualMIDIPorts::add_device(const juce::String& name, Receiver receiver)
{
    add_input(name);
    add_output(name, std::move(receiver));
}

void VirtualMIDIPorts::add_input(const juce::String& name)
{
    const juce::ScopedLock sl(lists_lock);
    // Names are not checked for duplicates; inputs opened under the same name each get the
    // messages sent to it.
    input_names.add(name);
}

void VirtualMIDIPorts::add_output(const juce::String& name, Receiver receiver)
{
    const juce::ScopedLock sl(lists_lock);
    output_ports.emplace_back(name, std::move(receiver));
}

void VirtualMIDIPorts::remove_input(const juce::String& name)
{
    const juce::ScopedLock sl(lists_lock);
    // Removes every entry of that name from the list. An input already open stays open and still
    // receives what is sent to the name.
    input_names.removeString(name);
}

void VirtualMIDIPorts::remove_output(const juce::String& name)
{
    const juce::ScopedLock sl(lists_lock);
    output_ports.erase(std::remove_if(output_ports.begin(), output_ports.end(),
                                      [&](const auto& port) { return port.first == name; }),
                       output_ports.end());
}

void VirtualMIDIPorts::send(const juce::String& input_name, const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock sl(queue_lock);
        // The message and its count go in under one lock, so a flush() that sees the count also
        // waits for the message. The name need not belong to an open input.
        queue.emplace_back(input_name, message);
        ++sent;
    }
    wake.signal();
}

bool VirtualMIDIPorts::flush(int timeout_ms)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeout_ms);
    juce::uint64 target = 0;
    {
        const juce::ScopedLock sl(queue_lock);
        // Only messages sent up to now are waited for. With 5 sent and 3 delivered the target is
        // 5, and later messages do not prolong the wait.
        target = sent;
    }
    for (;;)
    {
        {
            const juce::ScopedLock sl(queue_lock);
            // Checked before the deadline, so a timeout of 0 still succeeds when nothing is
            // outstanding.
            if (delivered >= target)
                return true;
        }
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return false;
        // A signal given between the check and this wait is not lost, as the event stays set. The
        // signal may be for an earlier message, hence the loop.
        progress.wait(static_cast<double>(deadline - now));
    }
}

juce::uint64 VirtualMIDIPorts::queued() const
{
    const juce::ScopedLock sl(queue_lock);
    return sent;
}

juce::StringArray VirtualMIDIPorts::inputs() const
{
    const juce::ScopedLock sl(lists_lock);
    return input_names;
}

juce::StringArray VirtualMIDIPorts::outputs() const
{
    const juce::ScopedLock sl(lists_lock);
    juce::StringArray names;
    for (const auto& port : output_ports)
        names.add(port.first);
    return names;
}

int VirtualMIDIPorts::default_input() const
{
    // The first port listed is the default; -1 stands for none.
    return inputs().isEmpty() ? -1 : 0;
}

int VirtualMIDIPorts::default_output() const
{
    return outputs().isEmpty() ? -1 : 0;
}

std::unique_ptr<MIDIPorts::Input> VirtualMIDIPorts::open_input(int index, juce::MidiInputCallback* callback)
{
    const auto names = inputs();
    if (callback == nullptr || !juce::isPositiveAndBelow(index, names.size()))
        return nullptr;
    auto port = std::make_unique<VirtualInput>(*this, names[index], callback);
    // The input thread walks open_inputs under this lock, so the list must not change without it.
    // The list holds a plain pointer; the caller owns the port, whose destructor takes it out
    // again.
    const juce::ScopedLock sl(delivery_lock);
    open_inputs.push_back(port.get());
    return port;
}

std::unique_ptr<MIDIPorts::Output> VirtualMIDIPorts::open_output(int index)
{
    const auto names = outputs();
    if (!juce::isPositiveAndBelow(index, names.size()))
        return nullptr;
    return std::make_unique<VirtualOutput>(*this, names[index]);
}

VirtualMIDIPorts::Receiver VirtualMIDIPorts::receiver_of(const juce::String& name) const
{
    const juce::ScopedLock sl(lists_lock);
    for (const auto& port : output_ports)
        if (port.first == name)
            return port.second;
    return {};
}

void VirtualMIDIPorts::close(VirtualInput* port)
{
    const juce::ScopedLock sl(delivery_lock);
    open_inputs.erase(std::remove(open_inputs.begin(), open_inputs.end(), port), open_inputs.end());
}

// Delivers in the order of sending. A callback must not open or destroy an input of this object,
// since that would change the list being walked, and a flush() from it would wait for its own
// message until the timeout.
void VirtualMIDIPorts::run()
{
    std::deque<std::pair<juce::String, juce::MidiMessage>> batch;
    while (!threadShouldExit())
    {
        wake.wait(-1.0);
        {
            const juce::ScopedLock sl(queue_lock);
            // Taking the whole queue at once keeps senders from waiting on callbacks, and makes
            // one wake-up enough for several sends. The batch must be empty here, or old messages
            // would go back into the queue.
            batch.swap(queue);
        }
        for (const auto& [name, message] : batch)
        {
            {
                // Taken anew for each message, so stop() or close() can get in between two
                // messages of a batch.
                const juce::ScopedLock sl(delivery_lock);
                for (auto* port : open_inputs)
                    port->deliver(name, message);
            }
            {
                const juce::ScopedLock sl(queue_lock);
                // Counted after the callbacks have returned, and also when no input took the
                // message; otherwise flush() would wait for it in vain.
                ++delivered;
            }
            progress.signal();
        }
        batch.clear();
    }
}
