#pragma once

#include "device/MIDIPorts.h"

#include <memory>

// The controller emulator built into the editor, for trying it without a
// controller: ports inside the process, listed under NAME, on which an emulated
// ZELTA answers as the controller does.
class DemoController
{
public:
    static constexpr const char* NAME = "ZELTA (built-in emulator)";

    // Ports that list only the emulated controller, which lives as long as they do.
    static std::shared_ptr<MIDIPorts> make_ports();
};
