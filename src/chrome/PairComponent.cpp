/*
 * Places two components in a row, aligned at the top: 100 by 50 and 80 by 70 give a pair of 182 by
 * 70.
 */
#include "chrome/PairComponent.h"

PairComponent::PairComponent(juce::Component* left, juce::Component* right) : first(left), second(right)
{
    addAndMakeVisible(first);
    addAndMakeVisible(second);
    setSize(first->getWidth() + second->getWidth() + 2, juce::jmax(first->getHeight(), second->getHeight()));
}

PairComponent::~PairComponent() = default;

void PairComponent::resized()
{
    first->setTopLeftPosition(0, 0);
    second->setTopLeftPosition(first->getWidth() + 2, 0);
}
