#pragma once

#include "device/MIDIPorts.h"

#include <memory>

// The ports of the controller emulator built into the program, for trying the
// editor without a controller: ports inside the process on which an emulated
// ZELTA answers as the controller does. Defined by the emulator's library, which
// the program links for it.
std::shared_ptr<MIDIPorts> make_demo_ports();
