#pragma once

#include "device/ReplyTimes.h"
#include "model/SettingId.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

// What the editor asked and told the controller about each setting, in the order
// it went out, and what a reply about a setting is worth. The controller answers
// every question in the order asked, whatever the setting, or loses it, and
// nothing in a reply says which question it answers: a reply about a setting is
// taken as the answer to the setting's oldest question still out, which is never
// later than the one it really answers, so it never counts for more than it is.
// Every question of another setting asked before that one and still unanswered
// was lost. Runs on the message thread.
class SettingLedger
{
public:
    // A question unanswered for this long is taken as lost, whatever came after.
    static constexpr double LOST_MS = 4.0 * ReplyTimes::MAX_TIMEOUT_MS;

    enum class Answer
    {
        CURRENT,       // nothing happened to the setting since the question
        USERS_CHANGED, // the user changed it since, and nothing was sent: the
                       // controller holds this now, but it cannot replace the change
        OUTDATED       // a setting went to the controller since: it held this then
    };
    struct Verdict
    {
        Answer answer = Answer::CURRENT;
        // Whether it answers a question (rather than being a report the
        // controller sent by itself), when that question went out, and whether
        // it was asked alone (then the reply's round trip is known).
        bool answers_question = false;
        double asked_at = 0.0;
        bool asked_alone = false;
        // When the setting's next question still out went out (0: none is out).
        double next_asked_at = 0.0;
    };

    // The user changed the setting, or every setting at once (a file opened).
    void user_changed(SettingId id);
    void all_user_changed();
    // How many times the user has changed the setting, or each of them.
    std::uint32_t version(SettingId id) const { return versions[(size_t)id.slot()]; }
    const std::array<std::uint32_t, SettingId::COUNT>& all_versions() const { return versions; }

    // A query went out for the setting (alone, or among those sent all at once),
    // or for every setting in their order.
    void asked(SettingId id, double at, bool alone);
    void asked_all(double at);
    // A settings message went out: the answers to the questions before it tell
    // what the controller held then, unless they hold what every message since
    // them said (the controller holds that now, whichever of them it lost).
    void sent(SettingId id, const juce::MidiMessage& message);
    // A command went out that changes what the controller holds (a reload from
    // its memory, its factory settings).
    void controller_changed();

    // A reply about the setting came, as the settings message that would set
    // it; matches: the model holds what it says.
    Verdict answer(SettingId id, double now, const juce::MidiMessage& reported, bool matches);

private:
    struct Question
    {
        std::uint64_t order = 0; // counts every question, in the order they went out
        double at = 0.0;
        std::uint32_t version = 0;
        std::uint32_t sent = 0;
        bool alone = false;
    };

    void forget_lost_before(SettingId answered);

    std::array<std::deque<Question>, SettingId::COUNT> questions;
    std::uint64_t questions_asked = 0;
    std::array<std::uint32_t, SettingId::COUNT> versions{};
    // How many settings messages went to the controller for each setting (a
    // command that changes what it holds counts as one of unknown value for
    // every setting), the last one, and the count at which the messages began to
    // say what it says.
    std::array<std::uint32_t, SettingId::COUNT> sent_count{};
    std::array<std::vector<juce::uint8>, SettingId::COUNT> last_sent;
    std::array<std::uint32_t, SettingId::COUNT> same_since{};
};
