// The end-to-end host: the editor on virtual ports with the controller emulator.
// Its one argument names the pipe that the driving test listens on.
#include "EndToEndHost.h"

START_JUCE_APPLICATION(EndToEndHost)
