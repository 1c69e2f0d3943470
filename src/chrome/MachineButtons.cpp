/*
 * Sends each click to the matching device command. The constructor sets up the buttons and lays
 * them out, and buttonClicked tells them apart by address.
 */
#include "chrome/MachineButtons.h"

#include "chrome/Commands.h"

MachineButtons::MachineButtons()
{
    add(disconnect_button, "DISCONNECT ZELTA");
    add(load_button, "LOAD FROM ZELTA");
    add(save_button, "SAVE TO ZELTA");
    add(reset_button, "RESET TO DEFAULT");
    resized();
}

MachineButtons::~MachineButtons() = default;

void MachineButtons::resized()
{
    // The placing order differs from the order in which the constructor adds the buttons.
    place(load_button, save_button, disconnect_button, reset_button, 140);
}

void MachineButtons::buttonClicked(juce::Button* button)
{
    if (button == &disconnect_button)
        invoke(DISCONNECT_COMMAND);
    else if (button == &load_button)
        invoke(RESTORE_DEVICE_COMMAND);
    else if (button == &save_button)
        invoke(SAVE_DEVICE_COMMAND);
    else if (button == &reset_button)
        invoke(FACTORY_COMMAND);
}
