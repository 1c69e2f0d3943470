#pragma once

#include "model/ModelListener.h"
#include "model/ModelRecord.h"
#include "views/FieldHint.h"
#include "views/SelectionBox.h"
#include "views/TextEditor.h"

#include <functional>
#include <vector>

// What the analog, button and LED editors share: a pink title over the NAME
// field and rows of a caption beside a text field or selection box, the
// digits-only fields, and the clamping of typed numbers. Each editor adds its
// record and its handlers.
class ControlEditor : public juce::Component,
                      public juce::TextEditor::Listener,
                      public ModelListener,
                      public SelectionListener
{
public:
    ~ControlEditor() override = default;

    // The natural size the last layout worked out.
    int preferred_width() const { return natural_width; }
    int preferred_height() const { return natural_height; }

    void resized() override;

    // A line under the fields about the values shown, in pink (empty: none).
    void set_note(const juce::String& text);

    // The NAME field at the top: the user's own name for the control.
    juce::TextEditor& name_editor() { return name_field; }

    // Puts the focus into the first row's field with its text selected.
    void focus_first_field();
    // A caption as a screen reader should say it: "MIDI CHANNEL" is "MIDI
    // channel", "CONTROL ID" is "Control ID"; with the kind of control before it,
    // "LED MIDI channel", "Button control ID".
    static juce::String spoken(const juce::String& caption, const juce::String& kind = {});

    // Escape in one of the fields (it settles as it loses the focus).
    std::function<void()> on_escape;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override
    {
        if (on_escape)
            on_escape();
    }
    juce::String note_text() const { return note.getText(); }
    // The range a typed number was just clamped into, shown over its field.
    const FieldHint& range_hint() const { return hint; }

    // To assistive technology the editor is a group named after its control.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    ControlEditor();
    // The kind of control the fields' titles name (a button's and its LED's
    // editors show together); set before the rows are added.
    void speak_as(const juce::String& kind) { spoken_kind = kind; }

    // Sets up a caption and a text field as the next row: the field takes only up
    // to max_length digits, keeps Return and Escape, selects all on focus and
    // reports to this editor. An attached caption follows the field's visibility.
    void add_field_row(juce::Label& caption, const char* caption_text, TextEditor& field, const char* name,
                       int max_length, bool attach_caption);
    // Sets up a caption and a two-choice box as the next row.
    void add_box_row(juce::Label& caption, const char* caption_text, SelectionBox& box, const char* name,
                     const char* first, const char* second);
    // Lays the editor out once and gives it its natural size.
    void finish_construction();

    // Shows a control's layout name in capitals, and beside it the user's name
    // for it, if any ("KNOB 4 · FILTER CUTOFF").
    void set_title(const juce::String& name);
    // Shows the record's name in the NAME field and the title; what the user
    // types there is written into it (cut to a name's length, without control
    // characters). Called by the editors as they refresh their fields.
    void show_name(ModelRecord* named);
    // The grey text the NAME field shows while it is empty.
    void set_name_placeholder(const juce::String& text);

    // Focuses a field (when it is on the screen) and selects its whole text, even
    // if it had the focus.
    static void focus_and_select(juce::TextEditor& field);
    static void clear_selection(juce::TextEditor& field);

    // Clamps a typed number into the channel range (1 to 16) or a value range
    // (0 to 127).
    static int clamp_channel(int value) { return value <= 0 ? 1 : (value > 16 ? 16 : value); }
    static int clamp_value(int value) { return juce::jlimit(0, 127, value); }
    // Clamps a number typed into the field the same way; when that changed it,
    // the field says for a moment which range it takes ("1–16", "0–127"), unless
    // it was emptied.
    int clamp_typed(juce::TextEditor& field, int typed, bool channel);

    // Sets a field's text, reporting when it changes.
    static void show(juce::TextEditor& field, int value) { field.setText(juce::String(value), true); }
    // Refills a field the user emptied and leaves the value selected, so that what
    // is typed next replaces it instead of being appended to it.
    static void refill(juce::TextEditor& field, int value)
    {
        show(field, value);
        field.selectAll();
    }

    juce::Label title;

private:
    struct Row
    {
        juce::Label* caption;
        juce::Component* field;
    };
    std::vector<Row> rows;
    juce::Label name_caption;
    TextEditor name_field;
    ModelRecord* named_record = nullptr;
    juce::String layout_name;
    juce::Label note;
    FieldHint hint;
    int natural_width = 0;
    int natural_height = 0;
    juce::String spoken_kind;
};
