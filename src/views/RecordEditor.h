#pragma once

#include "layout/Control.h"
#include "views/ControlEditor.h"

// An editor bound to one settings record at a time: it listens to the record it
// shows and detaches itself when it turns to another record or goes.
template<typename Record>
class RecordEditor : public ControlEditor
{
public:
    ~RecordEditor() override { end_edit(); }

    // Stops editing: detaches from the record and forgets it.
    void end_edit()
    {
        if (record != nullptr)
            record->set_listener(nullptr);
        record = nullptr;
        show_name(nullptr);
    }

protected:
    // Detaches from the previous record, then shows the control's layout name and
    // the new record's values, focuses focus_field (if any) with its text selected,
    // and only then listens to the record. A null record leaves the editor idle.
    void bind(Record* new_record, const Control* control, juce::TextEditor* focus_field)
    {
        end_edit();
        record = new_record;
        if (record == nullptr)
            return;
        if (control != nullptr)
            set_title(control->name());
        on_change();
        if (focus_field != nullptr)
            focus_and_select(*focus_field);
        record->set_listener(this);
    }

    Record* record = nullptr;
};
