#include "DemoController.h"

DemoController::DemoController(Clock& clock)
    : emulator(std::make_unique<VirtualController>(*midi_ports, NAME, clock))
    , performance(std::make_unique<DemoPerformance>(*emulator, clock))
{
}

DemoController::~DemoController()
{
    performance.reset();
    emulator.reset();
}

std::unique_ptr<BuiltInDemo> make_demo()
{
    return DemoController::make();
}
