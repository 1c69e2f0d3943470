#include "app/ZELTAApp.h"

#include "device/BuiltInDemo.h"

// The program: the application with the controller emulator built in.
class ZELTAProgram : public ZELTAApp
{
public:
    ZELTAProgram() : ZELTAApp(&make_demo) {}
};

START_JUCE_APPLICATION(ZELTAProgram)
