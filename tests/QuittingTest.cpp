#include "ConnectionFixture.h"
#include "ScratchFolder.h"

#include "app/QuitQuestion.h"
#include "app/WindowTitle.h"

#include <deque>

namespace
{
// Saves to the files it is given, one per question; an empty one cancels.
struct SaveDialog : FileDialog
{
    juce::File choose_to_open(const juce::String&, const juce::File&, const juce::String&) override
    {
        return opens;
    }
    juce::File choose_to_save(const juce::String&, const juce::File&, const juce::String&) override
    {
        ++asked;
        if (saves.empty())
            return {};
        auto file = saves.front();
        saves.pop_front();
        return file;
    }
    bool confirm_replace(const juce::File&) override { return true; }

    std::deque<juce::File> saves;
    juce::File opens;
    int asked = 0;
};

// The editor with its title and its quit question, files in a folder of its own;
// quitting is counted instead of ending the program.
class Quitting : public Connection
{
public:
    Quitting()
    {
        auto scripted = std::make_unique<SaveDialog>();
        dialog = scripted.get();
        main->file_commands().set_dialog(std::move(scripted));
        main->quit_program = [this] { ++quits; };
        window = show_window();
    }

    juce::String title() const { return main->window_title().text(); }
    void edit(int knob, int number)
    {
        main->editor_session().configuration().analog(knob)->set_number(number);
    }
    bool asking() const { return main->quit_question().dialog()->isVisible(); }
    juce::StringArray answers()
    {
        juce::StringArray texts;
        auto* box = main->quit_question().question();
        for (int i = 0; i < box->answers(); ++i)
            texts.add(box->answer_button(i).getButtonText());
        return texts;
    }
    void answer(const juce::String& text)
    {
        auto* box = main->quit_question().question();
        for (int i = 0; i < box->answers(); ++i)
            if (box->answer_button(i).getButtonText() == text)
            {
                box->answer_button(i).triggerClick();
                pump_until([] { return false; }, 50);
                return;
            }
        ADD_FAILURE() << "no answer " << text;
    }

    ScratchFolder scratch;
    SaveDialog* dialog = nullptr;
    std::unique_ptr<Host> window;
    int quits = 0;
};

const juce::String PROGRAM = "ZELTA Editor";
const juce::String UNTITLED =
    juce::String(juce::CharPointer_UTF8("\xe2\x80\xa2 Untitled \xe2\x80\x94 ")) + PROGRAM;

juce::String titled(const juce::String& name, bool unsaved)
{
    return (unsaved ? juce::String(juce::CharPointer_UTF8("\xe2\x80\xa2 ")) : juce::String()) + name +
           juce::String(juce::CharPointer_UTF8(" \xe2\x80\x94 ")) + PROGRAM;
}
} // namespace

// The title follows the changes that are in no file: not the controller's
// values, not a change undone, not a value put back as the file has it; and a
// value of the user's that the first connection replaced is still the user's
// work, one undo away.
TEST_F(Quitting, TheTitleNamesTheFileAndMarksChangesInNoFile)
{
    EXPECT_EQ(title(), PROGRAM);
    edit(2, 50);
    EXPECT_EQ(title(), UNTITLED);
    main->editor_session().history().undo();
    EXPECT_EQ(title(), PROGRAM);

    edit(2, 50);
    ASSERT_TRUE(connect());
    EXPECT_EQ(title(), UNTITLED) << "the edit replaced by the connection is still only in the undo";
    main->editor_session().history().undo();
    EXPECT_EQ(title(), UNTITLED) << "the edit is back";

    const auto file = scratch.file("live-set.zelta");
    dialog->saves.push_back(file);
    ASSERT_TRUE(main->file_commands().save(false));
    EXPECT_EQ(title(), titled("live-set.zelta", false));

    const auto saved = main->editor_session().configuration().analog(2)->number();
    edit(2, saved + 1);
    EXPECT_EQ(title(), titled("live-set.zelta", true));
    edit(2, saved);
    EXPECT_EQ(title(), titled("live-set.zelta", false)) << "the value is the file's again";

    // The controller's own values are on the controller: Restore Device's read
    // marks nothing.
    controller->set_current(Kind::ANALOG, 9, {3, CC_BYTE | FLAG, 12, 0, 127});
    main->editor_session().reload();
    ASSERT_TRUE(pump_until([this] { return synced(); }));
    EXPECT_EQ(title(), titled("live-set.zelta", false));

    // Opened, another file names the title.
    const auto other = scratch.file("other.zelta");
    ASSERT_TRUE(other.replaceWithText(main->editor_session().configuration().write()));
    dialog->opens = other;
    main->file_commands().open();
    EXPECT_EQ(title(), titled("other.zelta", false));
}

// Quitting asks once, and only when something would be lost; each answer does
// what it says, and the program ends only when what was asked for is done.
TEST_F(Quitting, AsksOnlyWhenSomethingWouldBeLost)
{
    main->request_quit();
    EXPECT_EQ(quits, 1) << "nothing to lose: no question";
    EXPECT_FALSE(asking());

    edit(4, 60);
    main->request_quit();
    ASSERT_TRUE(asking());
    EXPECT_EQ(main->quit_question().question()->question(), "Save the changes to a file?");
    EXPECT_EQ(answers(), juce::StringArray({"Save", "Don't Save", "Cancel"}));

    answer("Cancel");
    EXPECT_FALSE(asking());
    EXPECT_EQ(quits, 1);

    // Save with its chooser cancelled stays.
    main->request_quit();
    answer("Save");
    EXPECT_EQ(dialog->asked, 1);
    EXPECT_EQ(quits, 1);

    // Saved, the program ends.
    const auto file = scratch.file("live-set.zelta");
    dialog->saves.push_back(file);
    main->request_quit();
    answer("Save");
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(file.loadFileAsString(), main->editor_session().configuration().write());

    // A file named: the question names it; Don't Save ends the program.
    edit(4, 61);
    main->request_quit();
    EXPECT_EQ(main->quit_question().question()->question(), "Save the changes to live-set.zelta?");
    answer("Don't Save");
    EXPECT_EQ(quits, 3);
    EXPECT_NE(file.loadFileAsString(), main->editor_session().configuration().write());
}

// Connected, an edit goes to the controller but not into its memory: the
// question offers Save to Device, which ends the program once the memory is
// proven to hold it. A controller whose memory holds its settings asks nothing.
TEST_F(Quitting, OffersSaveToDeviceWhileTheControllerHoldsMoreThanItsMemory)
{
    // What the controller's memory holds when the program ends.
    int stored_at_quit = -1;
    main->quit_program = [&]
    {
        ++quits;
        stored_at_quit = controller->stored(Kind::ANALOG, 5).number;
    };
    ASSERT_TRUE(connect());
    main->request_quit();
    EXPECT_EQ(quits, 1) << "just connected: the controller's settings are its memory's";

    edit(5, 33);
    ASSERT_TRUE(pump_until([this] { return controller->current(Kind::ANALOG, 5).number == 33; }));
    main->request_quit();
    ASSERT_TRUE(asking());
    EXPECT_EQ(answers(), juce::StringArray({"Save", "Save to Device", "Don't Save", "Cancel"}));

    // The file saved, the memory is still behind.
    dialog->saves.push_back(scratch.file("kept.zelta"));
    answer("Save");
    EXPECT_EQ(quits, 2);
    main->request_quit();
    ASSERT_TRUE(asking());
    EXPECT_EQ(main->quit_question().question()->question(), "Save your ZELTA's settings to its memory?");
    EXPECT_EQ(answers(), juce::StringArray({"Save to Device", "Don't Save", "Cancel"}));

    answer("Save to Device");
    ASSERT_TRUE(pump_until([this] { return quits == 3; }, 30000));
    EXPECT_EQ(stored_at_quit, 33);
    main->request_quit();
    EXPECT_EQ(quits, 4) << "the memory holds everything";
}

// Whatever is lost, the question says it in a line or two.
TEST(QuitWording, SaysWhatWouldBeLost)
{
    using A = QuitQuestion::Answer;
    struct Case
    {
        juce::String file;
        int in_no_file;
        bool ahead;
        juce::String question;
        std::vector<A> answers;
    };
    const Case cases[] = {
        {"", 0, false, "", {}},
        {"live.zelta", 0, false, "", {}},
        {"", 3, false, "Save the changes to a file?", {A::SAVE, A::DONT_SAVE, A::CANCEL}},
        {"live.zelta",
         1,
         true,
         "Save the changes to live.zelta?",
         {A::SAVE, A::SAVE_TO_DEVICE, A::DONT_SAVE, A::CANCEL}},
        {"live.zelta",
         0,
         true,
         "Save your ZELTA's settings to its memory?",
         {A::SAVE_TO_DEVICE, A::DONT_SAVE, A::CANCEL}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.question);
        const auto w = QuitQuestion::wording(c.file, c.in_no_file, c.ahead);
        EXPECT_EQ(w.question, c.question);
        EXPECT_EQ(w.answers, c.answers);
        EXPECT_EQ(w.details.size(), (c.in_no_file > 0 ? 1 : 0) + (c.ahead ? 1 : 0));
    }
    EXPECT_EQ(QuitQuestion::wording("", 1, false).details[0], "1 setting holds a change that is in no file.");
}
