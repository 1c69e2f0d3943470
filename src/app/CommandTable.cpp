/*
 * Answers a command manager and builds menus from one vector of rows. Describing and performing
 * look a row up by its id, while listing ids and filling a menu walk the rows in table order. The
 * callbacks in a row run anew at each request, so ticks, activity and detail words follow the
 * program's present state.
 */
#include "app/CommandTable.h"

CommandTable::CommandTable(std::vector<Row> command_rows, juce::StringArray menu_names)
    : rows(std::move(command_rows)), menus(std::move(menu_names))
{
}

const CommandTable::Row* CommandTable::find(juce::CommandID id) const
{
    for (const auto& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

void CommandTable::all(juce::Array<juce::CommandID>& ids) const
{
    for (const auto& row : rows)
        ids.add(row.id);
}

void CommandTable::describe(juce::CommandID id, juce::ApplicationCommandInfo& info) const
{
    const auto* row = find(id);
    if (row == nullptr)
        return;
    info.setInfo(row->name, row->description, row->category, 0);
    info.setTicked(row->ticked && row->ticked());
    if (row->key != 0)
        info.addDefaultKeypress(row->key, juce::ModifierKeys(row->modifiers));
    if (row->active)
        info.setActive(row->active());
    if (row->detail)
    {
        const auto words = row->detail();
        if (words.isNotEmpty())
            info.shortName << " " << words;
    }
}

bool CommandTable::perform(juce::CommandID id) const
{
    const auto* row = find(id);
    if (row == nullptr)
        return false;
    // Unlike the optional callbacks, this one is called without a test for empty, so a row has to
    // supply it.
    row->perform();
    return true;
}

juce::PopupMenu CommandTable::menu(int index, juce::ApplicationCommandManager* manager) const
{
    juce::PopupMenu items;
    if (!juce::isPositiveAndBelow(index, menus.size()))
        return items;
    for (const auto& row : rows)
    {
        if (menus[index] != row.menu)
            continue;
        if (row.separated)
            items.addSeparator();
        // Without a text of its own the item takes the manager's current short name, detail words
        // included.
        items.addCommandItem(manager, row.id,
                             row.menu_text != nullptr ? juce::String(row.menu_text) : juce::String());
    }
    return items;
}
