#include "device/SettingsDiff.h"
#include "session/DiffTexts.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const juce::String FILE_SIDE = "in the file";
const juce::String CONTROLLER_SIDE = "on the controller";

struct DiffCase
{
    const char* what;
    // Changes "theirs", which starts equal to "ours".
    std::function<void(Model&)> change;
    int settings;
    int controls;
    // The first setting's line, when one is expected.
    std::function<juce::String()> first_line;
};

juce::String knob0()
{
    return DiffTexts::name({SettingKind::ANALOG, 0});
}
} // namespace

TEST(SettingsDiff, ListsWhatDiffersInWords)
{
    const DiffCase cases[] = {
        {"none", [](Model&) {}, 0, 0, nullptr},
        {"names only", [](Model& m) { m.analog(0)->set_name("FILTER"); }, 0, 0, nullptr},
        {"one field", [](Model& m) { m.analog(0)->set_midi_channel(5); }, 1, 1,
         [] { return knob0() + ": channel 1 in the file, 5 on the controller"; }},
        {"every field of one control",
         [](Model& m)
         {
             auto* r = m.analog(0);
             r->set_midi_channel(16);
             r->set_mode(NOTE);
             r->set_number(99);
             r->set_min_value(5);
             r->set_max_value(6);
             r->set_invert(1);
         },
         1, 1,
         []
         {
             return knob0() +
                    ": channel 1 in the file, 16 on the controller; CC in the file, note on the "
                    "controller; control ID 1 in the file, 99 on the controller; range min 0 in the "
                    "file, 5 on the controller; range max 127 in the file, 6 on the controller; range "
                    "invert off in the file, on on the controller";
         }},
        {"disabled on one side: that alone",
         [](Model& m)
         {
             m.led(3)->set_enabled(false);
             m.led(3)->set_number(77);
         },
         1, 1,
         [] {
             return DiffTexts::name({SettingKind::LED, 3}) +
                    ": enabled in the file, disabled on the controller";
         }},
        {"disabled on both: nothing", [](Model& m) { m.digital(2)->set_number(77); }, 0, 0, nullptr},
        {"a button and its LED are one control",
         [](Model& m)
         {
             m.digital(4)->set_toggle(true);
             m.digital(4)->set_off_value(9);
             m.led(4)->set_ableton(true);
             m.analog(7)->set_number(2);
         },
         3, 2,
         [] {
             return DiffTexts::name({SettingKind::ANALOG, 7}) +
                    ": control ID 1 in the file, 2 on the controller";
         }},
        {"all 83",
         [](Model& m)
         {
             for (int i = 0; i < Model::ANALOG_COUNT; ++i)
                 m.analog(i)->set_midi_channel(9);
             for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
             {
                 m.digital(i)->set_midi_channel(9);
                 m.led(i)->set_midi_channel(9);
             }
             m.digital(2)->set_enabled(true);
         },
         83, Model::ANALOG_COUNT + Model::DIGITAL_COUNT, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Model ours(nullptr);
        // Button 3 starts disabled on both sides.
        ours.digital(2)->set_enabled(false);
        Model theirs(nullptr);
        ASSERT_TRUE(theirs.read(ours.write()));
        c.change(theirs);

        const SettingsDiff diff(ours, theirs);
        EXPECT_EQ(diff.settings(), c.settings);
        EXPECT_EQ(diff.controls(), c.controls);
        EXPECT_EQ(diff.empty(), c.settings == 0);
        if (c.first_line)
        {
            ASSERT_FALSE(diff.empty());
            EXPECT_EQ(DiffTexts::line(diff.changes()[0], FILE_SIDE, CONTROLLER_SIDE), c.first_line());
        }
        // The other way round, the same settings differ.
        EXPECT_EQ(SettingsDiff(theirs, ours).settings(), c.settings);
    }
}

TEST(SettingsDiff, SummaryCountsSettingsAndControls)
{
    Model ours(nullptr);
    Model theirs(nullptr);
    theirs.analog(1)->set_number(50);
    EXPECT_EQ(DiffTexts::summary(SettingsDiff(ours, theirs)), "1 setting on 1 control will change");
    for (int i = 0; i < 5; ++i)
    {
        theirs.digital(i)->set_number(60);
        theirs.led(i)->set_number(60);
    }
    theirs.analog(2)->set_number(50);
    EXPECT_EQ(DiffTexts::summary(SettingsDiff(ours, theirs)), "12 settings on 7 controls will change");

    // A setting not read from the controller may change too.
    const SettingsDiff with_unknown(ours, theirs, {{SettingKind::LED, 20}});
    EXPECT_EQ(DiffTexts::summary(with_unknown), "13 settings on 8 controls will change");
    EXPECT_EQ(DiffTexts::line(with_unknown.changes().back(), "in the editor", "on your ZELTA"),
              DiffTexts::name({SettingKind::LED, 20}) + ": unknown on your ZELTA");

    // Listed by the controls' names, as a user counts them.
    juce::StringArray names;
    for (const auto& line : DiffTexts::lines(with_unknown, "here", "there"))
        names.add(line.upToFirstOccurrenceOf(":", false, false));
    auto sorted = names;
    sorted.sortNatural();
    EXPECT_EQ(names, sorted);
}
