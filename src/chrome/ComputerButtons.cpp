/*
 * Turns clicks on four buttons into commands: buttonClicked compares the sender's address and
 * invokes the matching id, so a new button needs adding, placing and a branch there.
 */
#include "chrome/ComputerButtons.h"

#include "chrome/Commands.h"

ComputerButtons::ComputerButtons()
{
    add(open_button, "OPEN");
    add(save_button, "SAVE");
    add(save_as_button, "SAVE AS");
    add(about_button, "ABOUT");
    // Lays the buttons out at once, without waiting for a size change.
    resized();
}

ComputerButtons::~ComputerButtons() = default;

void ComputerButtons::resized()
{
    place(open_button, about_button, save_button, save_as_button, 91);
}

void ComputerButtons::buttonClicked(juce::Button* button)
{
    if (button == &open_button)
        invoke(OPEN_COMMAND);
    else if (button == &save_button)
        invoke(SAVE_COMMAND);
    else if (button == &save_as_button)
        invoke(SAVE_AS_COMMAND);
    else if (button == &about_button)
        invoke(ABOUT_COMMAND);
}
