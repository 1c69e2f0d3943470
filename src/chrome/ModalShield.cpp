#include "chrome/ModalShield.h"

ModalShield::ModalShield(juce::Component& covered) : owner(covered)
{
    setOpaque(false);
    setBounds(owner.getLocalBounds());
    owner.addAndMakeVisible(this);
    toFront(false);
    enterModalState(false);
}

ModalShield::~ModalShield()
{
    exitModalState(0);
    owner.removeChildComponent(this);
}

// Keys that reach the shield stop here instead of travelling on to the window's
// command keys.
bool ModalShield::keyPressed(const juce::KeyPress&)
{
    return true;
}

bool ModalShield::keyStateChanged(bool)
{
    return true;
}

// A click elsewhere in the window is refused quietly.
void ModalShield::inputAttemptWhenModal() {}
