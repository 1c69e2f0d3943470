#include "chrome/DialogComponent.h"

#include "chrome/FocusRing.h"
#include "chrome/Palette.h"

DialogComponent::DialogComponent(juce::Component* framed) : DialogComponent(PalettePicture(), framed) {}

DialogComponent::DialogComponent(const juce::Image& picture, juce::Component* framed)
    : DialogComponent(PalettePicture::of(picture), framed)
{
}

DialogComponent::DialogComponent(PalettePicture picture, juce::Component* framed)
    : image(std::move(picture)), content(framed)
{
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    addAndMakeVisible(content);
}

void DialogComponent::visibilityChanged()
{
    shade_siblings(isVisible());
    if (isShowing() && FocusRing::shown() && !hasKeyboardFocus(true))
        grabKeyboardFocus();
}

void DialogComponent::parentHierarchyChanged()
{
    shade_siblings(false);
    shade_siblings(isVisible());
}

void DialogComponent::shade_siblings(bool shade)
{
    if (!shade)
    {
        for (auto& sibling : shaded)
            if (sibling != nullptr)
                sibling->setAccessible(true);
        shaded.clear();
        return;
    }
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    for (auto* sibling : parent->getChildren())
    {
        // Another dialog shades what it covers itself.
        if (sibling == this || dynamic_cast<DialogComponent*>(sibling) != nullptr || !sibling->isAccessible())
            continue;
        sibling->setAccessible(false);
        shaded.add(sibling);
    }
}

std::unique_ptr<juce::AccessibilityHandler> DialogComponent::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::dialogWindow);
}

DialogComponent::~DialogComponent()
{
    shade_siblings(false);
}

int DialogComponent::top() const
{
    return image.is_valid() ? image.bounds().getHeight() + 10 : 0;
}

void DialogComponent::paint(juce::Graphics& g)
{
    g.fillAll(LIGHT_COLOUR.withAlpha(0.7f));

    const int block_width = juce::jmax(image.bounds().getWidth(), content->getWidth());
    const int block_height = content->getHeight() + top();
    const int x = (getWidth() - block_width) / 2;
    const int y = (getHeight() - block_height) / 2;
    g.setColour(DARK_COLOUR);
    g.fillRect(x - 12, y - 12, block_width + 24, block_height + 24);
    g.setColour(LIGHT_COLOUR);
    g.fillRect(x - 6, y - 6, block_width + 12, block_height + 12);
    if (top() > 0)
        image.draw(g, (getWidth() - image.bounds().getWidth()) / 2, y);
}

void DialogComponent::resized()
{
    content->setTopLeftPosition((getWidth() - content->getWidth()) / 2,
                                (getHeight() - top() - content->getHeight()) / 2 + top());
}
