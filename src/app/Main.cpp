#include "app/ZELTAApp.h"

#include "device/DemoPorts.h"

// The program: the application with the controller emulator built in.
class ZELTAProgram : public ZELTAApp
{
public:
    ZELTAProgram() : ZELTAApp(&make_demo_ports) {}
};

START_JUCE_APPLICATION(ZELTAProgram)
