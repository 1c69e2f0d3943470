#pragma once

#include "device/AutoConnectListener.h"
#include "device/Clock.h"
#include "device/MIDI.h"
#include "device/PortMemory.h"

// Finds the controller by itself. While the connect prompt shows it reads the
// port lists once a second (the framework tells nobody when a device comes or
// goes), reports when they change and opens the remembered pair of ports (or the
// first time, a pair named like the controller) as soon as it is listed. An
// attempt the controller does not answer within PATIENCE_MS is closed, and no
// other is made until the lists change, so it never retries in a loop; nor is
// one made after the user disconnected, until the lists change.
class AutoConnector
{
public:
    static constexpr int POLL_MS = 1000;
    static constexpr double PATIENCE_MS = 3000.0;

    AutoConnector(MIDI& link, PortMemory& memory, AutoConnectListener& listener,
                  Clock& clock = Clock::system());
    ~AutoConnector();

    // The prompt shows these lists: watch them and connect when the controller
    // is there.
    void watch(const juce::StringArray& listed_inputs, const juce::StringArray& listed_outputs);
    // The prompt is gone.
    void stop_watching();
    // The link's reports: a pair that connected is remembered.
    void on_state(MIDIState state);
    // The user picked ports: nothing by itself on these lists.
    void hold_off();
    // The user disconnected: nothing by itself, whatever comes or goes, until the
    // link comes up again on a connection the user made.
    void stay_off();

    // Whether it stays off after the user's disconnection (see stay_off).
    bool stays_off() const { return stopped; }
    // True while the open pair was opened by itself and the link came up that way.
    bool by_itself() const { return automatic; }
    const PortMemory& remembered() const { return memory; }

private:
    void on_tick();
    void try_to_connect();

    MIDI& link;
    PortMemory& memory;
    AutoConnectListener& listener;
    juce::StringArray inputs;
    juce::StringArray outputs;
    bool watching = false;
    bool held = false;
    bool stopped = false;
    bool attempting = false;
    bool automatic = false;
    double attempt_at = 0.0;

    Clock& clock;
    // Last: it goes first, before anything its calls use.
    std::unique_ptr<Clock::Timer> timer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AutoConnector)
};
