#include "views/ControlEditor.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"
#include "model/ControlName.h"

namespace
{
// Takes into a name only what a name may hold, and no more than it holds.
class NameFilter : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText(juce::TextEditor& field, const juce::String& typed) override
    {
        const int room =
            ControlName::MAX_LENGTH - (field.getTotalNumChars() - field.getHighlightedRegion().getLength());
        return ControlName::clean(typed).substring(0, juce::jmax(0, room));
    }
};
} // namespace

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
    // A long name beside the layout's is narrowed, then cut with an ellipsis.
    title.setMinimumHorizontalScale(0.6f);

    addAndMakeVisible(name_caption);
    addAndMakeVisible(name_field);
    name_caption.setText("NAME", juce::dontSendNotification);
    name_caption.setJustificationType(juce::Justification::centredLeft);
    name_caption.setAccessible(false);
    name_field.setName("NAME");
    name_field.setEscapeAndReturnKeysConsumed(true);
    name_field.setSelectAllWhenFocused(true);
    name_field.setInputFilter(new NameFilter(), true);
    name_field.onTextChange = [this]
    {
        if (named_record == nullptr)
            return;
        const auto text = ControlName::clean(name_field.getText());
        named_record->set_name(text);
        set_title(layout_name);
    };
    name_field.onReturnKey = [this] { focus_first_field(); };
    name_field.onEscapeKey = [this]
    {
        if (on_escape)
            on_escape();
    };
    name_field.onFocusLost = [this] { clear_selection(name_field); };
}

void ControlEditor::show_name(ModelRecord* named)
{
    named_record = named;
    const auto text = named != nullptr ? named->name() : juce::String();
    // Unchanged, the field keeps its caret and selection as the user types.
    if (name_field.getText() != text)
        name_field.setText(text, false);
    set_title(layout_name);
}

void ControlEditor::set_name_placeholder(const juce::String& text)
{
    if (name_field.getTextToShowWhenEmpty() == text)
        return;
    name_field.setTextToShowWhenEmpty(text, MID_COLOUR);
    name_field.repaint();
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
    if (name_field.getTitle().isEmpty())
        name_field.setTitle(spoken("NAME", spoken_kind));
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
    // The natural size is still 0 here, so one layout pass has to work it out first. Setting the
    // size then lays the editor out again, now with a real width for the title.
    resized();
    setSize(natural_width, natural_height);
}

void ControlEditor::resized()
{
    const int h = (int)CustomLookAndFeel::getFont().getHeight();
    // Rows of fields as tall as a field, one under the other, so that the
    // button's editor with its name and six settings keeps the height it had
    // without the name.
    const int pitch = h + 2;
    const int top = h + 3;
    title.setBounds(0, 0, getWidth(), h);
    // The name's row first, its field as wide as the rows' texts allow.
    name_field.setBounds(48, top, 93, h + 2);
    name_caption.setBounds(6, top + 1, 42, h);
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const int y = top + (int)(k + 1) * pitch;
        // The field first: an attached caption follows its field when it moves.
        rows[k].field->setBounds(106, y, 35, h + 2);
        rows[k].caption->setBounds(6, y + 1, 100, h);
    }
    const int n = (int)rows.size() + 1;
    // The note's line lies under the last row, inside the editor's border.
    note.setBounds(6, top + n * pitch + 1, 135, h);
    natural_width = 141;
    natural_height = top + n * pitch + h + 2;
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
    layout_name = name;
    const auto own = named_record != nullptr ? named_record->name() : juce::String();
    if (own.isEmpty())
    {
        title.setText(name.toUpperCase(), juce::dontSendNotification);
        setTitle(name);
        return;
    }
    title.setText(name.toUpperCase() + juce::String::fromUTF8(" \xc2\xb7 ") + ControlName::capitals(own),
                  juce::dontSendNotification);
    setTitle(name + ", " + own);
}

void ControlEditor::focus_and_select(juce::TextEditor& field)
{
    // Only a field on the screen can take the focus; at start the editor is not
    // showing yet.
    if (field.isShowing())
        field.grabKeyboardFocus();
    // The first move drops the old selection, the second extends a new one from the start to the
    // end.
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
