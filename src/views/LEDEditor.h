#pragma once

#include "model/ModelLED.h"
#include "views/RecordEditor.h"

// Edits the MIDI channel, message type, Ableton mode and number of the LED under
// a button. Unlike the other editors it leaves the keyboard focus where it is
// when it starts editing: the button editor beside it takes it.
class LEDEditor : public RecordEditor<ModelLED>
{
public:
    LEDEditor();

    // Starts editing the record of LED index; its layout name becomes the title.
    void begin_edit(int index, ModelLED* record);

    void on_change() override;

    // The name of the button above the LED, which an LED without a name of its
    // own goes by: the NAME field shows it in grey while it is empty.
    void set_button_name(const juce::String& name) { set_name_placeholder(name); }

    void textEditorTextChanged(juce::TextEditor& field) override;
    void textEditorReturnKeyPressed(juce::TextEditor& field) override;
    void textEditorFocusLost(juce::TextEditor& field) override;
    void on_selection(const SelectionBox& box, int index) override;
    void on_return(const SelectionBox& box) override;

private:
    juce::Label channel_caption;
    juce::Label mode_caption;
    juce::Label ableton_caption;
    juce::Label number_caption;
    TextEditor channel_field;
    SelectionBox mode_box;
    SelectionBox ableton_box;
    TextEditor number_field;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LEDEditor)
};
