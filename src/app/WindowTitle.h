#pragma once

#include "app/FileCommands.h"
#include "session/EditorSession.h"
#include "session/SessionListener.h"

#include <functional>

// The window's title: the open file's name, and "• " before it while the editor
// holds changes that are in no file ("• Untitled" before any file). Before any
// file or change it is the program's name alone.
class WindowTitle : private SessionListener
{
public:
    WindowTitle(EditorSession& session, const FileCommands& files);
    ~WindowTitle() override;

    static juce::String of(const juce::String& file_name, bool unsaved);
    juce::String text() const { return shown; }
    // Works the title out again, and tells on_change when it is another.
    void update();

    std::function<void(const juce::String&)> on_change;

private:
    void on_setting_changed(SettingId) override { update(); }

    EditorSession& session;
    const FileCommands& files;
    juce::String shown;

    JUCE_DECLARE_NON_COPYABLE(WindowTitle)
};
