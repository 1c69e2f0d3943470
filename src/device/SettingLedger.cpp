#include "device/SettingLedger.h"

namespace
{
std::vector<juce::uint8> bytes_of(const juce::MidiMessage& message)
{
    return {message.getRawData(), message.getRawData() + message.getRawDataSize()};
}
} // namespace

void SettingLedger::user_changed(SettingId id)
{
    ++versions[(size_t)id.slot()];
}

void SettingLedger::all_user_changed()
{
    for (auto& version : versions)
        ++version;
}

void SettingLedger::asked(SettingId id, double at, bool alone)
{
    const auto slot = (size_t)id.slot();
    questions[slot].push_back({++questions_asked, at, versions[slot], sent_count[slot], alone});
}

void SettingLedger::asked_all(double at)
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        asked(SettingId::from_slot(slot), at, false);
}

void SettingLedger::sent(SettingId id, const juce::MidiMessage& message)
{
    const auto slot = (size_t)id.slot();
    auto bytes = bytes_of(message);
    ++sent_count[slot];
    if (bytes == last_sent[slot])
        return;
    last_sent[slot] = std::move(bytes);
    same_since[slot] = sent_count[slot];
}

void SettingLedger::controller_changed()
{
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        ++sent_count[(size_t)slot];
        last_sent[(size_t)slot].clear();
        same_since[(size_t)slot] = sent_count[(size_t)slot];
    }
}

void SettingLedger::forget_lost_before(SettingId answered)
{
    const auto& own = questions[(size_t)answered.slot()];
    if (own.empty())
        return;
    const auto oldest = own.front().order;
    for (auto& out : questions)
        while (!out.empty() && out.front().order < oldest)
            out.pop_front();
}

SettingLedger::Verdict SettingLedger::answer(SettingId id, double now, const juce::MidiMessage& reported,
                                             bool matches)
{
    const auto slot = (size_t)id.slot();
    auto& out = questions[slot];
    while (!out.empty() && now - out.front().at > LOST_MS)
        out.pop_front();
    forget_lost_before(id);
    Verdict verdict;
    if (out.empty())
        return verdict; // a report the controller sent by itself
    const auto question = out.front();
    out.pop_front();
    verdict.answers_question = true;
    verdict.asked_at = question.at;
    verdict.asked_alone = question.alone;
    verdict.next_asked_at = out.empty() ? 0.0 : out.front().at;
    // Every message since the question said what the reply says: the
    // controller holds it now, whichever question the reply answers.
    const bool all_since_say_it = same_since[slot] <= question.sent + 1 && !last_sent[slot].empty() &&
                                  bytes_of(reported) == last_sent[slot];
    if (question.sent == sent_count[slot])
        verdict.answer = question.version == versions[slot] ? Answer::CURRENT : Answer::USERS_CHANGED;
    else if (all_since_say_it)
        verdict.answer = matches ? Answer::CURRENT : Answer::USERS_CHANGED;
    else
        verdict.answer = Answer::OUTDATED;
    return verdict;
}
