#pragma once

#include "app/DeviceCommands.h"
#include "app/FileCommands.h"
#include "chrome/ConfirmComponent.h"
#include "chrome/DialogComponent.h"
#include "chrome/HeadedContainer.h"
#include "session/EditorSession.h"
#include "session/SessionListener.h"

#include <functional>
#include <memory>

// Before the program ends: when quitting would lose something, asks once
// whether to keep it. Changes in no file can be saved ("Save", Return); the
// settings the controller holds beyond its memory can be saved to its memory
// ("Save to Device"), when connected. "Don't Save" quits all the same, "Cancel"
// (Escape) stays. The program ends once what was asked for is done; a save that
// fails or is cancelled, and a Save to Device that does not prove the memory,
// leave it running, the caption saying why.
class QuitQuestion : private SessionListener, private juce::FocusChangeListener
{
public:
    QuitQuestion(EditorSession& session, FileCommands& files, DeviceCommands& device);
    ~QuitQuestion() override;

    // quit ends the program; it runs at once when there is nothing to lose.
    void request(std::function<void()> quit);

    // The answers as the question offers them.
    enum class Answer
    {
        SAVE,
        SAVE_TO_DEVICE,
        DONT_SAVE,
        CANCEL
    };
    // What the question says and offers for what would be lost: file_name is
    // empty before any file.
    struct Wording
    {
        juce::String question;
        juce::StringArray details;
        std::vector<Answer> answers;
    };
    static Wording wording(const juce::String& file_name, int settings_in_no_file, bool controller_ahead);
    static juce::String text_of(Answer answer);

    ConfirmComponent* question() { return box.get(); }
    DialogComponent* dialog() { return veil.get(); }

private:
    // Shows the question for what would be lost now; false (and hidden) when
    // nothing would be.
    bool ask();
    void answered(Answer answer);
    void on_committed(const CommitResult& result) override;
    // While the question shows, the keys stay with it: a focus that comes back
    // to the window elsewhere (the window had lost it when the question came)
    // goes to its first answer.
    void globalFocusChanged(juce::Component* focused) override;
    void on_link_state(MIDIState state) override;

    EditorSession& session;
    FileCommands& files;
    DeviceCommands& device;
    std::unique_ptr<ConfirmComponent> box;
    std::unique_ptr<HeadedContainer> frame;
    std::unique_ptr<DialogComponent> veil;
    std::vector<Answer> offered;
    std::function<void()> quit;
    // Save to Device was chosen: the program ends when the memory is proven.
    bool quit_when_stored = false;

    JUCE_DECLARE_NON_COPYABLE(QuitQuestion)
};
