#include "device/SettingLedger.h"
#include "device/SysEx.h"

#include <gtest/gtest.h>

#include <functional>

// What a reply is worth, from what was asked and sent before it, with the
// controller answering in order and sometimes losing a question.
namespace
{
using Answer = SettingLedger::Answer;
const SettingId A{SettingKind::ANALOG, 0};
const SettingId B{SettingKind::ANALOG, 1};

juce::MidiMessage channel(SettingId id, int midi_channel)
{
    MIDIAnalog settings;
    settings.enabled = true;
    settings.midi_channel = midi_channel;
    settings.cc = true;
    settings.max_value = 127;
    return SysEx::analog(id.index, settings);
}

struct LedgerCase
{
    const char* name;
    // What went out before the reply, at times from 0 ms on.
    std::function<void(SettingLedger&)> before;
    // The reply: about A with channel 3, the model holding it when matches.
    bool matches;
    double at;
    Answer expected;
    bool answers_question;
};

TEST(SettingLedger, AReplyCountsForNoMoreThanTheQuestionItMayAnswer)
{
    const LedgerCase cases[] = {
        {"the only question, nothing since", [](SettingLedger& l) { l.asked(A, 0.0, true); }, true, 50.0,
         Answer::CURRENT, true},
        {"a report nobody asked for", [](SettingLedger&) {}, true, 50.0, Answer::CURRENT, false},
        {"asked, then changed by the user without sending (a file opened)",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.user_changed(A);
         },
         false, 50.0, Answer::USERS_CHANGED, true},
        {"asked, then another value sent",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.user_changed(A);
             l.sent(A, channel(A, 9));
         },
         false, 50.0, Answer::OUTDATED, true},
        {"asked, then the value the reply holds sent: it holds it now",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.user_changed(A);
             l.sent(A, channel(A, 3));
         },
         true, 50.0, Answer::CURRENT, true},
        {"asked, then two values sent, the reply holding the last",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.sent(A, channel(A, 9));
             l.sent(A, channel(A, 3));
         },
         true, 50.0, Answer::OUTDATED, true},
        // The first message was lost: the reply to the question asked before
        // the second tells what the controller held before it.
        {"sent, asked, the same value sent again, the reply holding another",
         [](SettingLedger& l)
         {
             l.sent(A, channel(A, 9));
             l.asked(A, 0.0, true);
             l.sent(A, channel(A, 9));
         },
         false, 50.0, Answer::OUTDATED, true},
        {"the same value sent again, the reply holding it",
         [](SettingLedger& l)
         {
             l.sent(A, channel(A, 3));
             l.asked(A, 0.0, true);
             l.sent(A, channel(A, 3));
         },
         true, 50.0, Answer::CURRENT, true},
        {"asked before the controller reloaded its memory",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.controller_changed();
             l.asked_all(10.0);
         },
         true, 50.0, Answer::OUTDATED, true},
        // A was asked, then after the reload B and A again; B's reply shows
        // that A's first question was lost, so A's reply answers its second.
        {"a question lost, as a later one of another setting was answered",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.controller_changed();
             l.asked(B, 10.0, true);
             l.asked(A, 20.0, true);
             l.answer(B, 40.0, channel(B, 1), true);
         },
         true, 50.0, Answer::CURRENT, true},
        // However late, a reply is not taken as the answer to a later question
        // while its own may still be answered.
        {"a late reply after a reload, no later answer heard",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.asked(A, 300.0, true);
             l.controller_changed();
             l.asked_all(310.0);
         },
         true, 1500.0, Answer::OUTDATED, true},
        {"a question unanswered past the longest wait is lost",
         [](SettingLedger& l)
         {
             l.asked(A, 0.0, true);
             l.controller_changed();
             l.asked_all(SettingLedger::LOST_MS + 10.0);
         },
         true, SettingLedger::LOST_MS + 50.0, Answer::CURRENT, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SettingLedger ledger;
        c.before(ledger);
        const auto verdict = ledger.answer(A, c.at, channel(A, 3), c.matches);
        EXPECT_EQ(verdict.answer, c.expected);
        EXPECT_EQ(verdict.answers_question, c.answers_question);
    }
}

// Each reply takes one question: a second reply answers the question after.
TEST(SettingLedger, RepliesAnswerTheQuestionsInTurn)
{
    SettingLedger ledger;
    ledger.asked(A, 0.0, true);
    ledger.user_changed(A);
    ledger.sent(A, channel(A, 9));
    ledger.asked(A, 20.0, true);
    const auto first = ledger.answer(A, 30.0, channel(A, 1), false);
    EXPECT_EQ(first.answer, Answer::OUTDATED);
    EXPECT_DOUBLE_EQ(first.asked_at, 0.0);
    EXPECT_DOUBLE_EQ(first.next_asked_at, 20.0);
    const auto second = ledger.answer(A, 40.0, channel(A, 9), true);
    EXPECT_EQ(second.answer, Answer::CURRENT);
    EXPECT_DOUBLE_EQ(second.asked_at, 20.0);
    EXPECT_DOUBLE_EQ(second.next_asked_at, 0.0);
}
} // namespace
