#include "app/FocusOrder.h"

#include "chrome/FocusRing.h"

FocusOrder::FocusOrder(juce::Component& window_content, juce::Component& panel_picture,
                       std::function<juce::Component*()> dialog)
    : content(window_content), picture(panel_picture), open_dialog(std::move(dialog))
{
}

std::vector<juce::Component*> FocusOrder::getAllComponents(juce::Component* parent)
{
    if (parent == &content)
        if (auto* dialog = open_dialog ? open_dialog() : nullptr)
            return juce::KeyboardFocusTraverser::getAllComponents(dialog);
    return juce::KeyboardFocusTraverser::getAllComponents(parent);
}

juce::Component* FocusOrder::dialog_outside(juce::Component* current) const
{
    auto* dialog = open_dialog ? open_dialog() : nullptr;
    return dialog != nullptr && !dialog->isParentOf(current) ? dialog : nullptr;
}

juce::Component* FocusOrder::end_of(juce::Component& dialog, bool first)
{
    KeyboardFocusTraverser traverser;
    const auto all = traverser.getAllComponents(&dialog);
    if (all.empty())
        return nullptr;
    return first ? all.front() : all.back();
}

juce::Component* FocusOrder::getNextComponent(juce::Component* current)
{
    if (auto* dialog = dialog_outside(current))
        return end_of(*dialog, true);
    return juce::KeyboardFocusTraverser::getNextComponent(current);
}

juce::Component* FocusOrder::getPreviousComponent(juce::Component* current)
{
    if (auto* dialog = dialog_outside(current))
        return end_of(*dialog, false);
    return juce::KeyboardFocusTraverser::getPreviousComponent(current);
}

juce::Component* FocusOrder::getDefaultComponent(juce::Component* parent)
{
    if (parent != &content)
        return juce::KeyboardFocusTraverser::getDefaultComponent(parent);
    const auto all = getAllComponents(parent);
    if (open_dialog && open_dialog() != nullptr)
        return all.empty() ? nullptr : all.front();
    if (FocusRing::shown())
        return &picture;
    for (auto* c : all)
        if (c != &picture)
            return c;
    return nullptr;
}
