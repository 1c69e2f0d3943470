/*
 * Turns the link's callbacks into records and lets a test wait for them on the message loop. Tests
 * act on the link, then wait_until dispatches messages until the recorder shows the expected
 * result or time runs out. The waiting helpers therefore belong on the message thread.
 */
#include "LinkFixture.h"

void Recorder::on_state(MIDIState state)
{
    states.push_back(state);
    log.push_back("state " + std::to_string(state));
}

void Recorder::on_set_analog(int index, const MIDIAnalog& settings)
{
    // Stores a copy of the settings beside the index; the log line carries the index alone, such
    // as "analog 5".
    analogs.emplace_back(index, settings);
    log.push_back("analog " + std::to_string(index));
}

void Recorder::on_set_digital(int index, const MIDIDigital& settings)
{
    digitals.emplace_back(index, settings);
    log.push_back("digital " + std::to_string(index));
}

void Recorder::on_set_led(int index, const MIDILED& settings)
{
    leds.emplace_back(index, settings);
    log.push_back("led " + std::to_string(index));
}

void Recorder::on_cc(int channel, int number, int value)
{
    // Channel, number and value go only into the log: "cc 1 7 127".
    log.push_back("cc " + std::to_string(channel) + " " + std::to_string(number) + " " +
                  std::to_string(value));
}

void Recorder::on_note_on(int channel, int note, int velocity)
{
    log.push_back("on " + std::to_string(channel) + " " + std::to_string(note) + " " +
                  std::to_string(velocity));
}

void Recorder::on_note_off(int channel, int note, int velocity)
{
    log.push_back("off " + std::to_string(channel) + " " + std::to_string(note) + " " +
                  std::to_string(velocity));
}

void Recorder::on_ping()
{
    ++pings;
    log.push_back("ping");
}

void Recorder::clear()
{
    log.clear();
    states.clear();
    analogs.clear();
    digitals.clear();
    leds.clear();
    pings = 0;
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeout_ms);
    // The condition is tested before the clock, so one that already holds succeeds at once and the
    // last dispatch still counts.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    return true;
}

bool LinkTest::connect()
{
    // Whether CONNECTING is reported on the way depends on when the drain runs.
    if (!midi->connect(0, 0) || !reported(CONNECTED))
        return false;
    // This empties the states too, so reported() called next waits for a fresh report.
    listener.clear();
    return true;
}

bool LinkTest::reported(MIDIState state)
{
    // Only the latest state counts: one overtaken by another within a single dispatch is missed.
    return wait_until([&] { return !listener.states.empty() && listener.states.back() == state; });
}

void LinkTest::settle()
{
    // Flushing comes first, so that what the delivery posts is queued ahead of the marker.
    ASSERT_TRUE(ports->flush(10000));
    // A marker posted now runs after every message posted before it.
    auto done = std::make_shared<bool>(false);
    // The callback shares ownership of the flag, which thus outlives a wait that timed out.
    juce::MessageManager::callAsync([done] { *done = true; });
    ASSERT_TRUE(wait_until([done] { return *done; }));
}

bool LinkTest::ping_round_trip()
{
    const int before = listener.pings;
    midi->ping();
    // Exactly one more ping is expected; the count is taken before sending so the reply cannot be
    // missed.
    return wait_until([&] { return listener.pings == before + 1; });
}

std::vector<int> bytes(const juce::MidiMessage& message)
{
    // Widened to int, the bytes print as numbers when a comparison fails.
    const auto* raw = message.getRawData();
    return std::vector<int>(raw, raw + message.getRawDataSize());
}
