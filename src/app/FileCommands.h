#pragma once

#include "app/FileDialog.h"
#include "app/StatusCaption.h"
#include "session/EditorSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The File menu's commands: opening a configuration file into the model and
// saving the model to one, remembering the file last opened or saved. Nothing
// else in the window takes input while a chooser is open.
class FileCommands
{
public:
    // opened: the model now holds an opened configuration (the views show it).
    FileCommands(EditorSession& session, juce::Component& window, StatusCaption& caption,
                 std::function<void()> opened);

    // Lets the user choose a configuration file and reads it into the model, as
    // one step; a send under way ends. Nothing is sent to the controller.
    void open();
    // Writes the model to the remembered file, or (with as, or when none is
    // remembered) to a file the user chooses, which is then remembered: the
    // chooser starts at the remembered file, else at "Untitled.zelta" in the
    // documents folder, and a name without an extension gets ".zelta". A failed
    // write leaves the file as it was and says so in the caption. True when the
    // file was written.
    bool save(bool as);

    void set_dialog(std::unique_ptr<FileDialog> dialog) { chooser = std::move(dialog); }
    const juce::File* remembered() const { return has_file ? &current : nullptr; }
    // The remembered file's name, or nothing.
    juce::String name() const { return has_file ? current.getFileName() : juce::String(); }

    // Told when the model was saved to or opened from a file.
    std::function<void()> on_kept;

private:
    juce::File start_file() const;
    static juce::File completed(const juce::File& chosen);

    EditorSession& session;
    juce::Component& window;
    StatusCaption& caption;
    std::function<void()> opened;
    std::unique_ptr<FileDialog> chooser;
    juce::File current;
    bool has_file = false;

    JUCE_DECLARE_NON_COPYABLE(FileCommands)
};
