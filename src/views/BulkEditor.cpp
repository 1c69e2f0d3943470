#include "views/BulkEditor.h"

#include "chrome/CustomLookAndFeel.h"
#include "views/ControlEditor.h"

namespace
{
constexpr int WIDTH = 330;
constexpr int MARGIN = 8;
constexpr int CAPTION_WIDTH = 100;
constexpr int FIELD_WIDTH = 35;
constexpr int BUTTON_WIDTH = 110;
constexpr int BUTTON_HEIGHT = 26;

// The lowest and highest value of each field, by its name.
juce::Range<int> range_of(const juce::String& name)
{
    if (name == "MIDI_CHANNEL")
        return {1, 16};
    if (name == "STEP")
        return {1, 127};
    // Both ends are meant as allowed values, although a juce::Range normally excludes its end:
    // value_of passes them to jlimit, which includes both.
    return {0, 127};
}
} // namespace

BulkEditor::BulkEditor()
{
    for (const char* choice : {"ALL", "KNOBS", "SLIDERS", "BUTTONS"})
        group_box.add_choice(choice);
    group_box.setName("GROUP");
    group_box.set_listener(this);
    add_row(group_caption, "CONTROLS", group_box);

    // The digit limit only bounds the typing: two digits still admit 99 as a channel, which
    // textEditorTextChanged then brings down to 16.
    const struct
    {
        juce::Label* caption;
        const char* text;
        TextEditor* field;
        const char* name;
        int digits;
        int value;
    } fields[] = {{&channel_caption, "MIDI CHANNEL", &channel_field, "MIDI_CHANNEL", 2, 1},
                  {&first_caption, "FIRST NUMBER", &first_field, "FIRST", 3, 0},
                  {&step_caption, "STEP", &step_field, "STEP", 3, 1}};
    for (const auto& f : fields)
    {
        f.field->setName(f.name);
        f.field->setEscapeAndReturnKeysConsumed(true);
        f.field->setSelectAllWhenFocused(true);
        f.field->setInputRestrictions(f.digits, "0123456789");
        // Set without a notification and before the listener is added, so the starting value does
        // not run through the change handler.
        f.field->setText(juce::String(f.value), false);
        f.field->addListener(this);
        add_row(*f.caption, f.text, *f.field);
    }
    for (auto* button : {&channel_button, &number_button, &close_button})
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }
    const int h = (int)CustomLookAndFeel::getFont().getHeight();
    // Comes last because setSize calls resized(), which lays out the rows. The height repeats the
    // row pitch used there, h + 10: with a font height of 15 it is 8 + 4 * 25 + 26 + 8 = 142.
    // Change both together.
    setSize(WIDTH, MARGIN + 4 * (h + 10) + BUTTON_HEIGHT + MARGIN);
}

BulkEditor::~BulkEditor()
{
    for (auto* button : {&channel_button, &number_button, &close_button})
        button->removeListener(this);
}

void BulkEditor::add_row(juce::Label& caption, const char* text, juce::Component& field)
{
    caption.setText(text, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centredLeft);
    field.setTitle(ControlEditor::spoken(text));
    caption.setAccessible(false);
    addAndMakeVisible(caption);
    addAndMakeVisible(field);
}

// The panel must already be showing, or the framework cannot give the field the focus. Selecting
// explicitly also covers a field that had the focus before and so gains none.
void BulkEditor::start()
{
    channel_field.grabKeyboardFocus();
    channel_field.selectAll();
}

void BulkEditor::resized()
{
    const int h = (int)CustomLookAndFeel::getFont().getHeight();
    const int row = h + 10;
    const std::pair<juce::Label*, juce::Component*> rows[] = {{&group_caption, &group_box},
                                                              {&channel_caption, &channel_field},
                                                              {&first_caption, &first_field},
                                                              {&step_caption, &step_field}};
    for (int k = 0; k < 4; ++k)
    {
        const int y = MARGIN + k * row;
        rows[k].first->setBounds(MARGIN, y, CAPTION_WIDTH, h + 2);
        rows[k].second->setBounds(MARGIN + CAPTION_WIDTH, y, k == 0 ? 70 : FIELD_WIDTH, h + 2);
    }
    const int x = getWidth() - MARGIN - BUTTON_WIDTH;
    // Level with the MIDI CHANNEL row, and the next button with the STEP row; the 5 pixels up
    // roughly centre the taller button on its field.
    channel_button.setBounds(x, MARGIN + row - 5, BUTTON_WIDTH, BUTTON_HEIGHT);
    number_button.setBounds(x, MARGIN + 3 * row - 5, BUTTON_WIDTH, BUTTON_HEIGHT);
    close_button.setBounds(x, getHeight() - MARGIN - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT);
}

// Empty text reads as 0 and is then limited, so an emptied field still yields a valid number: 1
// for the channel and the step, 0 for the first number. The buttons can therefore be used while a
// field is empty.
int BulkEditor::value_of(const juce::TextEditor& field)
{
    const auto range = range_of(field.getName());
    return juce::jlimit(range.getStart(), range.getEnd(), field.getText().getIntValue());
}

int BulkEditor::channel() const
{
    return value_of(channel_field);
}

int BulkEditor::first() const
{
    return value_of(first_field);
}

int BulkEditor::step() const
{
    return value_of(step_field);
}

void BulkEditor::textEditorTextChanged(juce::TextEditor& field)
{
    const auto text = field.getText();
    // An empty field is left alone while the user retypes it; textEditorFocusLost fills it in
    // later.
    if (text.isEmpty())
        return;
    const int n = value_of(field);
    // Compares text, not numbers, so "007" becomes "7" just as "300" becomes "127". Text that is
    // already right is not set again, and the change is made without a notification so that this
    // handler is not called once more.
    if (juce::String(n) != text)
        field.setText(juce::String(n), false);
}

void BulkEditor::textEditorFocusLost(juce::TextEditor& field)
{
    // Fills in the same number value_of has been giving for the empty field, so what is shown
    // matches what a button would apply.
    if (field.getText().isEmpty())
        field.setText(juce::String(value_of(field)), false);
}

// Return applies the channel at once, but FIRST NUMBER and STEP belong to one command: the first
// moves on to the second, and only there are the numbers applied.
void BulkEditor::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    if (&field == &channel_field)
        buttonClicked(&channel_button);
    else if (&field == &first_field)
        step_field.grabKeyboardFocus();
    else
        buttonClicked(&number_button);
}

void BulkEditor::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    buttonClicked(&close_button);
}

bool BulkEditor::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress(juce::KeyPress::escapeKey))
        return false;
    buttonClicked(&close_button);
    return true;
}

// Tells the buttons apart by address, which is why the key handlers pass the members themselves. A
// callback that was not set makes its button do nothing.
void BulkEditor::buttonClicked(juce::Button* button)
{
    if (button == &channel_button && on_channel)
        on_channel(group(), channel());
    else if (button == &number_button && on_number)
        on_number(group(), first(), step());
    else if (button == &close_button && on_close)
        on_close();
}
