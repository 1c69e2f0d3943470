#include "model/EditHistory.h"

#include <algorithm>
#include <utility>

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

    // Runs once when the step is recorded, and again on each redo.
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
        // Null tells the manager to keep the two actions separate.
        if (step == nullptr || step->id != id)
            return nullptr;
        // A change from 1 to 12 followed by one from 12 to 127 becomes a single change from 1 to
        // 127.
        return new Step(history, id, before, step->after);
    }

private:
    EditHistory& history;
    SettingId id;
    SettingValues before;
    SettingValues after;
};

// The step of the controller's values the user asked for. Performed first with
// nothing to write (the values come later, over a read); undone, it writes back
// what the editor held; redone, it writes the controller's values again, or,
// cut short by its undo, gives the command again.
class EditHistory::TakenStep : public juce::UndoableAction
{
public:
    TakenStep(EditHistory& owner_history, std::shared_ptr<Taken> taken)
        : history(owner_history), state(std::move(taken))
    {
    }

    bool perform() override
    {
        if (!performed)
        {
            performed = true;
            return true;
        }
        if (state->cut && history.taken_again(state))
            return true;
        for (const auto& change : state->changes)
            history.write(change.id, change.after);
        return true;
    }

    bool undo() override
    {
        history.taken_undone(*state);
        return true;
    }

private:
    EditHistory& history;
    std::shared_ptr<Taken> state;
    bool performed = false;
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
    reading_taken.reset();
    taken_on_top = false;
    hollow_future = false;
    for (int slot = 0; slot < SettingId::COUNT; ++slot)
        known[(size_t)slot] = SettingValues::of(model, SettingId::from_slot(slot));
    last.reset();
}

void EditHistory::on_change(SettingId id, bool users, bool replaces_users, bool asked_for)
{
    if (writing || !id.valid())
        return;
    const auto before = known[(size_t)id.slot()];
    const auto after = SettingValues::of(model, id);
    if (before == after)
        return;
    known[(size_t)id.slot()] = after;
    if (!users && reading_taken)
    {
        if (asked_for)
        {
            // After a step of the user's made during the read, the read goes
            // on in a step of its own above it, so that each undo leads back to
            // what the editor held.
            if (!taken_on_top)
            {
                reading_taken->reading = false;
                start_part(next_part(*reading_taken));
            }
            note(reading_taken->changes, id, before, after);
            if (std::find(taken_ids.begin(), taken_ids.end(), id) == taken_ids.end())
                taken_ids.push_back(id);
            return;
        }
        // Its read ended without a word (another command took over): the
        // controller's changes from now on are no part of it.
        end_taken();
    }
    if (!users && takeover && takeover->reading)
    {
        if (!takeover->cleared)
        {
            manager.clearUndoHistory();
            hollow_future = false;
            last.reset();
            takeover->cleared = true;
        }
        if (replaces_users)
            note(takeover->changes, id, before, after);
        return;
    }
    if (!users)
    {
        // Every other record is still as last seen: only the steps go.
        manager.clearUndoHistory();
        takeover.reset();
        taken_on_top = false;
        hollow_future = false;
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

void EditHistory::note(std::vector<Change>& changes, SettingId id, const SettingValues& before,
                       const SettingValues& after)
{
    const auto found =
        std::find_if(changes.begin(), changes.end(), [id](const Change& c) { return c.id == id; });
    if (found == changes.end())
        changes.push_back({id, before, after});
    else
        found->after = after;
}

void EditHistory::begin_taken(const juce::String& name, std::function<void()> cut,
                              std::function<bool()> again)
{
    // One read at a time: one under way ends here, with what it replaced.
    end_taken();
    users_step();
    // The connection's read, if it ran, ended with this command.
    if (takeover)
        takeover->reading = false;
    auto state = std::make_shared<Taken>();
    state->name = name;
    state->cut_read = std::move(cut);
    state->again = std::move(again);
    taken_ids.clear();
    start_part(std::move(state));
}

std::shared_ptr<EditHistory::Taken> EditHistory::next_part(const Taken& part)
{
    auto next = std::make_shared<Taken>();
    next->name = part.name;
    next->cut_read = part.cut_read;
    next->again = part.again;
    return next;
}

void EditHistory::start_part(std::shared_ptr<Taken> part)
{
    taken_put_aside = manager.canRedo();
    hollow_aside = hollow_future;
    manager.beginNewTransaction(part->name);
    manager.perform(new TakenStep(*this, part));
    hollow_future = false;
    reading_taken = std::move(part);
    taken_on_top = true;
    last.reset();
}

void EditHistory::drop_top_part()
{
    // The undo manager keeps only the last steps to redo put aside, which are
    // this step's only when it put some aside; else the step goes to where
    // nothing is redone.
    if (taken_put_aside)
    {
        manager.undoCurrentTransactionOnly();
        hollow_future = hollow_aside;
    }
    else
    {
        manager.undo();
        hollow_future = true;
    }
    taken_on_top = false;
}

std::vector<SettingId> EditHistory::end_taken()
{
    if (!reading_taken)
        return {};
    const auto part = std::move(reading_taken);
    reading_taken.reset();
    part->reading = false;
    last.reset();
    // Nothing replaced, nothing to undo: the step goes, and a redo it put aside
    // comes back (the model is as it was then).
    if (part->changes.empty() && taken_on_top)
        drop_top_part();
    taken_on_top = false;
    return std::exchange(taken_ids, {});
}

void EditHistory::taken_undone(Taken& state)
{
    const bool was_reading = state.reading;
    if (was_reading)
    {
        state.reading = false;
        state.cut = true;
        reading_taken.reset();
    }
    for (auto change = state.changes.rbegin(); change != state.changes.rend(); ++change)
        write(change->id, change->before);
    if (was_reading && state.cut_read)
        state.cut_read();
}

bool EditHistory::taken_again(const std::shared_ptr<Taken>& state)
{
    if (!state->again || !state->again())
        return false;
    // The model holds what the editor held before the first command: the read
    // begins again from there.
    state->cut = false;
    state->changes.clear();
    state->reading = true;
    reading_taken = state;
    taken_ids.clear();
    // Done again with nothing to redo after it, the step goes if the read
    // replaces nothing, as a step just performed does.
    taken_on_top = manager.getRedoDescriptions().size() == 1 && !hollow_future;
    taken_put_aside = false;
    hollow_aside = false;
    return true;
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
    // A step of the read under way that has replaced nothing yet goes: the
    // read goes on above the user's step.
    if (reading_taken && taken_on_top && reading_taken->changes.empty())
    {
        auto rest = next_part(*reading_taken);
        reading_taken->reading = false;
        drop_top_part();
        reading_taken = std::move(rest);
    }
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
    // The configuration is the user's latest: what the controller reports from
    // now on replaces none of it as the user asked.
    end_taken();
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
    taken_on_top = false;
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
    // A step done again with its command lies on top (taken_again).
    taken_on_top = false;
    if (!takeover_undone())
        return !only_hollow_future() && manager.redo();
    for (const auto& change : takeover->changes)
        write(change.id, change.after);
    takeover->undone = false;
    return true;
}

void EditHistory::add(SettingId id, const SettingValues& before, const SettingValues& after)
{
    taken_on_top = false;
    hollow_future = false;
    manager.perform(new Step(*this, id, before, after));
}

void EditHistory::write(SettingId id, const SettingValues& values)
{
    // The record already holds them when a step is first recorded.
    known[(size_t)id.slot()] = values;
    if (SettingValues::of(model, id) == values)
        return;
    // Puts the flag back when the scope ends, so later edits are recorded again.
    const juce::ScopedValueSetter<bool> quiet(writing, true);
    values.apply(model, id, true);
}
