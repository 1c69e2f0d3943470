#include "chrome/MIDIComponent.h"

MIDIComponent::MIDIComponent(MIDIComponentListener* chooser_listener) : listener(chooser_listener)
{
    input_label.setText("MIDI INPUT", juce::dontSendNotification);
    output_label.setText("MIDI OUTPUT", juce::dontSendNotification);
    input_box.setTitle("MIDI input");
    output_box.setTitle("MIDI output");
    // The lists carry their captions as titles.
    input_label.setAccessible(false);
    output_label.setAccessible(false);
    input_label.attachToComponent(&input_box, true);
    output_label.attachToComponent(&output_box, true);
    connect_button.setButtonText("CONNECT");
    refresh_button.setButtonText("REFRESH");
    connect_button.addListener(this);
    refresh_button.addListener(this);
    for (auto* child : std::initializer_list<juce::Component*>{&input_label, &output_label, &input_box,
                                                               &output_box, &connect_button, &refresh_button})
        addAndMakeVisible(child);
    resized();
    setSize(natural_width, natural_height);
}

MIDIComponent::~MIDIComponent()
{
    connect_button.removeListener(this);
    refresh_button.removeListener(this);
}

void MIDIComponent::set(const juce::StringArray& inputs, const juce::StringArray& outputs, int input_index,
                        int output_index)
{
    input_box.clear(juce::dontSendNotification);
    output_box.clear(juce::dontSendNotification);
    // Item ids start at 1 because a combo box reserves 0 for no selection; positions still count
    // from 0.
    input_box.addItemList(inputs, 1);
    output_box.addItemList(outputs, 1);
    input_box.setSelectedItemIndex(input_index, juce::dontSendNotification);
    output_box.setSelectedItemIndex(output_index, juce::dontSendNotification);
}

void MIDIComponent::paint(juce::Graphics&) {}

void MIDIComponent::resized()
{
    const auto font = getLookAndFeel().getLabelFont(input_label);
    const int W = getWidth();
    // The sample text's width sets the room for a port name.
    const int P = font.getStringWidth("?????????????????????????????");
    const int H = (int)(font.getHeight() + 8.0f);
    const int L =
        juce::jmax(font.getStringWidth(input_label.getText()), font.getStringWidth(output_label.getText()));
    const int T = P + L + 12;
    const int X = (W - T) / 2;

    // Placing a list moves the label attached to its left as well.
    input_label.setBounds(X, 4, L, H);
    input_box.setBounds(X + L + 4, 4, P + 8, H);
    output_label.setBounds(X, H + 8, L, H);
    output_box.setBounds(X + L + 4, H + 8, P + 8, H);

    // With an 11-pixel font H is 19, so the lists start at y 4 and 27, the buttons at 58, and the
    // natural height is 100.
    const int B = 2 * H + 20;
    const int Bx = (W - 194) / 2;
    refresh_button.setBounds(Bx, B, 95, 30);
    connect_button.setBounds(Bx + 99, B, 95, 30);

    natural_width = T + 24;
    natural_height = B + 42;
}

void MIDIComponent::buttonClicked(juce::Button* button)
{
    if (button == &refresh_button)
        listener->on_midi_refresh();
    else if (button == &connect_button)
        listener->on_midi_connect(input_box.getSelectedItemIndex(), output_box.getSelectedItemIndex());
}
