#include "views/MonitorEditor.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"

MonitorEditor::MonitorEditor()
{
    for (auto* label : {&name_label, &channel_caption, &channel_value, &mode_caption, &mode_value,
                        &number_caption, &number_value, &value_caption, &value_value})
    {
        addAndMakeVisible(label);
        // The monitor speaks as one.
        label->setAccessible(false);
    }
    setTitle("Monitor");
    name_label.setColour(juce::Label::textColourId, PINK_COLOUR);

    channel_caption.setText("MIDI CHANNEL", juce::dontSendNotification);
    mode_caption.setText("MESSAGE TYPE", juce::dontSendNotification);
    number_caption.setText("CONTROL ID", juce::dontSendNotification);
    value_caption.setText("VALUE", juce::dontSendNotification);
    for (auto* label : {&channel_caption, &channel_value, &mode_caption, &mode_value, &number_caption,
                        &number_value, &value_caption, &value_value})
        label->setJustificationType(juce::Justification::centredLeft);

    resized();
    setSize(natural_width, natural_height);
}

MonitorEditor::~MonitorEditor()
{
    activity_timer.stopTimer();
}

void MonitorEditor::set(const juce::String& name, int channel, Mode mode, int number, int value)
{
    name_label.setText(name, juce::dontSendNotification);
    channel_value.setText(juce::String(channel), juce::dontSendNotification);
    mode_value.setText(mode == NOTE ? "NOTE" : "CC", juce::dontSendNotification);
    number_value.setText(juce::String(number), juce::dontSendNotification);
    value_value.setText(juce::String(value), juce::dontSendNotification);
    last = name + ", channel " + juce::String(channel) + (mode == NOTE ? ", note " : ", CC ") +
           juce::String(number) + ", value " + juce::String(value);
}

namespace
{
class LastMessage : public juce::AccessibilityTextValueInterface
{
public:
    explicit LastMessage(const MonitorEditor& shown) : monitor(shown) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return monitor.words(); }
    void setValueAsString(const juce::String&) override {}

private:
    const MonitorEditor& monitor;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> MonitorEditor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::staticText, juce::AccessibilityActions(),
        juce::AccessibilityHandler::Interfaces{std::make_unique<LastMessage>(*this)});
}

void MonitorEditor::set_activity(bool is_active)
{
    active = is_active;
    if (active)
        activity_timer.startTimer(300);
    else
        activity_timer.stopTimer();
    repaint();
}

void MonitorEditor::ActivityTimer::timerCallback()
{
    owner->active = false;
    // JUCE timers repeat until stopped, and the lamp needs a single shot.
    stopTimer();
    owner->repaint();
}

void MonitorEditor::paint(juce::Graphics& g)
{
    if (!active)
        return;
    const float d = CustomLookAndFeel::getFont().getHeight() - 2.0f;
    const int x = (int)((float)getWidth() - d);
    g.setColour(GREEN_COLOUR);
    g.fillEllipse((float)x, 0.0f, d, d);
}

void MonitorEditor::resized()
{
    const int h = (int)CustomLookAndFeel::getFont().getHeight();
    name_label.setBounds(0, 0, getWidth(), h);
    const std::pair<juce::Label*, juce::Label*> rows[]{{&channel_caption, &channel_value},
                                                       {&mode_caption, &mode_value},
                                                       {&number_caption, &number_value},
                                                       {&value_caption, &value_value}};
    for (int k = 0; k < 4; ++k)
    {
        // Each row starts h + 3 below the last: with h = 15 the rows are at 27, 45, 63 and 81.
        const int y = (k + 1) * h + 12 + 3 * k;
        rows[k].first->setBounds(6, y, 100, h);
        rows[k].second->setBounds(106, y, 40, h + 2);
    }
    natural_width = 146;
    // The last row ends at 5 * h + 23, which leaves one pixel below it: 98 and 99 for h = 15.
    natural_height = 5 * h + 24;
}
