#include "app/ZELTAApp.h"

#include "DemoController.h"

// The program: the application with the controller emulator built in.
class ZELTAProgram : public ZELTAApp
{
public:
    ZELTAProgram() : ZELTAApp(&DemoController::make_ports) {}
};

START_JUCE_APPLICATION(ZELTAProgram)
