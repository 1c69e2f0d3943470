// What assistive technology reads of the window: the tree of the framework's
// accessibility handlers walked from the window, as a screen reader's bridge
// walks it, checked against the model and the picture's marks.
#include "ConnectionFixture.h"

#include "chrome/Announcer.h"
#include "layout/ControlGroups.h"
#include "views/PictureControl.h"

namespace
{
// Every handler under root, depth first.
void walk(juce::AccessibilityHandler& root, std::vector<juce::AccessibilityHandler*>& out)
{
    for (auto* child : root.getChildren())
    {
        out.push_back(child);
        walk(*child, out);
    }
}

juce::AccessibilityHandler* titled(juce::AccessibilityHandler& root, const juce::String& title)
{
    std::vector<juce::AccessibilityHandler*> all;
    walk(root, all);
    for (auto* h : all)
        if (h->getTitle() == title)
            return h;
    return nullptr;
}

juce::String value_of(juce::AccessibilityHandler& h)
{
    if (auto* value = h.getValueInterface())
        return value->getCurrentValueAsString();
    if (auto* text = h.getTextInterface())
        return text->getAllText();
    return "(no value)";
}
} // namespace

class Accessibility : public connection_test::Connection
{
protected:
    void SetUp() override
    {
        host = show_window();
        main->announcements().on_said = [this](const juce::String& text) { said.add(text); };
    }
    void TearDown() override
    {
        main->announcements().on_said = nullptr;
        host.reset();
    }

    juce::AccessibilityHandler& window() { return *host->getAccessibilityHandler(); }

    // Every control of the picture as the tree shows it: its name, role, value
    // (the marks in words) and state, checked against the model and the marks.
    // The titles of the tree's controls, in its order.
    juce::StringArray check_every_control()
    {
        auto* picture = titled(window(), "ZELTA controls");
        EXPECT_NE(picture, nullptr);
        if (picture == nullptr)
            return {};
        EXPECT_EQ(picture->getRole(), juce::AccessibilityRole::group);
        const auto children = picture->getChildren();
        EXPECT_EQ(children.size(), 59u);
        juce::StringArray names;
        auto& view = *main->panel_view();
        const auto& model = main->editor_session().configuration();
        for (auto* child : children)
        {
            auto* part = dynamic_cast<PictureControl*>(&child->getComponent());
            EXPECT_NE(part, nullptr);
            if (part == nullptr)
                continue;
            const auto& c = part->control();
            names.add(child->getTitle());
            EXPECT_EQ(child->getTitle(), c.name());
            EXPECT_EQ(child->getRole(),
                      c.type() == BUTTON ? juce::AccessibilityRole::button : juce::AccessibilityRole::slider)
                << c.name();
            EXPECT_EQ(value_of(*child), PictureControl::marks_in_words(view.mark(&c), view.conflicted(&c)))
                << c.name();
            EXPECT_EQ(child->getCurrentState().isSelected(), view.selected() == &c) << c.name();
            // The description starts with the channel the model holds, or says
            // the control is off.
            const ModelRecord& record = c.type() == BUTTON
                                            ? static_cast<const ModelRecord&>(*model.digital(c.id()))
                                            : *model.analog(c.id());
            const auto start = record.enabled() ? "channel " + juce::String(record.midi_channel()) + ", "
                                                : juce::String("off");
            EXPECT_TRUE(child->getDescription().startsWith(start))
                << c.name() << ": " << child->getDescription();
        }
        return names;
    }

    std::unique_ptr<Host> host;
    juce::StringArray said;
};

// Unknown, unsent and conflicting controls read as the picture marks them, every
// control named and described; the tree reads the picture in its reading order.
TEST_F(Accessibility, EveryControlIsNamedDescribedAndMarkedAsThePictureShowsIt)
{
    // At start the connect prompt is a dialog with its title, its lists and
    // buttons in order, then the way on without a controller (this editor has
    // no emulator built in).
    auto* prompt = titled(window(), "Connect to a ZELTA");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getRole(), juce::AccessibilityRole::dialogWindow);
    juce::StringArray in_prompt;
    for (auto* child : prompt->getChildren())
        if (child->getTitle().isNotEmpty())
            in_prompt.add(child->getTitle());
    EXPECT_EQ(in_prompt.joinIntoString(", "),
              "MIDI input, MIDI output, REFRESH, CONNECT, EDIT WITHOUT A ZELTA");

    controller->mute(Kind::ANALOG, 3); // Knob 1 never answers
    // Knob 4 sends what Knob 6 sends (channel 3, CC 74).
    controller->set_current(Kind::ANALOG, 7, {2, connection_test::CC_BYTE, 74, 0, 127});
    main->connection_prompt().on_midi_connect(1, 1);
    const auto* knob1 = ControlList::get().find_analog(3);
    const auto* knob4 = ControlList::get().find_analog(7);
    ASSERT_TRUE(pump_until([&] { return main->panel_view()->mark(knob1) == ControlMark::UNKNOWN; }, 120000));
    ASSERT_TRUE(main->panel_view()->conflicted(knob4));

    const auto names = check_every_control();
    ASSERT_EQ(names.size(), 59);
    EXPECT_EQ(names[0], "Knob 1");
    EXPECT_EQ(names[3], "Slider 1");
    EXPECT_EQ(names[58], "Button 24");

    auto& tree = window();
    auto* knob = titled(tree, "Knob 6");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getDescription(), "channel 3, CC 74, range 10 to 90, inverted");
    EXPECT_EQ(value_of(*knob), "sends the same message as another control");
    EXPECT_EQ(value_of(*titled(tree, "Knob 1")), "not read from the controller");
    // A button is told with its LED: Button 7 toggles notes on channel 16.
    EXPECT_TRUE(titled(tree, "Button 7")
                    ->getDescription()
                    .startsWith("channel 16, note 36, on 127, off 0, toggle; LED "))
        << titled(tree, "Button 7")->getDescription();

    // A screen reader's press selects the control, as a click does.
    ASSERT_TRUE(titled(tree, "Button 7")->getActions().invoke(juce::AccessibilityActionType::press));
    EXPECT_EQ(main->panel_view()->selected()->name(), "Button 7");
    EXPECT_TRUE(titled(tree, "Button 7")->getCurrentState().isSelected());

    // Edits made while the controller is away are not on it.
    main->connection_prompt().disconnect();
    main->editor_session().configuration().analog(10)->set_number(99);
    ASSERT_TRUE(pump_until(
        [this]
        { return main->panel_view()->mark(ControlList::get().find_analog(10)) == ControlMark::UNSENT; }));
    // A dialog is modal to assistive technology as it is to the mouse: while
    // the connect prompt shows, nothing beneath it can be read or pressed.
    main->connection_prompt().dialog()->setVisible(true);
    EXPECT_EQ(titled(tree, "ZELTA controls"), nullptr);
    EXPECT_EQ(titled(tree, "Button 7"), nullptr);
    EXPECT_NE(titled(tree, "Connect to a ZELTA"), nullptr);
    main->connection_prompt().dialog()->setVisible(false);
    check_every_control();
    EXPECT_EQ(value_of(*titled(tree, ControlList::get().find_analog(10)->name())),
              "not yet on the controller");

    // The fields are text fields titled by their captions, the choice boxes say
    // their choice, the buttons their action, the monitor its last message. Each
    // editor is a group named after its control; a button's fields and its
    // LED's say whose they are.
    main->panel_view()->select_digital(6);
    auto* button = titled(tree, "Button 7");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(titled(tree, "Button MIDI channel"), nullptr);
    EXPECT_NE(titled(tree, "LED MIDI channel"), nullptr);
    const auto* editor = main->control_panel()->digital_editor()->getAccessibilityHandler();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getRole(), juce::AccessibilityRole::group);
    EXPECT_EQ(editor->getTitle(), "Button 7");
    main->panel_view()->select_analog(5);
    auto* channel = titled(tree, "MIDI channel");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->getRole(), juce::AccessibilityRole::editableText);
    EXPECT_EQ(value_of(*channel), "3");
    auto* invert = titled(tree, "Range invert");
    ASSERT_NE(invert, nullptr);
    EXPECT_EQ(invert->getRole(), juce::AccessibilityRole::comboBox);
    EXPECT_EQ(value_of(*invert), "ON");
    auto* save = titled(tree, "SAVE TO ZELTA");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->getRole(), juce::AccessibilityRole::button);
    auto* monitor = titled(tree, "Monitor");
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(value_of(*monitor), "no message yet");
    main->control_panel()->received("Knob 6", 3, CC, 74, 64);
    EXPECT_EQ(value_of(*monitor), "Knob 6, channel 3, CC 74, value 64");
}

// The selected control is told when it changes and when an edit of it rests;
// the caption is told as it shows; the monitor's messages are not told.
TEST_F(Accessibility, SelectionEditsAndCaptionsAreAnnounced)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(pump_until([this] { return main->editor_session().synchroniser().pass() == SyncPass::NONE; },
                           120000));
    EXPECT_TRUE(said.joinIntoString("\n").contains("Connected!")) << said.joinIntoString("\n");

    // The arrows from Slider 1 to Knob 3, then Knob 6, each told.
    said.clear();
    main->take_focus_from_window();
    for (const int code : {juce::KeyPress::upKey, juce::KeyPress::rightKey})
    {
        main->getPeer()->handleKeyPress(juce::KeyPress(code));
        pump();
    }
    ASSERT_EQ(said.size(), 2) << said.joinIntoString("\n");
    EXPECT_TRUE(said[0].startsWith("Knob 3, channel ")) << said[0];
    EXPECT_EQ(said[1], "Knob 6, channel 3, CC 74, range 10 to 90, inverted");

    // Typing "12" into its channel is told once, when it rests.
    main->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    auto* channel = find<juce::TextEditor>(*main->control_panel(), "MIDI_CHANNEL");
    ASSERT_TRUE(pump_until([channel] { return channel->hasKeyboardFocus(false); }));
    said.clear();
    // However slow the machine, the typing rests only once it is flushed.
    main->narration().set_rest_ms(3600000);
    type(*channel, "12");
    ASSERT_EQ(main->editor_session().configuration().analog(5)->midi_channel(), 12);
    main->narration().flush();
    ASSERT_EQ(said.size(), 1) << said.joinIntoString("\n");
    EXPECT_EQ(said[0], "Knob 6, channel 12, CC 74, range 10 to 90, inverted");
    // Left alone, an edit is told by itself once it has rested.
    main->narration().set_rest_ms(Narrator::EDIT_REST_MS);
    said.clear();
    channel->selectAll();
    type(*channel, "7");
    EXPECT_TRUE(
        pump_until([this] { return said.joinIntoString("|").contains("Knob 6, channel 7, "); }, 60000))
        << said.joinIntoString("|");

    said.clear();
    main->control_panel()->received("Knob 6", 12, CC, 74, 64);
    main->status_caption().show("Saved");
    EXPECT_EQ(said.joinIntoString("|"), "Saved");
}

// A pass's progress is told at most once a second, and its end always.
TEST(Announcer, ProgressIsToldAtMostOnceASecondAndAtItsEnd)
{
    Announcer announcer;
    juce::StringArray said;
    announcer.on_said = [&said](const juce::String& text) { said.add(text); };
    const std::pair<double, const char*> steps[]{{0.0, "1%"},     {400.0, "5%"},   {999.0, "9%"},
                                                 {1000.0, "10%"}, {1500.0, "15%"}, {2100.0, "21%"}};
    for (const auto& [at, text] : steps)
        announcer.say_progress(text, at);
    announcer.say_progress("100%", 2200.0, true);
    EXPECT_EQ(said.joinIntoString(" "), "1% 10% 21% 100%");
    // After an end the next pass is told from its first step.
    announcer.say_progress("2%", 2300.0);
    EXPECT_EQ(said[said.size() - 1], "2%");
}
