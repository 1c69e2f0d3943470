#include "app/WindowTitle.h"

namespace
{
const char* const PROGRAM = "ZELTA Editor";
}

WindowTitle::WindowTitle(EditorSession& editor_session, const FileCommands& file_commands)
    : session(editor_session), files(file_commands), shown(PROGRAM)
{
    session.add_listener(this);
}

WindowTitle::~WindowTitle()
{
    session.remove_listener(this);
}

juce::String WindowTitle::of(const juce::String& file_name, bool unsaved)
{
    if (file_name.isEmpty() && !unsaved)
        return PROGRAM;
    const auto name = file_name.isNotEmpty() ? file_name : juce::String("Untitled");
    return (unsaved ? juce::String(juce::CharPointer_UTF8("\xe2\x80\xa2 ")) : juce::String()) + name +
           juce::String(juce::CharPointer_UTF8(" \xe2\x80\x94 ")) + PROGRAM;
}

void WindowTitle::update()
{
    const auto now = of(files.name(), session.unsaved().in_no_file());
    if (now == shown)
        return;
    shown = now;
    if (on_change)
        on_change(shown);
}
