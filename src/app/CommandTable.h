#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The editor's commands as one table: for each, how the menus and the key
// presses show it, where it sits in the menus, what performing it does and when
// it is active. The first command target answers the command manager from it,
// and the menu bar is built from it.
class CommandTable
{
public:
    struct Row
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        const char* category;
        int key; // 0: no default key press
        int modifiers;
        // The menu it is an item of, with a separator before it or not, and the
        // item's own text when it is not the name.
        const char* menu;
        bool separated;
        const char* menu_text;
        std::function<void()> perform{};
        // Empty: always active; never ticked; nothing added to the name.
        std::function<bool()> active{};
        std::function<bool()> ticked{};
        // Words after the name ("Undo Knob 6 channel").
        std::function<juce::String()> detail{};
    };

    // The rows in the order the commands are registered; the menus in the order
    // of the menu bar.
    CommandTable(std::vector<Row> rows, juce::StringArray menus);

    void all(juce::Array<juce::CommandID>& ids) const;
    void describe(juce::CommandID id, juce::ApplicationCommandInfo& info) const;
    // False for a command not in the table.
    bool perform(juce::CommandID id) const;

    const juce::StringArray& menu_names() const { return menus; }
    // The items of the menu at that index, as command items of the manager.
    juce::PopupMenu menu(int index, juce::ApplicationCommandManager* manager) const;

private:
    const Row* find(juce::CommandID id) const;

    std::vector<Row> rows;
    juce::StringArray menus;
};
