#include "model/ControlName.h"
#include "model/Model.h"
#include "model/SettingId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Records every report of the model's owner and of one record's listener, in order.
struct Reports : ModelOwner, ModelListener
{
    // Owner and listener entries share this one vector, so comparing it with an expected Log also
    // settles which of the two was told first.
    std::vector<std::string> log;

    void on_analog_change(int index) override { log.push_back("analog " + std::to_string(index)); }
    void on_digital_change(int index) override { log.push_back("digital " + std::to_string(index)); }
    void on_led_change(int index) override { log.push_back("led " + std::to_string(index)); }
    void on_name_change(SettingKind kind, int index) override
    {
        log.push_back((kind == SettingKind::ANALOG ? "analog name " : "other name ") + std::to_string(index));
    }
    void on_change() override { log.push_back("listener"); }
};

using Log = std::vector<std::string>;
} // namespace

TEST(ModelRecord, NewRecordsHoldTheDefaults)
{
    const Model model(nullptr);
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        const auto* r = model.analog(i);
        EXPECT_EQ(r->index(), i);
        EXPECT_TRUE(r->enabled());
        EXPECT_EQ(r->mode(), CC);
        EXPECT_EQ(r->midi_channel(), 1);
        EXPECT_EQ(r->number(), 1);
        EXPECT_EQ(r->min_value(), 0);
        EXPECT_EQ(r->max_value(), 127);
        EXPECT_FALSE(r->invert());
        EXPECT_TRUE(r->name().isEmpty());
    }
    // One loop covers buttons and LEDs, so an LED must exist for every button index.
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        const auto* b = model.digital(i);
        EXPECT_EQ(b->index(), i);
        EXPECT_TRUE(b->enabled());
        EXPECT_EQ(b->mode(), CC);
        EXPECT_EQ(b->midi_channel(), 1);
        EXPECT_EQ(b->number(), 1);
        EXPECT_FALSE(b->toggle());
        // A button starts with 0 as its on value and 127 as its off value. The find_digital cases
        // below rely on this.
        EXPECT_EQ(b->on_value(), 0);
        EXPECT_EQ(b->off_value(), 127);

        const auto* l = model.led(i);
        EXPECT_EQ(l->index(), i);
        EXPECT_TRUE(l->enabled());
        EXPECT_EQ(l->mode(), CC);
        EXPECT_EQ(l->midi_channel(), 1);
        EXPECT_EQ(l->number(), 1);
        EXPECT_FALSE(l->ableton());
    }
}

TEST(ModelRecord, SettersAndBatchesReportOnlyRealChanges)
{
    struct Case
    {
        const char* what;
        std::function<void(ModelAnalog&)> act;
        Log expected;
    };
    const Log once{"analog 5", "listener"};
    const std::vector<Case> cases{
        {"equal value", [](ModelAnalog& r) { r.set_number(1); }, {}},
        {"equal boolean", [](ModelAnalog& r) { r.set_enabled(true); }, {}},
        {"different value", [](ModelAnalog& r) { r.set_number(9); }, once},
        {"out of range value is stored and reported", [](ModelAnalog& r) { r.set_midi_channel(0); }, once},
        {"invert takes any nonzero as on",
         [](ModelAnalog& r)
         {
             r.set_invert(5);
             r.set_invert(1);
         },
         once},
        {"changed() reports without a change", [](ModelAnalog& r) { r.changed(); }, once},
        {"a listener set never reports", [](ModelAnalog& r) { r.set_listener(r.current_listener()); }, {}},
        // A name goes into no message: its change alone has a report of its own.
        {"a new name reports as a name",
         [](ModelAnalog& r) { r.set_name("Cutoff"); },
         {"analog name 5", "listener"}},
        {"the same name reports nothing", [](ModelAnalog& r) { r.set_name(""); }, {}},
        {"a batch changing only the name reports it as a name at its end",
         [](ModelAnalog& r)
         {
             r.begin_change();
             r.set_name("Cutoff");
             r.set_number(1);
             r.end_change();
         },
         {"analog name 5", "listener"}},
        {"a batch changing the name and a value reports once as a change",
         [](ModelAnalog& r)
         {
             r.begin_change();
             r.set_name("Cutoff");
             r.set_number(9);
             r.end_change();
         },
         once},
        {"batch of three changes reports once at its end",
         [](ModelAnalog& r)
         {
             r.begin_change();
             r.set_number(9);
             r.set_min_value(3);
             r.set_max_value(90);
             r.end_change();
         },
         once},
        {"batch without a change reports nothing",
         [](ModelAnalog& r)
         {
             r.begin_change();
             r.set_number(1);
             r.set_mode(CC);
             r.end_change();
         },
         {}},
        {"a second begin_change is no counter",
         [](ModelAnalog& r)
         {
             r.begin_change();
             r.begin_change();
             r.set_number(9);
             r.end_change();
             r.set_number(10);
         },
         {"analog 5", "listener", "analog 5", "listener"}},
        {"setting back the old value inside a batch still reports",
         [](ModelAnalog& r)
         {
             r.begin_change();
             r.set_number(9);
             r.set_number(1);
             r.end_change();
         },
         once},
    };

    for (const auto& c : cases)
    {
        Reports reports;
        Model model(&reports);
        auto* record = model.analog(5);
        record->set_listener(&reports);
        c.act(*record);
        EXPECT_EQ(reports.log, c.expected) << c.what;
    }
}

TEST(ModelRecord, BatchReportsNothingUntilItEnds)
{
    Reports reports;
    Model model(&reports);
    auto* record = model.digital(2);
    record->set_listener(&reports);
    record->begin_change();
    record->set_toggle(true);
    record->set_on_value(127);
    record->set_off_value(0);
    // All three setters moved away from the defaults false, 0 and 127, so an empty log means that
    // reports are being held back, not that nothing changed.
    EXPECT_TRUE(reports.log.empty());
    record->end_change();
    EXPECT_EQ(reports.log, (Log{"digital 2", "listener"}));
    EXPECT_TRUE(record->toggle());
    EXPECT_EQ(record->on_value(), 127);
    EXPECT_EQ(record->off_value(), 0);
}

TEST(ModelRecord, EachKindReportsThroughItsOwnRelay)
{
    Reports reports;
    Model model(&reports);
    // Index 7 exists in all three kinds, so only the kind word separates the first three entries.
    // No record has a listener here, which leaves one entry per change.
    model.analog(7)->set_number(2);
    model.digital(7)->set_number(2);
    model.led(7)->set_ableton(true);
    model.analog(34)->set_invert(1);
    model.led(23)->set_mode(NOTE);
    EXPECT_EQ(reports.log, (Log{"analog 7", "digital 7", "led 7", "analog 34", "led 23"}));
}

TEST(ModelRecord, ReportsReachWhoeverIsThere)
{
    Reports owner;
    Model with_owner(&owner);
    with_owner.led(3)->set_number(5);
    EXPECT_EQ(owner.log, (Log{"led 3"}));

    Reports listener;
    Model without_owner(nullptr);
    // Without an owner the listener must still be told, and the missing owner must not be called.
    without_owner.led(3)->set_listener(&listener);
    without_owner.led(3)->set_number(5);
    EXPECT_EQ(listener.log, (Log{"listener"}));

    without_owner.led(3)->set_listener(nullptr);
    // 6 differs from the stored 5, so a report would be due. The log keeps its single entry
    // because the listener was taken away.
    without_owner.led(3)->set_number(6);
    EXPECT_EQ(listener.log, (Log{"listener"}));
}

TEST(ModelRecord, SetModeLeavesTheOtherSettings)
{
    Model model(nullptr);
    auto* button = model.digital(0);
    // The settings leave their defaults before the mode changes; otherwise a set_mode that reset
    // them would go unnoticed.
    button->set_number(60);
    button->set_on_value(100);
    button->set_off_value(10);
    button->set_mode(NOTE);
    EXPECT_EQ(button->mode(), NOTE);
    EXPECT_EQ(button->number(), 60);
    EXPECT_EQ(button->on_value(), 100);
    EXPECT_EQ(button->off_value(), 10);

    auto* knob = model.analog(0);
    knob->set_min_value(20);
    knob->set_max_value(30);
    knob->set_mode(NOTE);
    EXPECT_EQ(knob->min_value(), 20);
    EXPECT_EQ(knob->max_value(), 30);
    EXPECT_EQ(knob->number(), 1);
}

TEST(Model, FindsTheFirstMatchingControl)
{
    Model model(nullptr);
    // Records 3 and 9 get identical settings to show which one wins. The others keep channel 1, CC
    // and number 1, except record 12, which differs in mode and number.
    model.analog(3)->set_midi_channel(2);
    model.analog(3)->set_number(20);
    model.analog(9)->set_midi_channel(2);
    model.analog(9)->set_number(20);
    model.analog(12)->set_mode(NOTE);
    model.analog(12)->set_number(64);
    model.analog(12)->set_enabled(false);
    model.digital(4)->set_midi_channel(16);
    model.digital(4)->set_mode(NOTE);
    model.digital(4)->set_number(36);
    model.digital(4)->set_on_value(100);
    model.digital(4)->set_off_value(5);

    struct Case
    {
        int channel;
        Mode mode;
        int number;
        // The index of the record found, or -1 when none matches.
        int expected;
    };
    // The last two rows each miss record 3 by one setting: the first by its mode, the second by
    // its channel.
    const Case analogs[]{
        {1, CC, 1, 0},     // every new record matches; the lowest index wins
        {2, CC, 20, 3},    // two share the settings
        {1, NOTE, 64, 12}, // disabled records are found too
        {2, NOTE, 20, -1}, {3, CC, 20, -1},
    };
    for (const auto& c : analogs)
        EXPECT_EQ(model.find_analog(c.channel, c.mode, c.number), c.expected)
            << c.channel << " " << c.mode << " " << c.number;

    struct DigitalCase
    {
        int channel;
        Mode mode;
        int number;
        int value;
        int expected;
    };
    // A button must match in its on value too. Button record 4 turns on with 100 and off with 5,
    // so 100 finds it and 5 does not, and CC instead of NOTE misses it even with the right value.
    const DigitalCase digitals[]{
        {1, CC, 1, 0, 0},    // new buttons send 0 when on
        {1, CC, 1, 127, -1}, // the off value is not matched
        {16, NOTE, 36, 100, 4}, {16, NOTE, 36, 5, -1}, {16, CC, 36, 100, -1},
    };
    for (const auto& c : digitals)
        EXPECT_EQ(model.find_digital(c.channel, c.mode, c.number, c.value), c.expected)
            << c.channel << " " << c.mode << " " << c.number << " " << c.value;
}

// A name is at most 24 characters (letters beyond ASCII count as one each) with
// no control characters, and shows in capitals whatever the locale.
TEST(ControlName, CleansAndCapitalisesNames)
{
    struct Case
    {
        const char* typed;
        const char* clean;
        const char* capitals;
    };
    const Case cases[] = {
        {"Filter cutoff", "Filter cutoff", "FILTER CUTOFF"},
        {"", "", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"Hall\tr\xc3\xa4ume\r\n", "Hallr\xc3\xa4ume", "HALLR\xc3\x84UME"},
        {"R\xc3\xa9verb", "R\xc3\xa9verb", "R\xc3\x89VERB"},
        {"\xc3\x98 Sub", "\xc3\x98 Sub", "\xc3\x98 SUB"},
        {"\xc3\xb8re \xc5\x82\xc3\xb3"
         "d\xc5\xba \xd0\xb1\xd0\xb0\xd1\x81",
         "\xc3\xb8re \xc5\x82\xc3\xb3"
         "d\xc5\xba \xd0\xb1\xd0\xb0\xd1\x81",
         "\xc3\x98RE \xc5\x81\xc3\x93"
         "D\xc5\xb9 \xd0\x91\xd0\x90\xd0\xa1"},
        // 24 letters of two bytes each, then more: cut at 24 letters.
        {"\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4xy"
         "z",
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4",
         "\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84"
         "\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84"},
        // Control characters anywhere, DEL and the C1 range among them.
        {"a\x01"
         "b\x7f"
         "c\xc2\x85"
         "d\xc2\xa0"
         "e",
         "abcd\xc2\xa0"
         "e",
         "ABCD\xc2\xa0"
         "E"},
    };
    for (const auto& c : cases)
    {
        const auto typed = juce::String::fromUTF8(c.typed);
        SCOPED_TRACE(c.typed);
        const auto clean = ControlName::clean(typed);
        EXPECT_EQ(clean, juce::String::fromUTF8(c.clean));
        EXPECT_LE(clean.length(), ControlName::MAX_LENGTH);
        EXPECT_EQ(ControlName::capitals(clean), juce::String::fromUTF8(c.capitals));
    }
}
