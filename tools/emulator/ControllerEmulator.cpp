#include "ControllerEmulator.h"

#include <algorithm>

namespace
{
constexpr std::array<juce::uint8, 4> HEADER{0x00, 0x21, 0x13, 0x01};
// Four header bytes and the command byte, which is therefore at HEADER_SIZE - 1. Offsets count
// from the byte after F0, since getSysExData leaves out F0 and F7.
constexpr int HEADER_SIZE = 5;
constexpr int INDEX = 5;
constexpr int CHANNEL = 6;
constexpr int MODE = 7;

// Data size of each kind's settings message and command bytes of its settings
// message and its query.
struct KindBytes
{
    // Counts header, command and index too: analog 5 + 1 + 5 settings bytes + 4 trailing bytes =
    // 15, button 5 + 1 + 5 = 11, LED 5 + 1 + 3 = 9.
    int size;
    juce::uint8 settings;
    juce::uint8 query;
};

// Indexed by the value of Kind, so the rows must keep the order of that enum.
constexpr std::array<KindBytes, 3> KINDS{{{15, 0x07, 0x08}, {11, 0x05, 0x06}, {9, 0x09, 0x0A}}};

const KindBytes& bytes_of(ControllerEmulator::Kind kind)
{
    return KINDS[static_cast<size_t>(kind)];
}

std::vector<juce::uint8> header(juce::uint8 command)
{
    std::vector<juce::uint8> data(HEADER.begin(), HEADER.end());
    data.push_back(command);
    return data;
}
} // namespace

ControllerEmulator::ControllerEmulator(Sender send_to_editor) : sender(std::move(send_to_editor))
{
    for (int i = 0; i < count(ANALOG); ++i)
        factory_settings.analogs[static_cast<size_t>(i)] = {0x00, 0x02, static_cast<juce::uint8>(0x10 + i), 0,
                                                            127};
    for (int i = 0; i < count(DIGITAL); ++i)
        factory_settings.digitals[static_cast<size_t>(i)] = {0x00, 0x01, static_cast<juce::uint8>(36 + i),
                                                             127, 0};
    for (int i = 0; i < count(LED); ++i)
        factory_settings.leds[static_cast<size_t>(i)] = {0x00, 0x01, static_cast<juce::uint8>(36 + i), 0, 0};
    // Both working banks start as copies, so a reload before the first commit gives the factory
    // settings.
    stored_settings = factory_settings;
    current_settings = factory_settings;
}

int ControllerEmulator::count(Kind kind)
{
    // Must match the array sizes in Bank: table returns a bare pointer, and store and answer_query
    // check the index against this count alone.
    return kind == ANALOG ? 35 : 24;
}

ControllerEmulator::Settings* ControllerEmulator::table(Bank& bank, Kind kind)
{
    switch (kind)
    {
        case ANALOG:
            return bank.analogs.data();
        case DIGITAL:
            return bank.digitals.data();
        case LED:
            break;
    }
    return bank.leds.data();
}

const ControllerEmulator::Settings* ControllerEmulator::table(const Bank& bank, Kind kind)
{
    return table(const_cast<Bank&>(bank), kind);
}

void ControllerEmulator::set_current(Kind kind, int index, const Settings& settings)
{
    // Writes even to a refused control; the index must already be within count(kind).
    table(current_settings, kind)[index] = settings;
}

void ControllerEmulator::set_fault(Fault new_fault)
{
    fault = new_fault;
    reply_count = 0;
}

void ControllerEmulator::release_held()
{
    // Moved out first, so that a reply triggered by the sender while LATE is set joins the emptied
    // list and not the one being walked.
    auto replies = std::move(held);
    held.clear();
    for (const auto& message : replies)
        sender(message);
}

void ControllerEmulator::drop_share(double share, juce::int64 seed)
{
    share_to_drop = share;
    random.setSeed(seed);
}

void ControllerEmulator::release_due(double now)
{
    // Due times do not decrease along the queue as long as the spacing is not negative, so looking
    // at the front is enough.
    while (!delayed.empty() && delayed.front().first <= now)
    {
        const auto message = std::move(delayed.front().second);
        delayed.pop_front();
        sender(message);
    }
}

void ControllerEmulator::refuse(Kind kind, int index)
{
    if (!is_refused(kind, index))
        refused.emplace_back(kind, index);
}

bool ControllerEmulator::is_refused(Kind kind, int index) const
{
    return std::find(refused.begin(), refused.end(), std::make_pair(kind, index)) != refused.end();
}

void ControllerEmulator::receive(const juce::MidiMessage& message)
{
    arrival = clock->now();
    log.push_back(message);
    log_times.push_back(arrival);
    if (!message.isSysEx())
        return;
    if (arrival - last_sysex < sysex_gap)
    {
        ++lost_messages;
        return;
    }
    last_sysex = arrival;
    if (messages_to_lose > 0)
    {
        --messages_to_lose;
        ++lost_messages;
        return;
    }
    if (message.getSysExDataSize() < HEADER_SIZE)
        return;
    const auto* data = message.getSysExData();
    const int size = message.getSysExDataSize();
    if (!std::equal(HEADER.begin(), HEADER.end(), data))
        return;

    const auto command = data[HEADER_SIZE - 1];
    switch (command)
    {
        case 0x00:
        {
            auto identity = header(0x7D);
            for (auto* c = firmware.toRawUTF8(); *c != 0; ++c)
                identity.push_back(static_cast<juce::uint8>(*c & 0x7F));
            reply(identity, ReplyKind::IDENTITY);
            return;
        }
        case 0x01:
            current_settings = factory_settings;
            return;
        case 0x02:
            if (commits_to_ignore != 0)
            {
                if (commits_to_ignore > 0)
                    --commits_to_ignore;
                return;
            }
            stored_settings = current_settings;
            return;
        case 0x03:
            current_settings = stored_settings;
            return;
        case 0x15:
            reply({HEADER[0], HEADER[1], HEADER[2], HEADER[3], 0x14, 0x00}, ReplyKind::PING);
            return;
        default:
            break;
    }
    for (auto kind : {ANALOG, DIGITAL, LED})
    {
        if (command == bytes_of(kind).settings)
            store(kind, data, size);
        else if (command == bytes_of(kind).query)
            answer_query(kind, data, size);
    }
}

bool ControllerEmulator::holds(const juce::MidiMessage& message) const
{
    return says(message, current_settings);
}

bool ControllerEmulator::stores(const juce::MidiMessage& message) const
{
    return says(message, stored_settings);
}

bool ControllerEmulator::says(const juce::MidiMessage& message, const Bank& bank)
{
    if (!message.isSysEx() || message.getSysExDataSize() < HEADER_SIZE)
        return false;
    const auto* data = message.getSysExData();
    const int size = message.getSysExDataSize();
    for (const auto kind : {ANALOG, DIGITAL, LED})
    {
        if (data[HEADER_SIZE - 1] != bytes_of(kind).settings || size != bytes_of(kind).size ||
            data[INDEX] >= count(kind))
            continue;
        const auto now = table(bank, kind)[data[INDEX]];
        if ((data[MODE] & 0x0F) == 0)
            return (now.mode & 0x0F) == 0;
        return now.channel == data[CHANNEL] && now.mode == data[MODE] && now.number == data[MODE + 1] &&
               (kind == LED || (now.first == data[MODE + 2] && now.second == data[MODE + 3]));
    }
    return false;
}

void ControllerEmulator::store(Kind kind, const juce::uint8* data, int size)
{
    // The size is tested first, so that the index byte exists when it is read. A rejected message
    // gets no answer; the editor can notice only by querying. Bytes 11 to 14 of an analog message
    // are not kept.
    if (size != bytes_of(kind).size || data[INDEX] >= count(kind) || is_refused(kind, data[INDEX]))
        return;
    Settings s;
    s.channel = data[CHANNEL];
    s.mode = data[MODE];
    s.number = data[MODE + 1];
    // An LED message ends with its number at byte 8, so there are no two values to read.
    if (kind != LED)
    {
        s.first = data[MODE + 2];
        s.second = data[MODE + 3];
    }
    set_current(kind, data[INDEX], s);
}

void ControllerEmulator::answer_query(Kind kind, const juce::uint8* data, int size)
{
    if (size != HEADER_SIZE + 1 || data[INDEX] >= count(kind))
        return;
    const int index = data[INDEX];
    // Returns before reply, so a muted query uses up none of the reply counts or random draws.
    if (std::find(muted.begin(), muted.end(), std::make_pair(kind, index)) != muted.end())
        return;
    const auto& s = current(kind, index);
    auto settings = header(bytes_of(kind).settings);
    settings.insert(settings.end(), {static_cast<juce::uint8>(index), s.channel, s.mode, s.number});
    if (kind != LED)
        settings.insert(settings.end(), {s.first, s.second});
    // Fixed bytes that bring the analog message to the 15 that store requires.
    if (kind == ANALOG)
        settings.insert(settings.end(), {0x00, 0x0A, 0x1F, 0x1F});
    reply(settings, ReplyKind::SETTINGS);
}

void ControllerEmulator::reply(std::vector<juce::uint8> data, ReplyKind kind)
{
    const bool settings = kind == ReplyKind::SETTINGS;
    if (replies_left == 0)
        return;
    // Counted before the faults act, so a reply lost further down uses up one of these too. A
    // negative count means no limit.
    if (replies_left > 0)
        --replies_left;
    switch (fault)
    {
        case Fault::SILENT:
            return;
        case Fault::TOO_LONG:
            if (kind != ReplyKind::IDENTITY)
                data.push_back(0x00);
            break;
        case Fault::TOO_SHORT:
            if (kind != ReplyKind::IDENTITY)
                data.pop_back();
            break;
        case Fault::WRONG_HEADER:
            data[2] = 0x12;
            break;
        case Fault::INDEX_RANGE:
            // The first index past the end, matching count: 35 for analog, told by its command
            // byte, and 24 for the others.
            if (settings)
                data[INDEX] = static_cast<juce::uint8>(data[HEADER_SIZE - 1] == 0x07 ? 35 : 24);
            break;
        case Fault::CHANNEL_RANGE:
            if (settings)
                data[CHANNEL] |= 0x10;
            break;
        case Fault::DISABLED_MODE:
            if (settings)
                data[MODE] = 0x00;
            break;
        case Fault::NONE:
        case Fault::LATE:
        case Fault::DROP:
        case Fault::DUPLICATE:
            break;
    }

    const auto message = juce::MidiMessage::createSysExMessage(data.data(), static_cast<int>(data.size()));
    ++reply_count;
    if (fault == Fault::DROP && reply_count % 2 == 0)
        return;
    // With reply_to_drop at 3 the count goes 2, 1, 0 and the third settings reply is lost; at 0 it
    // stays off.
    if (settings)
    {
        // The count and the draw both advance on every settings reply, so that a
        // seeded run loses the same replies whatever else is set.
        const bool nth = reply_to_drop > 0 && --reply_to_drop == 0;
        const bool drawn = share_to_drop > 0.0 && random.nextDouble() < share_to_drop;
        if (nth || drawn)
            return;
    }
    // Held replies already carry their losses, and release_held sends them without delay or
    // spacing.
    if (fault == Fault::LATE)
    {
        held.push_back(message);
        return;
    }
    send_or_delay(message);
    if (fault == Fault::DUPLICATE)
        send_or_delay(message);
}

void ControllerEmulator::send_or_delay(const juce::MidiMessage& message)
{
    // A controller answers in the order asked: a reply never overtakes one held
    // back before it, whatever the delay is now.
    if (reply_delay <= 0.0 && reply_spacing <= 0.0 && delayed.empty())
    {
        sender(message);
        return;
    }
    last_due = std::max(arrival + reply_delay, last_due + reply_spacing);
    delayed.emplace_back(last_due, message);
}

void ControllerEmulator::send_channel_message(const Settings& s, int value)
{
    // The channel byte holds 0 to 15, whereas JUCE counts channels from 1 to 16.
    const int channel = (s.channel & 0x0F) + 1;
    const int number = s.number & 0x7F;
    const auto data = static_cast<juce::uint8>(value & 0x7F);
    if ((s.mode & 0x0F) == 0x01)
        sender(juce::MidiMessage::noteOn(channel, number, data));
    else
        sender(juce::MidiMessage::controllerEvent(channel, number, data));
}

void ControllerEmulator::move_analog(int index, int position)
{
    const auto& s = current(ANALOG, index);
    if ((s.mode & 0x0F) == 0)
        return;
    int p = juce::jlimit(0, 127, position);
    // Inverted: the travel is mirrored before scaling, so position 0 gives the second value.
    if ((s.mode & 0x70) == 0x10)
        p = 127 - p;
    // Integer division, exact at both ends: values 10 to 20 at position 64 give 10 + 640 / 127 =
    // 15. A first value above the second simply runs downwards.
    send_channel_message(s, s.first + (s.second - s.first) * p / 127);
}

void ControllerEmulator::press_button(int index)
{
    hold_button(index, true);
    hold_button(index, false);
}

void ControllerEmulator::hold_button(int index, bool down)
{
    const auto& s = current(DIGITAL, index);
    if ((s.mode & 0x0F) == 0)
        return;
    if ((s.mode & 0x10) != 0)
    {
        // A toggling button changes on the press only.
        if (!down)
            return;
        auto& on = toggled[static_cast<size_t>(index)];
        on = !on;
        send_channel_message(s, on ? s.first : s.second);
        return;
    }
    send_channel_message(s, down ? s.first : s.second);
}
