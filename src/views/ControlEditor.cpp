#include "views/ControlEditor.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"

ControlEditor::ControlEditor()
{
    addAndMakeVisible(title);
    title.setColour(juce::Label::textColourId, PINK_COLOUR);
    title.setText("TITLE HERE", juce::dontSendNotification);
    addChildComponent(note);
    addChildComponent(hint);
    note.setColour(juce::Label::textColourId, PINK_COLOUR);
    note.setJustificationType(juce::Justification::centredLeft);
    // A long note (the controls this one collides with) is narrowed to fit.
    note.setMinimumHorizontalScale(0.5f);
}

void ControlEditor::set_note(const juce::String& text)
{
    note.setText(text, juce::dontSendNotification);
    note.setVisible(text.isNotEmpty());
}

void ControlEditor::add_field_row(juce::Label& caption, const char* caption_text, TextEditor& field,
                                  const char* name, int max_length, bool attach_caption)
{
    addAndMakeVisible(caption);
    addAndMakeVisible(field);
    field.setName(name);
    field.setEscapeAndReturnKeysConsumed(true);
    field.setSelectAllWhenFocused(true);
    field.setInputRestrictions(max_length, "0123456789");
    field.addListener(this);
    caption.setText(caption_text, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centredLeft);
    field.setTitle(spoken(caption_text, spoken_kind));
    // The field carries its caption as its title.
    caption.setAccessible(false);
    if (attach_caption)
        caption.attachToComponent(&field, true);
    rows.push_back({&caption, &field});
}

void ControlEditor::add_box_row(juce::Label& caption, const char* caption_text, SelectionBox& box,
                                const char* name, const char* first, const char* second)
{
    addAndMakeVisible(caption);
    addAndMakeVisible(box);
    caption.setText(caption_text, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centredLeft);
    box.setName(name);
    box.setTitle(spoken(caption_text, spoken_kind));
    caption.setAccessible(false);
    box.add_choice(first);
    box.add_choice(second);
    box.set_listener(this);
    rows.push_back({&caption, &box});
}

void ControlEditor::finish_construction()
{
    resized();
    setSize(natural_width, natural_height);
}

void ControlEditor::resized()
{
    const int h = (int)CustomLookAndFeel::getFont().getHeight();
    title.setBounds(0, 0, getWidth(), h);
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const int offset = (int)k * (h + 3);
        // The field first: an attached caption follows its field when it moves.
        rows[k].field->setBounds(106, h + 10 + offset, 35, h + 2);
        rows[k].caption->setBounds(6, h + 12 + offset, 100, h);
    }
    const int n = (int)rows.size();
    // The note's line lies under the last row, inside the editor's border.
    note.setBounds(6, h + 12 + n * (h + 3), 135, h);
    natural_width = 141;
    natural_height = (n + 2) * h + 3 * n + 12;
}

void ControlEditor::focus_first_field()
{
    if (rows.empty())
        return;
    if (auto* field = dynamic_cast<juce::TextEditor*>(rows.front().field))
        focus_and_select(*field);
    else if (rows.front().field->isShowing())
        rows.front().field->grabKeyboardFocus();
}

juce::String ControlEditor::spoken(const juce::String& caption, const juce::String& kind)
{
    juce::StringArray words;
    words.addTokens(caption, " ", "");
    for (int i = 0; i < words.size(); ++i)
    {
        // Names of their own keep their capitals.
        if (words[i] == "MIDI" || words[i] == "ID" || words[i] == "LED" || words[i] == "CC")
            continue;
        const auto lower = words[i].toLowerCase();
        const bool capital = (i == 0 && kind.isEmpty()) || words[i] == "ABLETON";
        words.set(i, capital ? lower.substring(0, 1).toUpperCase() + lower.substring(1) : lower);
    }
    if (kind.isNotEmpty())
        words.insert(0, kind);
    return words.joinIntoString(" ");
}

std::unique_ptr<juce::AccessibilityHandler> ControlEditor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

void ControlEditor::set_title(const juce::String& name)
{
    title.setText(name.toUpperCase(), juce::dontSendNotification);
    setTitle(name);
}

void ControlEditor::focus_and_select(juce::TextEditor& field)
{
    // Only a field on the screen can take the focus; at start the editor is not
    // showing yet.
    if (field.isShowing())
        field.grabKeyboardFocus();
    field.moveCaretToStartOfLine(false);
    field.moveCaretToEndOfLine(true);
}

void ControlEditor::clear_selection(juce::TextEditor& field)
{
    field.setHighlightedRegion({0, 0});
}

int ControlEditor::clamp_typed(juce::TextEditor& field, int typed, bool channel)
{
    static const auto channels = juce::String::fromUTF8("1\xe2\x80\x93"
                                                        "16");
    static const auto values = juce::String::fromUTF8("0\xe2\x80\x93"
                                                      "127");
    const int n = channel ? clamp_channel(typed) : clamp_value(typed);
    // An emptied field reads as 0 without the user typing it.
    if (n != typed && !field.isEmpty())
        hint.show_over(field, channel ? channels : values);
    return n;
}
