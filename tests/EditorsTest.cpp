#include "UiTestSupport.h"

#include "model/Model.h"
#include "views/AnalogEditor.h"
#include "views/BulkEditor.h"
#include "views/DigitalEditor.h"
#include "views/LEDEditor.h"
#include "views/PanelComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui_test;

namespace
{
// Records each change report the model passes to its owner, with the values the
// record then holds, so a test can tell which setters ran in which order.
struct Writes : ModelOwner
{
    // Must be set before the first change report, because the handlers dereference it unchecked.
    Model* model = nullptr;
    std::vector<std::string> log;

    void on_analog_change(int i) override
    {
        const auto* r = model->analog(i);
        // Channel 3, number 74 and range 10 to 90 give "ch3 n74 10-90"; " inv" is added while
        // invert is set.
        log.push_back("ch" + std::to_string(r->midi_channel()) + " n" + std::to_string(r->number()) + " " +
                      std::to_string(r->min_value()) + "-" + std::to_string(r->max_value()) +
                      (r->invert() ? " inv" : ""));
    }
    void on_digital_change(int i) override
    {
        const auto* r = model->digital(i);
        // A new button with just its on value changed to 3 reads "ch1 cc n1 on3 off127". A mode
        // other than CC is logged as "note".
        log.push_back("ch" + std::to_string(r->midi_channel()) + (r->mode() == CC ? " cc" : " note") +
                      (r->toggle() ? " toggle" : "") + " n" + std::to_string(r->number()) + " on" +
                      std::to_string(r->on_value()) + " off" + std::to_string(r->off_value()));
    }
    void on_led_change(int i) override
    {
        const auto* r = model->led(i);
        log.push_back("ch" + std::to_string(r->midi_channel()) + (r->mode() == CC ? " cc" : " note") +
                      (r->ableton() ? " ableton" : "") + " n" + std::to_string(r->number()));
    }
};

// Only the names' own reports: a name alone never reports as a change.
struct NamedWrites : Writes
{
    void on_name_change(SettingKind, int i) override { log.push_back("name " + std::to_string(i)); }
};

using Log = std::vector<std::string>;

// An editor of type E in a window, bound to a model that logs every write.
template<typename E>
struct Fixture
{
    NamedWrites writes;
    Model model{&writes};
    E editor;
    Host host{editor};

    // The model needs its owner when it is built and the owner needs the model, so the pointer
    // back is filled in once both exist.
    Fixture() { writes.model = &model; }

    // The name must belong to a child of the editor, since the result of find is dereferenced
    // unchecked.
    juce::TextEditor& field(const char* name) { return *find<juce::TextEditor>(editor, name); }
    SelectionBox& box(const char* name) { return *find<SelectionBox>(editor, name); }
    juce::String title() { return find<juce::Label>(editor, "")->getText(); }

    // Replaces a field's whole text by typing, as after begin_edit's select-all.
    void retype(const char* name, const juce::String& text)
    {
        auto& f = field(name);
        // The focus comes first so that the editor treats the text as a user's entry; the
        // selection then makes the first character replace the old text.
        f.grabKeyboardFocus();
        f.selectAll();
        type(f, text);
    }

    juce::String text(const char* name) { return field(name).getText(); }
};

juce::Component* focused()
{
    return juce::Component::getCurrentlyFocusedComponent();
}
} // namespace

TEST(AnalogEditor, BeginEditShowsTheRecordAndTakesTheFocus)
{
    Fixture<AnalogEditor> f;
    EXPECT_EQ(f.editor.getWidth(), 141);
    EXPECT_EQ(f.editor.getHeight(), 105);
    EXPECT_EQ(f.title(), "TITLE HERE");

    auto* knob = f.model.analog(34);
    knob->set_midi_channel(3);
    knob->set_number(74);
    knob->set_min_value(10);
    knob->set_max_value(90);
    f.writes.log.clear();

    f.editor.begin_edit(34, knob);
    pump();
    EXPECT_EQ(f.title(), "CROSS FADER");
    EXPECT_EQ(f.text("MIDI_CHANNEL"), "3");
    EXPECT_EQ(f.text("INDEX"), "74");
    EXPECT_EQ(f.text("MIN_VALUE"), "10");
    EXPECT_EQ(f.text("MAX_VALUE"), "90");
    EXPECT_EQ(focused(), &f.field("MIDI_CHANNEL"));
    EXPECT_EQ(f.field("MIDI_CHANNEL").getHighlightedRegion(), juce::Range<int>(0, 1));
    EXPECT_EQ(knob->current_listener(), &f.editor);
    EXPECT_TRUE(f.writes.log.empty()) << "refilling the fields writes nothing new";

    // A change made elsewhere shows at once.
    knob->set_number(5);
    knob->set_invert(1);
    EXPECT_EQ(f.text("INDEX"), "5");

    // Another record: the first one no longer reaches the editor.
    f.editor.begin_edit(1, f.model.analog(1));
    EXPECT_EQ(f.title(), "KNOB 3");
    EXPECT_EQ(knob->current_listener(), nullptr);
    knob->set_number(6);
    EXPECT_EQ(f.text("INDEX"), "1");
}

TEST(AnalogEditor, TypedValuesAreClampedAndWrittenAtOnce)
{
    struct Case
    {
        const char* field;
        const char* typed;
        Log writes;
        const char* shown;
        // What the field says for a moment of the range it takes (empty: nothing).
        const char* hint;
    };
    const Case cases[]{
        {"MIDI_CHANNEL",
         "0",
         {},
         "1",
         "1\xe2\x80\x93"
         "16"}, // becomes 1, which the record holds already
        {"MIDI_CHANNEL",
         "25",
         {"ch2 n1 0-127", "ch16 n1 0-127"},
         "16",
         "1\xe2\x80\x93"
         "16"},
        {"INDEX", "127", {"ch1 n12 0-127", "ch1 n127 0-127"}, "127", ""},
        {"INDEX",
         "200",
         {"ch1 n2 0-127", "ch1 n20 0-127", "ch1 n127 0-127"},
         "127",
         "0\xe2\x80\x93"
         "127"},
        {"MIN_VALUE", "127", {"ch1 n1 1-127", "ch1 n1 12-127", "ch1 n1 127-127"}, "127", ""},
    };
    for (const auto& c : cases)
    {
        Fixture<AnalogEditor> f;
        f.editor.begin_edit(0, f.model.analog(0));
        pump();
        f.writes.log.clear();
        f.retype(c.field, c.typed);
        EXPECT_EQ(f.writes.log, c.writes) << c.field << " " << c.typed;
        EXPECT_EQ(f.text(c.field), c.shown) << c.field << " " << c.typed;
        const auto& hint = f.editor.range_hint();
        EXPECT_EQ(hint.isVisible(), juce::String(c.hint).isNotEmpty()) << c.field << " " << c.typed;
        if (hint.isVisible())
        {
            EXPECT_EQ(hint.getText(), juce::String(juce::CharPointer_UTF8(c.hint)));
            // In the field's own place, and gone after a moment.
            EXPECT_TRUE(f.field(c.field).getBounds().contains(hint.getBounds()));
            EXPECT_TRUE(pump_until([&hint] { return !hint.isVisible(); }, 30000));
        }
    }

    // Leading zeros: pasted "007" writes 7.
    Fixture<AnalogEditor> f;
    f.editor.begin_edit(0, f.model.analog(0));
    pump();
    f.field("INDEX").setText("007", true);
    pump();
    EXPECT_EQ(f.model.analog(0)->number(), 7);
    EXPECT_EQ(f.text("INDEX"), "7");
}

TEST(AnalogEditor, RangeEndsAreHeldBackUntilTheFieldIsLeft)
{
    // Range 0 to 100; "120" typed into RANGE MIN writes 1 and 12, then Return
    // writes minimum 120 and maximum 120, minimum first.
    {
        Fixture<AnalogEditor> f;
        f.model.analog(0)->set_max_value(100);
        f.editor.begin_edit(0, f.model.analog(0));
        pump();
        f.writes.log.clear();
        f.retype("MIN_VALUE", "120");
        // 1 and 12 lie below the maximum of 100 and go through; 120 would cross it, so the field
        // shows it while the record keeps 12.
        EXPECT_EQ(f.writes.log, (Log{"ch1 n1 1-100", "ch1 n1 12-100"}));
        EXPECT_EQ(f.text("MIN_VALUE"), "120");
        press(f.field("MIN_VALUE"), juce::KeyPress::returnKey);
        pump();
        EXPECT_EQ(focused(), &f.field("MAX_VALUE"));
        // Leaving the field settles the conflict in favour of the value just typed: the minimum
        // becomes 120 and the maximum is raised to meet it. Between the two writes the record
        // briefly holds 120-100.
        EXPECT_EQ(f.writes.log, (Log{"ch1 n1 1-100", "ch1 n1 12-100", "ch1 n1 120-100", "ch1 n1 120-120"}));
        EXPECT_EQ(f.text("MAX_VALUE"), "120");
        EXPECT_EQ(f.text("MIN_VALUE"), "120");
    }
    // Range 20 to 100; "5" typed into RANGE MAX writes nothing until it is left.
    {
        Fixture<AnalogEditor> f;
        f.model.analog(0)->set_min_value(20);
        f.model.analog(0)->set_max_value(100);
        f.editor.begin_edit(0, f.model.analog(0));
        pump();
        f.writes.log.clear();
        f.retype("MAX_VALUE", "5");
        EXPECT_TRUE(f.writes.log.empty());
        f.host.focus_elsewhere();
        pump();
        // The minimum is again written first, lowered from 20 to 5, and the maximum follows. The
        // intermediate state is 5-100, so here the range never crosses.
        EXPECT_EQ(f.writes.log, (Log{"ch1 n1 5-100", "ch1 n1 5-5"}));
        EXPECT_EQ(f.text("MIN_VALUE"), "5");
        // A field that has lost the focus keeps no selection.
        EXPECT_EQ(f.field("MAX_VALUE").getHighlightedRegion(), juce::Range<int>(0, 0));
    }
    // A minimum equal to the maximum is written at once.
    {
        Fixture<AnalogEditor> f;
        f.model.analog(0)->set_max_value(50);
        f.editor.begin_edit(0, f.model.analog(0));
        pump();
        // The keystrokes give 5 and then 50, neither above the maximum of 50, so no change of
        // focus is needed.
        f.retype("MIN_VALUE", "50");
        EXPECT_EQ(f.model.analog(0)->min_value(), 50);
    }
}

TEST(AnalogEditor, AnEmptiedFieldWritesNothingAndIsRefilledWhenLeft)
{
    // An emptied RANGE MAX reads as no value, not as a maximum of 0 below the
    // minimum.
    for (const char* name : {"INDEX", "MAX_VALUE"})
    {
        SCOPED_TRACE(name);
        Fixture<AnalogEditor> f;
        f.model.analog(0)->set_number(42);
        f.model.analog(0)->set_min_value(20);
        // The number and the maximum are both 42, so one expected refill text serves both fields
        // of the loop.
        f.model.analog(0)->set_max_value(42);
        f.editor.begin_edit(0, f.model.analog(0));
        pump();
        f.writes.log.clear();
        auto& field = f.field(name);
        f.retype(name, "");
        EXPECT_EQ(field.getText(), "");
        EXPECT_TRUE(f.writes.log.empty());
        f.host.focus_elsewhere();
        pump();
        EXPECT_EQ(field.getText(), "42");
        EXPECT_EQ(f.text("MIN_VALUE"), "20");
        // The refill comes from the record and must not be written back to it as a change.
        EXPECT_TRUE(f.writes.log.empty());
    }
}

TEST(AnalogEditor, ReturnCyclesAndTheInvertBoxWritesAtOnce)
{
    Fixture<AnalogEditor> f;
    f.editor.begin_edit(0, f.model.analog(0));
    pump();
    auto* invert = find<SelectionBox>(f.editor, "");
    ASSERT_NE(invert, nullptr);
    // begin_edit leaves the focus on MIDI_CHANNEL, so the list starts with the field after it and
    // ends there: five presses close the circle.
    const juce::Component* order[]{&f.field("INDEX"), &f.field("MIN_VALUE"), &f.field("MAX_VALUE"), invert,
                                   &f.field("MIDI_CHANNEL")};
    for (const auto* next : order)
    {
        // The focused component is looked up again each time, so each Return goes to wherever the
        // last one led.
        press(*focused(), juce::KeyPress::returnKey);
        EXPECT_EQ(focused(), next);
    }

    f.writes.log.clear();
    click(*invert);
    EXPECT_EQ(focused(), invert);
    press(*invert, juce::KeyPress::spaceKey);
    // The click turns invert on and the space bar turns it off again, one write each.
    EXPECT_EQ(f.writes.log, (Log{"ch1 n1 0-127 inv", "ch1 n1 0-127"}));
}

TEST(AnalogEditor, AnIdleEditorWritesNothing)
{
    // begin_edit is not called, so the editor has no record. Typing and leaving a field must cope
    // with that, and the typed text stays as it is.
    Fixture<AnalogEditor> f;
    f.retype("INDEX", "99");
    f.retype("MIN_VALUE", "120");
    f.host.focus_elsewhere();
    pump();
    EXPECT_TRUE(f.writes.log.empty());
    EXPECT_EQ(f.text("INDEX"), "99");
}

TEST(DigitalEditor, ShowsANewButtonAndWritesEveryChange)
{
    Fixture<DigitalEditor> f;
    EXPECT_EQ(f.editor.getWidth(), 141);
    EXPECT_EQ(f.editor.getHeight(), 118);
    f.editor.begin_edit(6, f.model.digital(6));
    pump();
    EXPECT_EQ(f.title(), "BUTTON 7");
    EXPECT_EQ(f.text("MIDI_CHANNEL"), "1");
    EXPECT_EQ(f.text("NUMBER"), "1");
    EXPECT_EQ(f.text("ON_VALUE"), "0");
    EXPECT_EQ(f.text("OFF_VALUE"), "127");
    EXPECT_EQ(focused(), &f.field("MIDI_CHANNEL"));
    EXPECT_TRUE(f.writes.log.empty());

    f.retype("ON_VALUE", "300");
    // "300" passes through 3 and 30, and the third digit is clamped to 127. Unlike the analog
    // range, the on value may exceed the off value or fall below it, so nothing is held back.
    EXPECT_EQ(f.writes.log, (Log{"ch1 cc n1 on3 off127", "ch1 cc n1 on30 off127", "ch1 cc n1 on127 off127"}));
    EXPECT_EQ(f.text("ON_VALUE"), "127");

    // An emptied field writes the lowest value at once.
    f.writes.log.clear();
    f.retype("OFF_VALUE", "");
    auto& channel = f.field("MIDI_CHANNEL");
    channel.setText("", true);
    pump();
    // One entry for two emptied fields: the off value drops from 127 to 0, but the channel's
    // lowest value is 1, which the record already holds.
    EXPECT_EQ(f.writes.log, (Log{"ch1 cc n1 on127 off0"}));
    EXPECT_EQ(f.text("OFF_VALUE"), "0");
    EXPECT_EQ(channel.getText(), "1");

    // The boxes write at once; the number and values stay.
    f.writes.log.clear();
    press(f.box("MODE"), juce::KeyPress::rightKey);
    press(f.box("TOGGLE"), juce::KeyPress::spaceKey);
    press(f.box("MODE"), juce::KeyPress::leftKey);
    // Right selects note, the space bar sets toggle and left returns to cc; toggle outlasts the
    // change of mode.
    EXPECT_EQ(f.writes.log, (Log{"ch1 note n1 on127 off0", "ch1 note toggle n1 on127 off0",
                                 "ch1 cc toggle n1 on127 off0"}));
}

TEST(DigitalEditor, ReturnCyclesAndLeavingAFieldWritesNothing)
{
    Fixture<DigitalEditor> f;
    f.editor.begin_edit(0, f.model.digital(0));
    pump();
    const juce::Component* order[]{&f.box("MODE"),       &f.box("TOGGLE"),      &f.field("NUMBER"),
                                   &f.field("ON_VALUE"), &f.field("OFF_VALUE"), &f.field("MIDI_CHANNEL")};
    for (const auto* next : order)
    {
        press(*focused(), juce::KeyPress::returnKey);
        EXPECT_EQ(focused(), next);
    }
    // OFF_VALUE was the last field left before the circle closed, so its selection must be gone.
    EXPECT_EQ(f.field("OFF_VALUE").getHighlightedRegion(), juce::Range<int>(0, 0));
    EXPECT_TRUE(f.writes.log.empty());
}

TEST(LEDEditor, ShowsANewLEDLeavesTheFocusAndWritesEveryChange)
{
    Fixture<LEDEditor> f;
    EXPECT_EQ(f.editor.getWidth(), 141);
    EXPECT_EQ(f.editor.getHeight(), 92);
    f.host.focus_elsewhere();
    auto* before = focused();
    f.editor.begin_edit(6, f.model.led(6));
    pump();
    EXPECT_EQ(focused(), before);
    EXPECT_EQ(f.title(), "LED 7");
    EXPECT_EQ(f.text("MIDI_CHANNEL"), "1");
    EXPECT_EQ(f.text("NUMBER"), "1");
    EXPECT_EQ(f.model.led(6)->current_listener(), &f.editor);

    f.retype("MIDI_CHANNEL", "17");
    f.retype("NUMBER", "");
    press(f.box("ABLETON"), juce::KeyPress::downKey);
    press(f.box("MODE"), juce::KeyPress::spaceKey);
    EXPECT_EQ(f.writes.log, (Log{"ch16 cc n1", "ch16 cc n0", "ch16 cc ableton n0", "ch16 note ableton n0"}));
    EXPECT_EQ(f.text("MIDI_CHANNEL"), "16");
    EXPECT_EQ(f.text("NUMBER"), "0");

    f.field("MIDI_CHANNEL").grabKeyboardFocus();
    const juce::Component* order[]{&f.box("MODE"), &f.box("ABLETON"), &f.field("NUMBER"),
                                   &f.field("MIDI_CHANNEL")};
    for (const auto* next : order)
    {
        press(*focused(), juce::KeyPress::returnKey);
        EXPECT_EQ(focused(), next);
    }
}

// A field emptied with Backspace is refilled at once, and the refill stays
// selected: what is typed next replaces it, so "1", "6" gives 16, not 11.
TEST(ButtonAndLEDEditors, AFieldEmptiedWithBackspaceIsReplacedByWhatIsTypedNext)
{
    struct Case
    {
        bool led;
        const char* field;
        const char* refill;
        // Reads the record's property behind the field, so that one loop can check different
        // getters on buttons and LEDs.
        std::function<int(Model&)> value;
    };
    const Case cases[]{
        {false, "MIDI_CHANNEL", "1", [](Model& m) { return m.digital(2)->midi_channel(); }},
        {false, "NUMBER", "0", [](Model& m) { return m.digital(2)->number(); }},
        {false, "ON_VALUE", "0", [](Model& m) { return m.digital(2)->on_value(); }},
        {false, "OFF_VALUE", "0", [](Model& m) { return m.digital(2)->off_value(); }},
        {true, "MIDI_CHANNEL", "1", [](Model& m) { return m.led(2)->midi_channel(); }},
        {true, "NUMBER", "0", [](Model& m) { return m.led(2)->number(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.led ? "LED " : "button ") + c.field);
        Fixture<DigitalEditor> button;
        Fixture<LEDEditor> light;
        // Both fixtures are built for each row, but just the one chosen by led is edited; the
        // model has to come from the same one.
        Model& model = c.led ? light.model : button.model;
        if (c.led)
            light.editor.begin_edit(2, light.model.led(2));
        else
            button.editor.begin_edit(2, button.model.digital(2));
        pump();
        auto& field = c.led ? light.field(c.field) : button.field(c.field);
        field.grabKeyboardFocus();
        field.selectAll();
        field.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey));
        // Backspace leaves the field empty and the refill follows through the message loop, so the
        // text has to be waited for. The wait cannot end early, as the empty text differs from
        // each refill.
        ASSERT_TRUE(pump_until([&] { return field.getText() == c.refill; })) << field.getText();
        pump();
        EXPECT_EQ(field.getHighlightedRegion(), juce::Range<int>(0, field.getTotalNumChars()));
        type(field, "16");
        // The 1 replaces the selected refill and the 6 is appended.
        EXPECT_EQ(field.getText(), "16");
        EXPECT_EQ(c.value(model), 16);
    }
}

// Real key events from the X server to the focused window, as a user types them.
TEST(AnalogEditor, TypingWithRealKeys)
{
    if (!xdotool_reaches_windows())
        GTEST_SKIP() << "sends its keys through the X server with xdotool";
    Fixture<AnalogEditor> f;
    f.editor.begin_edit(5, f.model.analog(5));
    pump();
    ASSERT_EQ(focused(), &f.field("MIDI_CHANNEL"));

    // On X11 the native handle is the window's id carried in a pointer, and xdotool takes that id
    // as a decimal number.
    const auto window =
        juce::String((juce::uint64)(juce::pointer_sized_uint)f.host.getPeer()->getNativeHandle());
    juce::ChildProcess xdotool;
    // With --sync xdotool waits for the window to have the focus before it sends keys. Return
    // moves on from the channel to INDEX, so 1, 2 go to the channel and 2, 0, 0 to the number.
    ASSERT_TRUE(xdotool.start(juce::StringArray{"xdotool", "windowfocus", "--sync", window, "key", "--delay",
                                                "60", "1", "2", "Return", "2", "0", "0"}));
    // The message loop must keep running while xdotool does, or the keys would not be handled; the
    // limit is 20 seconds.
    ASSERT_TRUE(pump_until([&] { return !xdotool.isRunning(); }, 20000));
    EXPECT_EQ(xdotool.getExitCode(), 0u);
    // xdotool can exit before its last key has been handled, so the final value is waited for as
    // well.
    ASSERT_TRUE(pump_until([&] { return f.model.analog(5)->number() == 127; }));

    EXPECT_EQ(f.model.analog(5)->midi_channel(), 12);
    // The first 1 equals the channel already held and gives no entry. The log was not cleared
    // after begin_edit, so this also shows that begin_edit wrote nothing.
    EXPECT_EQ(f.writes.log, (Log{"ch12 n1 0-127", "ch12 n2 0-127", "ch12 n20 0-127", "ch12 n127 0-127"}));
    EXPECT_EQ(focused(), &f.field("INDEX"));
    EXPECT_EQ(f.text("INDEX"), "127");
}

// The bulk edits' fields clamp what is typed as the control editors do, and the
// buttons report the group and the values shown.
TEST(BulkEditor, TypedValuesAreClampedAndTheButtonsReportThem)
{
    BulkEditor bulk;
    Host host(bulk, bulk.getWidth() + 20, bulk.getHeight() + 20);
    struct Case
    {
        const char* field;
        const char* typed;
        const char* shown;
    };
    // The rows share one editor, and the last row of each field leaves the value that the button
    // reports below expect: channel 9, first 0 and step 4. Keep those rows last when adding
    // others.
    const Case cases[] = {
        {"MIDI_CHANNEL", "0", "1"}, {"MIDI_CHANNEL", "17", "16"}, {"MIDI_CHANNEL", "9", "9"},
        {"FIRST", "200", "127"},    {"FIRST", "0", "0"},          {"STEP", "0", "1"},
        {"STEP", "128", "127"},     {"STEP", "4", "4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.field) + " " + c.typed);
        auto* field = find<juce::TextEditor>(bulk, c.field);
        ASSERT_NE(field, nullptr);
        field->grabKeyboardFocus();
        field->selectAll();
        type(*field, c.typed);
        EXPECT_EQ(field->getText(), c.shown);
    }

    std::vector<juce::String> reports;
    bulk.on_channel = [&](ControlGroup g, int channel)
    { reports.push_back(ControlGroups::words(g) + " " + juce::String(channel)); };
    bulk.on_number = [&](ControlGroup g, int first, int step)
    { reports.push_back(ControlGroups::words(g) + " " + juce::String(first) + " " + juce::String(step)); };
    int closed = 0;
    bulk.on_close = [&] { ++closed; };

    // The group box steps through its choices with clicks.
    auto* group = find<SelectionBox>(bulk, "GROUP");
    ASSERT_NE(group, nullptr);
    click(*group);
    click(*group);
    EXPECT_EQ(group->text(), "SLIDERS");
    // Clicks each text button in child order, so the expected reports depend on the channel button
    // coming before the number button. The close callback merely counts, which keeps the editor
    // alive during the loop.
    for (auto* b : bulk.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(b))
            click(*button);
    EXPECT_EQ(reports, (std::vector<juce::String>{"sliders 9", "sliders 0 4"}));
    EXPECT_EQ(closed, 1);

    // An emptied field counts as its lowest value; Return in it does what its
    // row's button does.
    auto* channel = find<juce::TextEditor>(bulk, "MIDI_CHANNEL");
    channel->grabKeyboardFocus();
    channel->selectAll();
    type(*channel, "");
    press(*channel, juce::KeyPress::returnKey);
    // The report after Return may arrive later than the key press, so it is waited for; it is the
    // third after the two from the buttons.
    ASSERT_TRUE(pump_until([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports.back(), "sliders 1");
}

// Every editor's NAME field: the name is written as it is typed, shows in the
// title beside the layout's, is cut at 24 characters and drops control
// characters, however it comes in.
template<typename E, typename Record>
void check_name_field(Record* (Model::*record_of)(int), int index, const char* layout_title)
{
    SCOPED_TRACE(layout_title);
    Fixture<E> f;
    auto* record = (f.model.*record_of)(index);
    if constexpr (std::is_same_v<E, LEDEditor>)
        f.editor.begin_edit(index, record);
    else
        f.editor.begin_edit(index, record, false);
    pump();
    EXPECT_EQ(f.title(), layout_title);
    EXPECT_EQ(f.text("NAME"), "");

    f.retype("NAME", "Filter cutoff");
    EXPECT_EQ(record->name(), "Filter cutoff");
    EXPECT_EQ(f.title(), juce::String(layout_title) + juce::String::fromUTF8(" \xc2\xb7 FILTER CUTOFF"));
    EXPECT_EQ(f.editor.getTitle().fromLastOccurrenceOf(", ", false, false), "Filter cutoff");
    // A letter at a time, each its own report, none of them a change to send.
    EXPECT_EQ(f.writes.log, Log(13, "name " + std::to_string(index)));

    f.retype("NAME", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(record->name(), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(f.text("NAME"), "ABCDEFGHIJKLMNOPQRSTUVWX");

    // A pasted text with a tab and a line break in it.
    auto& field = f.field("NAME");
    field.selectAll();
    field.insertTextAtCaret(juce::String::fromUTF8("Hall\tr\xc3\xa4ume\n\x7f"
                                                   "2"));
    pump();
    EXPECT_EQ(record->name(), juce::String::fromUTF8("Hallr\xc3\xa4ume2"));

    // A name set elsewhere (an undo) shows at once; emptied, the title is the layout's.
    record->set_name(juce::String::fromUTF8("\xc3\x98 Sub"));
    EXPECT_EQ(f.text("NAME"), juce::String::fromUTF8("\xc3\x98 Sub"));
    f.retype("NAME", "");
    EXPECT_EQ(record->name(), "");
    EXPECT_EQ(f.title(), layout_title);
    for (const auto& entry : f.writes.log)
        EXPECT_EQ(entry.rfind("name ", 0), 0u) << entry;
}

TEST(ControlEditors, TheNameFieldNamesTheControl)
{
    check_name_field<AnalogEditor, ModelAnalog>(&Model::analog, 7, "KNOB 4");
    check_name_field<DigitalEditor, ModelDigital>(&Model::digital, 6, "BUTTON 7");
    check_name_field<LEDEditor, ModelLED>(&Model::led, 6, "LED 7");
}

// An LED without a name of its own reads as its button's, in grey in its field.
TEST(ControlEditors, AnLEDWithoutANameShowsItsButtons)
{
    Model model(nullptr);
    PanelComponent panel;
    Host host(panel, 1112, 180);
    model.digital(2)->set_name("Kick");
    panel.edit(2, model.digital(2), model.led(2), false);
    auto* led_name = find<juce::TextEditor>(*panel.led_editor(), "NAME");
    ASSERT_NE(led_name, nullptr);
    EXPECT_EQ(led_name->getText(), "");
    EXPECT_EQ(led_name->getTextToShowWhenEmpty(), "Kick");
    model.digital(2)->set_name("Snare");
    EXPECT_EQ(led_name->getTextToShowWhenEmpty(), "Snare");
    model.led(2)->set_name("Snare light");
    EXPECT_EQ(led_name->getText(), "Snare light");
}
