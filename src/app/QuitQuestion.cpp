#include "app/QuitQuestion.h"

#include <algorithm>

QuitQuestion::QuitQuestion(EditorSession& editor_session, FileCommands& file_commands,
                           DeviceCommands& device_commands)
    : session(editor_session)
    , files(file_commands)
    , device(device_commands)
    , box(std::make_unique<ConfirmComponent>(juce::StringArray{}, 3))
    , frame(std::make_unique<HeadedContainer>("QUIT", box.get(), false, true))
    , veil(std::make_unique<DialogComponent>(frame.get()))
{
    box->on_choice = [this](int index)
    {
        if (juce::isPositiveAndBelow(index, (int)offered.size()))
            answered(offered[(size_t)index]);
    };
    session.add_listener(this);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

QuitQuestion::~QuitQuestion()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    session.remove_listener(this);
}

void QuitQuestion::globalFocusChanged(juce::Component* focused)
{
    if (focused != nullptr && veil->isShowing() && !veil->isParentOf(focused))
        box->focus_first();
}

juce::String QuitQuestion::text_of(Answer answer)
{
    switch (answer)
    {
        case Answer::SAVE:
            return "Save";
        case Answer::SAVE_TO_DEVICE:
            return "Save to Device";
        case Answer::DONT_SAVE:
            return "Don't Save";
        case Answer::CANCEL:
        default:
            return "Cancel";
    }
}

QuitQuestion::Wording QuitQuestion::wording(const juce::String& file_name, int settings_in_no_file,
                                            bool controller_ahead)
{
    Wording w;
    if (settings_in_no_file == 0 && !controller_ahead)
        return w;
    if (settings_in_no_file > 0)
    {
        w.question = file_name.isNotEmpty() ? "Save the changes to " + file_name + "?"
                                            : juce::String("Save the changes to a file?");
        w.details.add(settings_in_no_file == 1 ? juce::String("1 setting holds a change that is in no file.")
                                               : juce::String(settings_in_no_file) +
                                                     " settings hold changes that are in no file.");
        w.answers.push_back(Answer::SAVE);
    }
    if (controller_ahead)
    {
        if (w.question.isEmpty())
        {
            w.question = "Save your ZELTA's settings to its memory?";
            w.details.add("Your ZELTA holds settings that are not in its memory: it loses them when it is "
                          "switched off.");
        }
        else
            w.details.add("Your ZELTA also holds settings that are not in its memory: Save to Device keeps "
                          "them there.");
        w.answers.push_back(Answer::SAVE_TO_DEVICE);
    }
    w.answers.push_back(Answer::DONT_SAVE);
    w.answers.push_back(Answer::CANCEL);
    return w;
}

void QuitQuestion::request(std::function<void()> then_quit)
{
    quit = std::move(then_quit);
    quit_when_stored = false;
    if (!ask() && quit)
        quit();
}

bool QuitQuestion::ask()
{
    const bool connected = session.link().state() == CONNECTED;
    const auto w = wording(files.name(), session.unsaved().settings_in_no_file(),
                           connected && session.unsaved().controller_ahead_of_memory());
    offered = w.answers;
    if (w.answers.empty())
    {
        veil->setVisible(false);
        return false;
    }
    juce::StringArray texts;
    for (const auto answer : offered)
        texts.add(text_of(answer));
    box->set_answers(texts);
    box->ask(w.question, w.details);
    veil->setVisible(true);
    veil->toFront(false);
    // The window comes forward with the question, which takes the keys at once
    // (quitting may come from the system, while the window has not the focus:
    // it takes the keys once the window has it again).
    if (auto* window = veil->getTopLevelComponent(); window != nullptr && window->isOnDesktop())
        window->toFront(true);
    box->focus_first();
    return true;
}

void QuitQuestion::answered(Answer answer)
{
    veil->setVisible(false);
    switch (answer)
    {
        case Answer::SAVE:
            if (files.save(false) && quit)
                quit();
            return;
        case Answer::SAVE_TO_DEVICE:
            quit_when_stored = true;
            device.save_all();
            return;
        case Answer::DONT_SAVE:
            if (quit)
                quit();
            return;
        case Answer::CANCEL:
        default:
            return;
    }
}

void QuitQuestion::on_committed(const CommitResult& result)
{
    if (!quit_when_stored)
        return;
    quit_when_stored = false;
    // Otherwise the caption tells what the memory did not prove, and the
    // program stays.
    if (result.outcome == CommitResult::Outcome::STORED && quit)
        quit();
}

void QuitQuestion::on_link_state(MIDIState state)
{
    // The controller went: there is no memory to save to any more, and the
    // question asks only what is left (or goes, the program staying).
    if (state != DISCONNECTED)
        return;
    quit_when_stored = false;
    if (veil->isVisible() &&
        std::find(offered.begin(), offered.end(), Answer::SAVE_TO_DEVICE) != offered.end())
        ask();
}
