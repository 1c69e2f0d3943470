#include "app/FileCommands.h"

#include "app/NativeFileDialog.h"
#include "chrome/ModalShield.h"
#include "session/ConfigurationFile.h"
#include "session/SyncTexts.h"

namespace
{
const char* const FILE_PATTERN = "*.zelta";
const char* const EXTENSION = ".zelta";

juce::File documents()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}
} // namespace

juce::File FileCommands::start_file() const
{
    return has_file ? current : documents().getChildFile(juce::String("Untitled") + EXTENSION);
}

juce::File FileCommands::completed(const juce::File& chosen)
{
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension(EXTENSION) : chosen;
}

FileCommands::FileCommands(EditorSession& editor_session, juce::Component& shielded, StatusCaption& status,
                           std::function<void()> on_opened)
    : session(editor_session)
    , window(shielded)
    , caption(status)
    , opened(std::move(on_opened))
    , chooser(std::make_unique<NativeFileDialog>())
{
}

void FileCommands::open()
{
    juce::File file;
    {
        const ModalShield shield(window);
        file = chooser->choose_to_open("Select file to load...",
                                       has_file ? current.getParentDirectory() : documents(), FILE_PATTERN);
    }
    if (file == juce::File())
        return;
    // A send, a comparing read or a save to the controller's memory under way
    // ends here, and says what it did not finish.
    const auto pass = session.synchroniser().pass();
    const bool sending = pass == SyncPass::SEND || pass == SyncPass::COMPARE || pass == SyncPass::CHECK ||
                         session.memory_commit().running();
    // A file too large to be a configuration is refused unread; the caption
    // names the file and the first thing wrong with it.
    const auto problem = ConfigurationFile::open(
        file, file.getFileName(),
        [&](const juce::String& text) { return session.replace_model(text, "open " + file.getFileName()); });
    if (problem.isNotEmpty())
    {
        caption.show_failure(problem);
        return;
    }
    current = file;
    has_file = true;
    session.unsaved().kept_in_file();
    opened();
    if (on_kept)
        on_kept();
    // Opening sends nothing; when the file's settings are not all on the
    // controller, the caption says how to send them.
    const auto pointer = session.link().state() == CONNECTED
                             ? SyncTexts::opened(session.synchroniser().states().count(SettingSync::UNSENT))
                             : juce::String();
    const auto loaded =
        pointer.isNotEmpty() ? pointer : juce::String("The configuration file was loaded successfully");
    // After what the pass it ended did not finish, which stays a failure.
    if (sending)
        caption.show(CaptionText{caption.text() + ". " + loaded, caption.failure()});
    else
        caption.show(loaded);
}

bool FileCommands::save(bool as)
{
    auto file = current;
    if (as || !has_file)
    {
        const ModalShield shield(window);
        const auto chosen = chooser->choose_to_save("Save file as...", start_file(), FILE_PATTERN);
        if (chosen == juce::File())
            return false;
        // A name typed without an extension is given the configuration's, so
        // that Open lists it; the chooser asked only about the name typed.
        file = completed(chosen);
        if (file != chosen && file.exists() && !chooser->confirm_replace(file))
            return false;
    }
    if (const auto problem =
            ConfigurationFile::save(file, file.getFileName(), session.configuration().write());
        problem.isNotEmpty())
    {
        caption.show_failure(problem);
        return false;
    }
    current = file;
    has_file = true;
    session.unsaved().kept_in_file();
    if (on_kept)
        on_kept();
    caption.show("The configuration file was saved successfully");
    return true;
}
