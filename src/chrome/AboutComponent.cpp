#include "chrome/AboutComponent.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"
#include "resources/Picture.h"

AboutComponent::AboutComponent(AboutComponentListener* about_listener) : listener(about_listener)
{
    // The picture is decoded when the box is first drawn; its size comes from its header.
    setBounds(Picture::bounds(rsrc_about));
    setWantsKeyboardFocus(true);
    setTitle("About ZELTA Editor");
    setDescription(juce::String("Version ") + JUCE_APPLICATION_VERSION_STRING);
}

AboutComponent::~AboutComponent() = default;

void AboutComponent::setFirmware(const juce::String& text)
{
    firmware = text;
    setDescription(juce::String("Version ") + JUCE_APPLICATION_VERSION_STRING +
                   (text.isEmpty() ? juce::String() : ", " + text));
    repaint();
}

bool AboutComponent::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::returnKey && code != juce::KeyPress::spaceKey &&
        code != juce::KeyPress::escapeKey)
        return false;
    if (listener != nullptr)
        listener->on_about_closed();
    return true;
}

void AboutComponent::mouseDown(const juce::MouseEvent&)
{
    if (listener != nullptr)
        listener->on_about_closed();
}

void AboutComponent::paint(juce::Graphics& g)
{
    if (!image.isValid())
        image = Picture::decode(rsrc_about);
    g.drawImageAt(image, 0, 0);
    // The font gives only the line height: both lines are drawn in the context's
    // current font, just under the title in the picture.
    const float fh = CustomLookAndFeel::getFont().getHeight();
    const int width = getWidth();
    g.setColour(BLUE_COLOUR);
    g.drawText(juce::String("Version ") + JUCE_APPLICATION_VERSION_STRING, 0, 180, width, (int)fh,
               juce::Justification::centred, false);
    g.drawText(firmware, 0, (int)(2.0f * fh + 180.0f), width, (int)fh, juce::Justification::centred, false);
}
