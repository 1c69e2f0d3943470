#include "layout/ControlGroups.h"
#include "model/BulkEdit.h"
#include "model/ConflictMap.h"
#include "model/EditHistory.h"
#include "model/MessageOrigin.h"
#include "model/SettingsClipboard.h"
#include "session/EditTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// An analog id does not follow the number in the control's name: analog 3 is Knob 1, 5 is Knob 6
// and 6 is Knob 5. Take names from the layout instead of computing them from ids. Digital ids used
// here do run in step, so digital 2 is Button 3.
constexpr SettingId KNOB_6{SettingKind::ANALOG, 5}; // analog id 5 is "Knob 6"
constexpr SettingId SLIDER_1{SettingKind::ANALOG, 0};
constexpr SettingId CROSS_FADER{SettingKind::ANALOG, 34};
constexpr SettingId BUTTON_3{SettingKind::DIGITAL, 2};
constexpr SettingId LED_1{SettingKind::LED, 0};

// A model whose change reports reach an undo history as the user's edits (or,
// with users false, as the controller's settings), and are kept.
struct Edited : ModelOwner
{
    void on_analog_change(int index) override { report({SettingKind::ANALOG, index}); }
    void on_digital_change(int index) override { report({SettingKind::DIGITAL, index}); }
    void on_led_change(int index) override { report({SettingKind::LED, index}); }
    void on_name_change(SettingKind kind, int index) override
    {
        named.push_back({kind, index});
        history.on_change({kind, index}, users);
    }

    void report(SettingId id)
    {
        reports.push_back(id);
        history.on_change(id, users, false, !users && asked_for);
    }

    // A model whose every control sends something of its own, as a controller's does.
    Edited()
    {
        // Analog controls get the numbers 0 to 34 and buttons 60 to 83, each LED sharing its
        // button's. No two knobs, sliders or buttons then send the same message, which the
        // conflict test needs as its starting point. The tests use these numbers directly, such as
        // 5 for Knob 6 and 62 for Button 3.
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            model.analog(i)->set_number(i);
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
        {
            model.digital(i)->set_number(60 + i);
            model.led(i)->set_number(60 + i);
        }
        // The loops above went through report like a user's edits. Emptying both the history and
        // the list gives a new Edited nothing to undo and no reports, which the tests rely on.
        history.clear();
        reports.clear();
    }

    Model model{this};
    EditHistory history{model, &EditTexts::step};
    std::vector<SettingId> reports;
    // The reports of a name changed alone.
    std::vector<SettingId> named;
    bool users = true;
    // The controller's settings come from a read the user asked for.
    bool asked_for = false;
    // Sets a channel as the controller's read reports it.
    void controllers(SettingId id, int channel)
    {
        users = false;
        asked_for = true;
        if (id.kind == SettingKind::ANALOG)
            model.analog(id.index)->set_midi_channel(channel);
        else if (id.kind == SettingKind::DIGITAL)
            model.digital(id.index)->set_midi_channel(channel);
        else
            model.led(id.index)->set_midi_channel(channel);
        users = true;
        asked_for = false;
    }
};

// Gives text such as "0 37", so that a failed comparison prints the slots; an empty list gives an
// empty string. An analog control's slot is its id and a button's is 35 plus its id, so 37 is
// digital 2.
juce::String slots(const std::vector<SettingId>& ids)
{
    juce::StringArray out;
    for (const auto id : ids)
        out.add(juce::String(id.slot()));
    return out.joinIntoString(" ");
}
} // namespace

// Each kind of step, done as the editors and commands do it: how many steps it
// makes, what the last one is called, and that undoing every step restores the
// model exactly (names too) while each undo and redo reports exactly the records it
// changes, so that they reach the controller.
TEST(EditHistory, EveryKindOfStepIsUndoneAndRedoneWhole)
{
    struct Case
    {
        const char* what;
        std::function<void(Edited&)> act;
        // Counts undos back to the start, which can be fewer than the setter calls in act, because
        // some edits join.
        int steps;
        const char* last_name;
    };
    const Case cases[] = {
        {"a channel typed digit by digit",
         [](Edited& e)
         {
             // Edits of one field in a row join into one step, which keeps the value from before
             // the first of them. One undo goes from 13 straight back to the channel before the
             // typing, without stopping at 3.
             e.model.analog(5)->set_midi_channel(1 + 0);
             e.model.analog(5)->set_midi_channel(3);
             e.model.analog(5)->set_midi_channel(13);
         },
         1, "Knob 6 channel"},
        {"a range end typed past the other: both ends move",
         [](Edited& e)
         {
             // Both ends of the range count as one field for joining, so three calls on two values
             // make one step. Split in two, a single undo would put back just one of the ends.
             e.model.analog(5)->set_min_value(1);
             e.model.analog(5)->set_min_value(12);
             e.model.analog(5)->set_max_value(12);
         },
         1, "Knob 6 range"},
        {"two fields of one control",
         [](Edited& e)
         {
             // Same control, but a different field starts a new step, so each edit is undone
             // alone.
             e.model.analog(5)->set_midi_channel(4);
             e.model.analog(5)->set_number(21);
         },
         2, "Knob 6 control ID"},
        {"the same field again after leaving it",
         [](Edited& e)
         {
             e.model.digital(2)->set_on_value(5);
             // Without this call the values 5 and 50 would join, as the digits of a channel do,
             // and the case would count one step.
             e.history.break_step();
             e.model.digital(2)->set_on_value(50);
         },
         2, "Button 3 on value"},
        {"a choice stepped twice",
         [](Edited& e)
         {
             // Toggles do not join: each flip is a step, even on the same field. The second flip
             // returns to the first value, so it is the LED edit that makes the end state differ
             // from the start, as the loop below demands.
             e.model.digital(2)->set_toggle(true);
             e.model.digital(2)->set_toggle(false);
             e.model.led(0)->set_ableton(true);
         },
         3, "LED 1 Ableton mode"},
        {"a paste of a button with its LED",
         [](Edited& e)
         {
             // These two edits are steps of their own and make the source differ from the target.
             // The paste is the third step.
             e.model.digital(0)->set_midi_channel(7);
             e.model.led(0)->set_mode(NOTE);
             SettingsClipboard clipboard;
             clipboard.copy(e.model, false, 0);
             // Whatever the paste writes to the button and its LED, up to end_step(), gathers in
             // one step under this name.
             e.history.begin_step("paste onto Button 3");
             clipboard.paste(e.model, false, 2);
             e.history.end_step();
         },
         3, "paste onto Button 3"},
        {"a bulk channel and a bulk numbering",
         [](Edited& e)
         {
             const auto all = ControlGroups::controls(ControlList::get(), ControlGroup::ALL);
             std::vector<SettingId> ids;
             // The layout tells a control's type and id, from which the SettingKind is derived:
             // buttons are digital, the rest analog. LEDs are not in the list; the bulk edits
             // reach them through their buttons.
             for (const auto* c : all)
                 ids.push_back({c->type() == BUTTON ? SettingKind::DIGITAL : SettingKind::ANALOG, c->id()});
             e.history.begin_step("MIDI channel of all controls");
             BulkEdit::set_channel(e.model, ids, 9);
             e.history.end_step();
             e.history.begin_step("numbering of all controls");
             // The numbers run 0, 2, 4 and so on; the last of the 59 controls gets 58 * 2 = 116,
             // so none reaches the limit of 127.
             BulkEdit::number(e.model, ids, 0, 2);
             e.history.end_step();
         },
         2, "numbering of all controls"},
        {"a file opened",
         [](Edited& e)
         {
             // With no owner this model reports to nobody, so preparing the file makes no steps. A
             // failed ASSERT_TRUE in here returns from the lambda only, and the loop that called
             // it goes on.
             Model file(nullptr);
             ASSERT_TRUE(file.read(e.model.write()));
             // Analog 5 differs by its name alone, so undoing this step must change its record
             // without reporting it, while digital 3 and LED 23 must be reported.
             file.analog(5)->set_name("Cutoff");
             file.digital(3)->set_midi_channel(16);
             file.led(23)->set_ableton(true);
             ASSERT_TRUE(e.model.read(file.write()));
             // Called after read(), when the model already holds the new state, and makes one step
             // of the whole exchange however many records it changed.
             e.history.replaced("open live.zelta");
         },
         1, "open live.zelta"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Edited e;
        const auto start = e.model.write();
        EXPECT_FALSE(e.history.can_undo());
        c.act(e);
        const auto end = e.model.write();
        ASSERT_NE(start, end);
        EXPECT_EQ(e.history.undo_name(), c.last_name);

        int steps = 0;
        // Holds the end state first, then the state after each undo. With 3 steps it is end, after
        // one undo, after two, start, so the redos below must meet indexes 2, 1 and 0 in turn.
        std::vector<juce::String> states{end};
        while (e.history.can_undo())
        {
            // An undo reports each record it writes once, and only those.
            const auto before = e.model.write();
            // Act and the previous undo have filled the list; it must hold the reports of the next
            // undo alone.
            e.reports.clear();
            // The undo's own writes come back through report with users still true. If the history
            // took them for new edits, there would always be something left to undo and this loop
            // would not end.
            ASSERT_TRUE(e.history.undo());
            Model was(nullptr), now(nullptr);
            ASSERT_TRUE(was.read(before));
            ASSERT_TRUE(now.read(e.model.write()));
            std::vector<SettingId> changed;
            for (int slot = 0; slot < SettingId::COUNT; ++slot)
                if (SettingValues::of(was, SettingId::from_slot(slot)) !=
                    SettingValues::of(now, SettingId::from_slot(slot)))
                    changed.push_back(SettingId::from_slot(slot));
            // A name alone changes nothing the controller holds: no report for it.
            std::vector<SettingId> reported_expected;
            for (const auto id : changed)
            {
                auto a = SettingValues::of(was, id);
                // With the newer name put into the older record, a remaining difference lies in
                // some other field, and that one has to be reported.
                a.name = SettingValues::of(now, id).name;
                if (a != SettingValues::of(now, id))
                    reported_expected.push_back(id);
            }
            // The records undo in the reverse order of the step's; the order is no matter.
            std::sort(e.reports.begin(), e.reports.end(),
                      [](SettingId a, SettingId b) { return a.slot() < b.slot(); });
            // Comparing text keeps repeats, so a record reported twice shows its slot twice and
            // fails.
            EXPECT_EQ(slots(e.reports), slots(reported_expected));
            states.push_back(e.model.write());
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(e.model.write(), start);
        EXPECT_FALSE(e.history.can_undo());
        EXPECT_TRUE(e.history.can_redo());

        // Redo walks the same states back.
        for (int k = steps - 1; k >= 0; --k)
        {
            ASSERT_TRUE(e.history.redo());
            EXPECT_EQ(e.model.write(), states[(size_t)k]);
        }
        EXPECT_EQ(e.model.write(), end);
        EXPECT_FALSE(e.history.can_redo());
    }
}

// One history runs through the whole test, and each block starts from the state the block before
// it left, so the blocks cannot be reordered.
TEST(EditHistory, TheControllersSettingsAndNewEditsEndWhatCouldBeUndoneOrRedone)
{
    Edited e;
    e.model.analog(5)->set_midi_channel(4);
    e.model.analog(6)->set_midi_channel(5);
    // Takes back the newer edit, on analog 6. The edit of analog 5 stays done and is still there
    // to be undone.
    ASSERT_TRUE(e.history.undo());
    EXPECT_TRUE(e.history.can_redo());

    // A new edit drops what could be redone.
    e.model.digital(0)->set_off_value(3);
    EXPECT_FALSE(e.history.can_redo());
    EXPECT_EQ(e.history.undo_name(), "Button 1 off value");

    // A report of the controller that changes nothing keeps the steps; one that
    // changes a value ends them all: an undo would write back what it replaced.
    e.users = false;
    // Raises the callback without setting a value, so the history is told of a record that is the
    // same as before.
    e.model.analog(5)->changed();
    EXPECT_TRUE(e.history.can_undo());
    e.model.analog(5)->set_midi_channel(11);
    EXPECT_FALSE(e.history.can_undo());
    EXPECT_FALSE(e.history.can_redo());

    // What the controller set is the start of the next steps.
    e.users = true;
    e.model.analog(5)->set_midi_channel(12);
    ASSERT_TRUE(e.history.undo());
    // The user's earlier channel was 4 and the controller's is 11. Getting 11 shows that the
    // history took over the controller's value and did not keep its older one.
    EXPECT_EQ(e.model.analog(5)->midi_channel(), 11);
}

TEST(SettingsClipboard, PastesOntoTheSameKindOnly)
{
    struct Case
    {
        const char* what;
        bool from_analog;
        int from;
        bool to_analog;
        int to;
        SettingsClipboard::Paste result;
    };
    const Case cases[] = {
        {"knob onto knob", true, 5, true, 6, SettingsClipboard::Paste::DONE},
        {"knob onto the cross fader", true, 5, true, CROSS_FADER.index, SettingsClipboard::Paste::DONE},
        {"slider onto knob", true, SLIDER_1.index, true, 5, SettingsClipboard::Paste::DONE},
        {"button with its LED onto button", false, 0, false, 23, SettingsClipboard::Paste::DONE},
        {"knob onto button", true, 5, false, 2, SettingsClipboard::Paste::OTHER_KIND},
        {"button onto slider", false, 2, true, SLIDER_1.index, SettingsClipboard::Paste::OTHER_KIND},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Edited e;
        auto* a = e.model.analog(c.from_analog ? c.from : 5);
        a->set_name("Source");
        a->set_enabled(false);
        a->set_mode(NOTE);
        a->set_midi_channel(14);
        a->set_number(99);
        a->set_min_value(3);
        a->set_max_value(30);
        a->set_invert(1);
        auto* d = e.model.digital(c.from_analog ? 0 : c.from);
        d->set_name("Source");
        d->set_midi_channel(6);
        d->set_toggle(true);
        d->set_on_value(127);
        d->set_off_value(1);
        e.model.led(c.from_analog ? 0 : c.from)->set_ableton(true);
        e.model.led(c.from_analog ? 0 : c.from)->set_name(juce::String::fromUTF8("Ø Sub"));
        const auto before = e.model.write();

        SettingsClipboard clipboard;
        EXPECT_EQ(clipboard.paste(e.model, c.to_analog, c.to), SettingsClipboard::Paste::EMPTY);
        clipboard.copy(e.model, c.from_analog, c.from);
        e.model.analog(c.from_analog ? c.from : 5)->set_midi_channel(2); // the copy is kept apart
        const auto target = SettingId{c.to_analog ? SettingKind::ANALOG : SettingKind::DIGITAL, c.to};
        const auto other_before = e.model.write();
        ASSERT_EQ(clipboard.paste(e.model, c.to_analog, c.to), c.result);
        if (c.result != SettingsClipboard::Paste::DONE)
        {
            EXPECT_EQ(e.model.write(), other_before);
            continue;
        }
        Model source(nullptr);
        ASSERT_TRUE(source.read(before));
        const auto from = SettingId{c.from_analog ? SettingKind::ANALOG : SettingKind::DIGITAL, c.from};
        // The name goes with the settings: "Source" on the target now.
        EXPECT_EQ(SettingValues::of(e.model, target), SettingValues::of(source, from));
        if (!c.to_analog)
        {
            const auto led = SettingValues::of(source, {SettingKind::LED, c.from});
            EXPECT_EQ(SettingValues::of(e.model, {SettingKind::LED, c.to}), led);
        }
    }
}

// The groups in the layout's order, and the bulk edits at the edges of the ranges.
TEST(BulkEdit, SetsChannelsAndNumbersInTheLayoutsOrder)
{
    const auto& layout = ControlList::get();
    auto names = [&layout](ControlGroup group)
    {
        juce::StringArray out;
        for (const auto* c : ControlGroups::controls(layout, group))
            out.add(c->name());
        return out;
    };
    EXPECT_EQ(names(ControlGroup::KNOBS).size(), 28);
    EXPECT_EQ(names(ControlGroup::KNOBS)[1], "Knob 2");
    EXPECT_EQ(names(ControlGroup::KNOBS)[27], "Knob 28");
    EXPECT_EQ(names(ControlGroup::SLIDERS).joinIntoString(","),
              "Slider 1,Slider 2,Slider 3,Slider 4,Slider 5,Slider 6,Cross Fader");
    EXPECT_EQ(names(ControlGroup::BUTTONS)[9], "Button 10");
    // ALL lists 28 knobs, then 7 sliders counting the cross fader, then 24 buttons: 59 in total,
    // with Button 1 at index 28 + 7 = 35.
    const auto all = names(ControlGroup::ALL);
    EXPECT_EQ(all.size(), 59);
    EXPECT_EQ(all[0], "Knob 1");
    EXPECT_EQ(all[35], "Button 1");

    // Keeps the layout's order, which is not ascending by id: the knobs start with Knob 1, which
    // is analog 3. Bulk numbering counts along this order.
    auto ids = [&layout](ControlGroup group)
    {
        std::vector<SettingId> out;
        for (const auto* c : ControlGroups::controls(layout, group))
            out.push_back({c->type() == BUTTON ? SettingKind::DIGITAL : SettingKind::ANALOG, c->id()});
        return out;
    };

    struct Case
    {
        const char* what;
        ControlGroup group;
        int first;
        int step;
        // Numbers of the group's first, second and last control.
        int numbers[3];
    };
    // The control at index k gets first + k * step, held at 127. The seventh slider would get 120
    // + 6 * 2 = 132 and ends at 127; the last of all controls gets 10 + 58 = 68.
    const Case cases[] = {
        {"from zero by one", ControlGroup::KNOBS, 0, 1, {0, 1, 27}},
        {"past 127: held at 127", ControlGroup::SLIDERS, 120, 2, {120, 122, 127}},
        {"a step as large as the range", ControlGroup::BUTTONS, 127, 127, {127, 127, 127}},
        {"all controls", ControlGroup::ALL, 10, 1, {10, 11, 68}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Edited e;
        const auto list = ids(c.group);
        BulkEdit::number(e.model, list, c.first, c.step);
        for (int k = 0; k < 3; ++k)
        {
            const auto id = list[k == 2 ? list.size() - 1 : (size_t)k];
            EXPECT_EQ(SettingValues::of(e.model, id).number, c.numbers[k]) << k;
            if (id.kind == SettingKind::DIGITAL)
            {
                // The LED started on its button's old number, so it has to have moved along with
                // the button.
                EXPECT_EQ(e.model.led(id.index)->number(), c.numbers[k]) << "its LED";
            }
        }
    }

    // Channels: clamped into 1 to 16; a button's LED takes its button's; the
    // other groups keep theirs.
    for (const auto& [typed, kept] :
         std::initializer_list<std::pair<int, int>>{{0, 1}, {16, 16}, {17, 16}, {5, 5}})
    {
        Edited e;
        BulkEdit::set_channel(e.model, ids(ControlGroup::BUTTONS), typed);
        EXPECT_EQ(e.model.digital(23)->midi_channel(), kept);
        EXPECT_EQ(e.model.led(23)->midi_channel(), kept);
        // Not a button, so it stays on channel 1, where it began.
        EXPECT_EQ(e.model.analog(0)->midi_channel(), 1);
    }
}

// Conflicts appear and go as single fields are edited, and follow the monitor's
// rules: analog controls by channel, type and number, buttons also by on value.
TEST(ConflictMap, FindsControlsThatSendTheSameMessage)
{
    struct Case
    {
        const char* what;
        std::function<void(Model&)> edit;
        const char* knob_6; // slots knob 6 collides with
        const char* button_3;
    };
    // The starting numbers are all different among controls that send, so a conflict comes only
    // from what a case sets: 5 is Knob 6's number and 62 is Button 3's. Slot 37 is Button 3 and 38
    // the next button.
    const Case cases[] = {
        {"none", [](Model&) {}, "", ""},
        {"knob onto knob", [](Model& m) { m.analog(6)->set_number(5); }, "6", ""},
        {"other channel",
         [](Model& m)
         {
             m.analog(6)->set_number(5);
             m.analog(6)->set_midi_channel(2);
         },
         "", ""},
        {"other message type",
         [](Model& m)
         {
             m.analog(6)->set_number(5);
             m.analog(6)->set_mode(NOTE);
         },
         "", ""},
        {"disabled",
         [](Model& m)
         {
             m.analog(6)->set_number(5);
             m.analog(6)->set_enabled(false);
         },
         "", ""},
        {"button onto knob, whatever its on value", [](Model& m) { m.digital(2)->set_number(5); }, "37", "5"},
        {"buttons on one number, other on values",
         [](Model& m)
         {
             // This is Button 3's number, and only the on value of 127 keeps the two buttons
             // apart. The next case leaves that line out and they collide.
             m.digital(3)->set_number(62);
             m.digital(3)->set_on_value(127);
         },
         "", ""},
        {"buttons on one number and on value", [](Model& m) { m.digital(3)->set_number(62); }, "", "38"},
        {"an LED sends nothing", [](Model& m) { m.led(4)->set_number(5); }, "", ""},
        {"three at once",
         [](Model& m)
         {
             // With three controls on number 5, Knob 6 and Button 3 each list the other two in
             // slot order and leave themselves out.
             m.analog(0)->set_number(5);
             m.digital(2)->set_number(5);
         },
         "0 37", "0 5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Edited e;
        ConflictMap map(e.model);
        EXPECT_FALSE(map.any());
        c.edit(e.model);
        // The map was built before the edit and has to be worked out again from the changed model.
        map.update(e.model);
        EXPECT_EQ(slots(map.with(KNOB_6)), c.knob_6);
        EXPECT_EQ(slots(map.with(BUTTON_3)), c.button_3);
        EXPECT_TRUE(map.with(LED_1).empty());
        // The relation goes both ways.
        for (const auto other : map.with(KNOB_6))
        {
            const auto& back = map.with(other);
            EXPECT_NE(std::find(back.begin(), back.end(), KNOB_6), back.end()) << other.slot();
        }

        // Taking the change back ends the conflict.
        Edited fresh;
        // Reading the text of a fresh Edited brings back the distinct numbers, whichever edit the
        // case made.
        ASSERT_TRUE(e.model.read(fresh.model.write()));
        map.update(e.model);
        EXPECT_FALSE(map.any());
    }
    // Names come from the layout, so analog 6 reads as KNOB 5. Two ids are both named; of four,
    // the first two are named and the rest counted.
    EXPECT_EQ(EditTexts::conflict({{SettingKind::ANALOG, 6}, {SettingKind::DIGITAL, 2}}),
              "SAME AS KNOB 5, BUTTON 3");
    EXPECT_EQ(EditTexts::conflict({{SettingKind::ANALOG, 6},
                                   {SettingKind::ANALOG, 5},
                                   {SettingKind::ANALOG, 4},
                                   {SettingKind::DIGITAL, 2}}),
              "SAME AS KNOB 5, KNOB 6 AND 2 MORE");
}

// The control a message belongs to, as the monitor and the live picture see it.
TEST(MessageOrigin, FindsTheControlAndWhatTheMessageSaysOfIt)
{
    Edited e;
    e.model.analog(5)->set_midi_channel(3);
    e.model.digital(2)->set_mode(NOTE);
    e.model.digital(2)->set_on_value(100);
    e.model.digital(2)->set_off_value(0);
    // Digital 4 keeps number 64 and its first mode, which the cases below address as CC.
    e.model.digital(4)->set_on_value(127);
    e.model.digital(4)->set_off_value(10);
    // Disabled controls claim no message: a disabled knob and a button on one
    // message, two buttons on one note of which the first is disabled, and a
    // disabled button alone.
    e.model.analog(7)->set_enabled(false);
    // Moves this button from 66 onto analog 7's number, so the disabled knob and the button share
    // one message and the knob has the lower slot.
    e.model.digital(6)->set_number(7);
    e.model.digital(6)->set_on_value(127);
    e.model.digital(6)->set_off_value(0);
    // Digital 10 also has number 70, from 60 + 10, but it stays on CC, so the notes on 70 concern
    // only these two.
    for (const int i : {8, 9})
    {
        e.model.digital(i)->set_mode(NOTE);
        e.model.digital(i)->set_number(70);
    }
    e.model.digital(8)->set_enabled(false);
    e.model.digital(9)->set_on_value(100);
    e.model.digital(9)->set_off_value(0);
    e.model.digital(11)->set_enabled(false);
    struct Case
    {
        int channel;
        Mode mode;
        int number;
        int value;
        bool note_off;
        int slot; // -1: none
        // For a knob, value 127 gives 1.0 and 0 gives 0.0. A button leaves this at 0 and shows its
        // state in pressed.
        float position;
        bool pressed;
    };
    // A button claims a message only if the value is its on or off value, so 50 on note 62 belongs
    // to nobody. A knob takes the value as its position instead.
    const Case cases[] = {
        {3, CC, 5, 127, false, KNOB_6.slot(), 1.0f, false},
        {3, CC, 5, 0, false, KNOB_6.slot(), 0.0f, false},
        {1, CC, 5, 64, false, -1, 0, false},                 // another channel
        {3, NOTE, 5, 64, false, -1, 0, false},               // another type
        {1, NOTE, 62, 100, false, BUTTON_3.slot(), 0, true}, // on value
        {1, NOTE, 62, 0, false, BUTTON_3.slot(), 0, false},  // off value
        {1, NOTE, 62, 0, true, BUTTON_3.slot(), 0, false},   // note off
        {1, NOTE, 62, 50, false, -1, 0, false},              // neither value
        {1, CC, 64, 127, false, Model::ANALOG_COUNT + 4, 0, true},
        {1, CC, 64, 10, false, Model::ANALOG_COUNT + 4, 0, false},
        {1, CC, 7, 127, false, Model::ANALOG_COUNT + 6, 0, true}, // not the disabled knob
        {1, CC, 7, 0, false, Model::ANALOG_COUNT + 6, 0, false},
        {1, CC, 7, 64, false, -1, 0, false},
        {1, NOTE, 70, 100, false, Model::ANALOG_COUNT + 9, 0, true}, // not the disabled button
        {1, NOTE, 70, 0, false, Model::ANALOG_COUNT + 9, 0, false},
        {1, NOTE, 70, 0, true, Model::ANALOG_COUNT + 9, 0, false},
        {1, NOTE, 70, 127, false, -1, 0, false}, // the disabled button's off value
        {1, CC, 71, 0, false, -1, 0, false},     // a disabled button alone
        {1, CC, 71, 127, false, -1, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.channel) + " " + juce::String(c.number) + " " + juce::String(c.value));
        const auto found = MessageOrigin::find(e.model, c.channel, c.mode, c.number, c.value, c.note_off);
        // Ends the test on a mismatch, before found is read; an empty optional must not be
        // dereferenced.
        ASSERT_EQ(found.has_value(), c.slot >= 0);
        if (!found)
            continue;
        EXPECT_EQ(found->id.slot(), c.slot);
        EXPECT_FLOAT_EQ(found->position, c.position);
        EXPECT_EQ(found->pressed, c.pressed);
    }
}

// Load from ZELTA and Restore to Factory: what the controller's read replaces is
// a step there from the command on, in its place among the user's. Each undo
// leads back to what the model held; an undo during the read ends it, and a redo
// of the step so cut short gives the command again; a read that replaces nothing
// leaves no step, and takes no step to redo with it.
TEST(EditHistory, TheControllersValuesTheUserAskedForAreAStepInItsPlace)
{
    int cuts = 0;
    int agains = 0;
    bool can_again = true;
    const auto begin = [&](Edited& e)
    {
        e.history.begin_taken(
            "Restore to Factory", [&] { ++cuts; },
            [&]
            {
                ++agains;
                return can_again;
            });
    };
    {
        SCOPED_TRACE("an edit of the user's during the read");
        Edited e;
        std::vector<juce::String> states{e.model.write()};
        e.model.analog(5)->set_midi_channel(4);
        states.push_back(e.model.write());
        begin(e);
        EXPECT_EQ(e.history.undo_name(), "Restore to Factory");
        e.controllers(KNOB_6, 1);
        states.push_back(e.model.write());
        e.model.digital(2)->set_midi_channel(7);
        states.push_back(e.model.write());
        e.controllers(LED_1, 9);
        const auto last = e.model.write();
        EXPECT_EQ(slots(e.history.end_taken()), slots({KNOB_6, LED_1}));
        for (auto state = states.rbegin(); state != states.rend(); ++state)
        {
            ASSERT_TRUE(e.history.undo());
            EXPECT_EQ(e.model.write(), *state);
        }
        while (e.history.redo())
        {
        }
        EXPECT_EQ(e.model.write(), last);
        EXPECT_EQ(cuts, 0);
    }
    {
        SCOPED_TRACE("undone during the read");
        Edited e;
        const auto before = e.model.write();
        begin(e);
        e.controllers(KNOB_6, 1);
        ASSERT_TRUE(e.history.undo());
        EXPECT_EQ(cuts, 1);
        EXPECT_EQ(e.model.write(), before);
        EXPECT_EQ(e.history.redo_name(), "Restore to Factory");
        // Done again: the command goes again, and its read fills the step anew.
        e.reports.clear();
        ASSERT_TRUE(e.history.redo());
        EXPECT_EQ(agains, 1);
        EXPECT_TRUE(e.reports.empty());
        e.controllers(SLIDER_1, 2);
        const auto after = e.model.write();
        EXPECT_EQ(slots(e.history.end_taken()), slots({SLIDER_1}));
        ASSERT_TRUE(e.history.undo());
        EXPECT_EQ(cuts, 1);
        EXPECT_EQ(e.model.write(), before);
        // Done again when the command cannot go: what the step replaced is written.
        begin(e);
        e.controllers(KNOB_6, 3);
        const auto replaced = e.model.write();
        ASSERT_TRUE(e.history.undo());
        can_again = false;
        ASSERT_TRUE(e.history.redo());
        EXPECT_EQ(e.model.write(), replaced);
        EXPECT_NE(replaced, after);
    }
    {
        SCOPED_TRACE("nothing replaced");
        Edited e;
        e.model.analog(5)->set_midi_channel(4);
        ASSERT_TRUE(e.history.undo());
        begin(e);
        EXPECT_TRUE(e.history.can_undo());
        EXPECT_TRUE(e.history.end_taken().empty());
        EXPECT_FALSE(e.history.can_undo());
        EXPECT_EQ(e.history.redo_name(), "Knob 6 channel");
        // An edit replaces that step to redo; it does not come back with a
        // read that replaces nothing.
        e.model.digital(2)->set_midi_channel(7);
        begin(e);
        EXPECT_TRUE(e.history.end_taken().empty());
        EXPECT_FALSE(e.history.can_redo());
        EXPECT_EQ(e.history.undo_name(), "Button 3 channel");
    }
}

// A name typed letter by letter is one step, named after it; leaving the field
// ends the step. Undone, the name comes back whole, and nothing but names moved.
TEST(EditHistory, ANameTypedIsOneStep)
{
    Edited e;
    auto* knob = e.model.analog(KNOB_6.index);
    knob->set_name("Reverb");
    e.history.break_step();
    const auto settings = e.model.write();
    for (const auto* typed : {"F", "Fi", "Fil", "Filt", "Filte", "Filter"})
        knob->set_name(typed);
    EXPECT_EQ(e.history.undo_name(), "Knob 6 name");
    e.history.break_step();
    knob->set_name("Filter 2");
    ASSERT_TRUE(e.history.undo());
    EXPECT_EQ(knob->name(), "Filter");
    ASSERT_TRUE(e.history.undo());
    EXPECT_EQ(knob->name(), "Reverb");
    EXPECT_EQ(e.model.write(), settings);
    ASSERT_TRUE(e.history.redo());
    EXPECT_EQ(knob->name(), "Filter");
    // Each change was a name's alone: no setting was reported changed.
    EXPECT_TRUE(e.reports.empty());
    EXPECT_EQ(e.named.size(), 11u);
}
