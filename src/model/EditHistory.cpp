#include "model/EditHistory.h"

#include <algorithm>

namespace
{
// Parts typed digit by digit (a name letter by letter): their changes in a row
// are one step.
bool typed(SettingPart part)
{
    return part == SettingPart::NAME || part == SettingPart::CHANNEL || part == SettingPart::NUMBER ||
           part == SettingPart::RANGE || part == SettingPart::ON_VALUE || part == SettingPart::OFF_VALUE;
}
} // namespace

// One record's values before and after a change.
class EditHistory::Step : public juce::UndoableAction
{
public:
    Step(EditHistory& owner_history, SettingId setting, SettingValues old_values, SettingValues new_values)
        : history(owner_history), id(setting), before(std::move(old_values)), after(std::move(new_values))
    {
    }

    bool perform() override
    {
        history.write(id, after);
        return true;
    }

    bool undo() override
    {
        history.write(id, before);
        return true;
    }

    // Changes of one record in a row within a step are one change, so that an
    // undo writes the record once, not through every value typed on the way.
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction* next) override
    {
        const auto* step = dynamic_cast<const Step*>(next);
        if (step == nullptr || step->id != id)
            return nullptr;
        return new Step(history, id, before, step->after);
    }

private:
    EditHistory& history;
    SettingId id;
    SettingValues before;
    SettingValues after;
};

EditHistory::EditHistory(Model& model_to_follow, Namer step_namer)
    : model(model_to_follow), namer(std::move(step_namer))
{
    clear();
}

EditHistory::~EditHistory() = default;

void EditHistory::clear()
{
    manager.clearUndoHistory();
    takeover.reset();
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        known[(size_t)slot] = SettingValues::of(model, SettingId::from_slot(slot));
    last.reset();
}

void EditHistory::on_change(SettingId id, bool users, bool replaces_users)
{
    if (writing || !id.valid())
        return;
    const auto before = known[(size_t)id.slot()];
    const auto after = SettingValues::of(model, id);
    if (before == after)
        return;
    known[(size_t)id.slot()] = after;
    if (!users && takeover && takeover->reading)
    {
        if (!takeover->cleared)
        {
            manager.clearUndoHistory();
            last.reset();
            takeover->cleared = true;
        }
        if (replaces_users)
        {
            auto& changes = takeover->changes;
            const auto found = std::find_if(changes.begin(), changes.end(),
                                            [id](const Takeover::Change& c) { return c.id == id; });
            if (found == changes.end())
                changes.push_back({id, before, after});
            else
                found->after = after;
        }
        return;
    }
    if (!users)
    {
        // Every other record is still as last seen: only the steps go.
        manager.clearUndoHistory();
        takeover.reset();
        last.reset();
        return;
    }
    users_step();
    if (grouping)
    {
        if (!group_open)
            manager.beginNewTransaction(group_name);
        group_open = true;
        add(id, before, after);
        return;
    }
    const auto parts = before.parts_changed(after, id.kind);
    const auto part = parts.size() == 1 ? parts.front() : SettingPart::SEVERAL;
    const bool joins = last.has_value() && last->first == id && last->second == part && typed(part) &&
                       manager.canUndo() && !manager.canRedo();
    if (!joins)
        manager.beginNewTransaction(namer(id, part));
    add(id, before, after);
    last = std::make_pair(id, part);
}

void EditHistory::begin_takeover(const juce::String& name)
{
    if (takeover && !takeover->undone)
    {
        takeover->reading = true;
        return;
    }
    takeover = Takeover{};
    takeover->name = name;
}

void EditHistory::end_takeover()
{
    if (takeover)
        takeover->reading = false;
    last.reset();
}

void EditHistory::users_step()
{
    // Undone, it was in the future, which a new step of the user's replaces.
    if (takeover_undone())
        takeover.reset();
}

void EditHistory::break_step()
{
    last.reset();
}

void EditHistory::begin_step(const juce::String& name)
{
    grouping = true;
    group_open = false;
    group_name = name;
    last.reset();
}

void EditHistory::end_step()
{
    grouping = false;
    group_open = false;
}

void EditHistory::replaced(const juce::String& name)
{
    users_step();
    bool open = false;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
    {
        const auto id = SettingId::from_slot(slot);
        const auto before = known[(size_t)slot];
        const auto after = SettingValues::of(model, id);
        if (before == after)
            continue;
        if (!open)
            manager.beginNewTransaction(name);
        open = true;
        known[(size_t)slot] = after;
        add(id, before, after);
    }
    last.reset();
}

bool EditHistory::undo()
{
    last.reset();
    if (manager.canUndo())
        return manager.undo();
    if (!takeover_undoable())
        return false;
    for (auto change = takeover->changes.rbegin(); change != takeover->changes.rend(); ++change)
        write(change->id, change->before);
    takeover->undone = true;
    return true;
}

bool EditHistory::redo()
{
    last.reset();
    if (!takeover_undone())
        return manager.redo();
    for (const auto& change : takeover->changes)
        write(change.id, change.after);
    takeover->undone = false;
    return true;
}

void EditHistory::add(SettingId id, const SettingValues& before, const SettingValues& after)
{
    manager.perform(new Step(*this, id, before, after));
}

void EditHistory::write(SettingId id, const SettingValues& values)
{
    // The record already holds them when a step is first recorded.
    known[(size_t)id.slot()] = values;
    if (SettingValues::of(model, id) == values)
        return;
    const juce::ScopedValueSetter<bool> quiet(writing, true);
    values.apply(model, id, true);
}
