#pragma once

#include "model/SettingValues.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The user's edits of the model as steps to undo and redo, on the framework's
// undo manager. It keeps a copy of every record as last seen and is told of every
// change report; a change of the user's becomes a step, or joins the step before
// when it changes the same typed part of the same setting (the digits of one
// field, both ends of a range) with nothing in between. A change that is not the
// user's (the controller's settings) forgets every step, so that an undo never
// writes back what the controller has since replaced, unless the user asked for
// the controller's values: then what they replace is one step like any other.
//
// Undo and redo write the records through the model, so the change reports go
// wherever the user's own edits go.
class EditHistory
{
public:
    // Names a step of one part of one setting ("Knob 6 channel").
    using Namer = std::function<juce::String(SettingId, SettingPart)>;

    EditHistory(Model& model, Namer namer);
    ~EditHistory();

    // Forgets every step and takes the model as it is now as the start.
    void clear();
    // A record reported a change; users: the user made it. A change of the
    // controller's that replaces_users (a value the user brought in, replaced by
    // a first connection) joins the step begin_takeover opened; one asked_for
    // (the read the user asked for with begin_taken) joins that step.
    void on_change(SettingId id, bool users, bool replaces_users = false, bool asked_for = false);
    // A connection whose settings win over the model's begins: the first of its
    // changes forgets every step, as any change of the controller's does, and
    // those that replace values of the user's form one step with this name; the
    // others pass without a step, so an undo brings back exactly the user's values.
    // That step lies under every step of the user's made while it reads (an edit
    // during the read is undone first, then the connection), and is undone only
    // once the reading stops. A takeover cut short goes on with the next one,
    // in the same step, unless that step was undone.
    void begin_takeover(const juce::String& name);
    // That connection's reading ended (or the link went down).
    void end_takeover();
    // The user asked for the controller's values (Load from ZELTA, Restore to
    // Factory): one step with this name, above the steps before, there from now
    // on, and holding for each value the controller's read replaces what the
    // editor held before. An undo while the read runs ends it: cut is called,
    // after the values replaced so far are written back, to end the read and
    // give the controller back what the editor holds of the rest. A redo of the
    // step so cut short calls again, which gives the command once more and
    // reads again (false when it cannot: the values replaced before are written).
    // A step of the user's made during the read lies above what the read
    // replaced before it, and what it replaces after is a step of the same name
    // above the user's.
    void begin_taken(const juce::String& name, std::function<void()> cut, std::function<bool()> again);
    // That read ended: the settings its steps hold. None when it replaced
    // nothing: then there is no step.
    std::vector<SettingId> end_taken();
    // The next change starts a step of its own (the user left the field or
    // turned to another control).
    void break_step();
    // Every change until end_step is one step with this name (a paste, a bulk edit).
    void begin_step(const juce::String& name);
    void end_step();
    // The model was replaced without change reports (a file was opened): one step
    // of every record that differs from before, names included.
    void replaced(const juce::String& name);

    bool undo();
    bool redo();
    bool can_undo() const { return manager.canUndo() || takeover_undoable(); }
    bool can_redo() const { return takeover_undone() || (manager.canRedo() && !only_hollow_future()); }
    // The name of the step an undo or redo would take back or do again.
    juce::String undo_name() const
    {
        return manager.canUndo() || !takeover_undoable() ? manager.getUndoDescription() : takeover->name;
    }
    juce::String redo_name() const
    {
        return takeover_undone() ? takeover->name : manager.getRedoDescription();
    }

private:
    class Step;
    class TakenStep;
    struct Change
    {
        SettingId id;
        SettingValues before;
        SettingValues after;
    };
    // The step of the controller's values the user asked for: what the read
    // replaced so far, and whether it still reads.
    struct Taken
    {
        juce::String name;
        std::vector<Change> changes;
        bool reading = true;
        // Undone while it read: a redo gives the command again.
        bool cut = false;
        std::function<void()> cut_read;
        std::function<bool()> again;
    };
    // Records the change in the list, or updates the change of the same setting.
    static void note(std::vector<Change>& changes, SettingId id, const SettingValues& before,
                     const SettingValues& after);
    // The read's next part: a step with the same name and calls, empty.
    static std::shared_ptr<Taken> next_part(const Taken& part);
    // The part's step goes on top of the undo manager, the part reading.
    void start_part(std::shared_ptr<Taken> part);
    // The part on top replaced nothing: its step goes, as if never performed.
    void drop_top_part();
    void taken_undone(Taken& state);
    // False when the step is to write its values as any redo does.
    bool taken_again(const std::shared_ptr<Taken>& state);
    void add(SettingId id, const SettingValues& before, const SettingValues& after);
    void write(SettingId id, const SettingValues& values);
    // A step of the user's begins: a takeover undone is done with for good.
    void users_step();

    // The takeover's step, kept apart from the undo manager's so that it stays
    // under the user's steps made while it reads.
    struct Takeover
    {
        juce::String name;
        std::vector<Change> changes;
        bool reading = true;
        bool undone = false;
        // The steps before it are forgotten at its first change.
        bool cleared = false;
    };
    bool takeover_undoable() const
    {
        return takeover && !takeover->reading && !takeover->undone && !takeover->changes.empty() &&
               !manager.canUndo();
    }
    bool takeover_undone() const { return takeover && takeover->undone; }

    Model& model;
    Namer namer;
    juce::UndoManager manager;
    std::array<SettingValues, SettingId::COUNT> known;
    // The setting and part the last change of the open step was to.
    std::optional<std::pair<SettingId, SettingPart>> last;
    bool grouping = false;
    bool group_open = false;
    juce::String group_name;
    bool writing = false;
    std::optional<Takeover> takeover;
    // The step of the controller's values whose read runs, and whether it is
    // the undo manager's last transaction, just as it was performed.
    std::shared_ptr<Taken> reading_taken;
    bool taken_on_top = false;
    // Whether that step, performed, put aside steps to redo, and whether the
    // last of those was a hollow one.
    bool taken_put_aside = false;
    bool hollow_aside = false;
    // The settings the read's steps hold.
    std::vector<SettingId> taken_ids;
    // The last of the steps to redo is such a step that replaced nothing.
    bool hollow_future = false;
    bool only_hollow_future() const { return hollow_future && manager.getRedoDescriptions().size() == 1; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditHistory)
};
