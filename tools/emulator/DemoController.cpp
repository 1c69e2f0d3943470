/*
 * Ties an emulated controller's lifetime to the ports it is plugged into, so that a caller needs
 * to hold only the ports.
 */
#include "DemoController.h"
#include "device/DemoPorts.h"

#include "VirtualController.h"

namespace
{
// The ports and the controller plugged into them, which goes first.
struct Demo
{
    Demo() : controller(std::make_unique<VirtualController>(*ports, DemoController::NAME)) {}
    ~Demo() { controller.reset(); }

    // Declared first because the initialiser of controller dereferences it.
    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
};
} // namespace

std::shared_ptr<MIDIPorts> DemoController::make_ports()
{
    auto demo = std::make_shared<Demo>();
    // Shares ownership of the whole Demo while pointing at its ports.
    return std::shared_ptr<MIDIPorts>(demo, demo->ports.get());
}

std::shared_ptr<MIDIPorts> make_demo_ports()
{
    return DemoController::make_ports();
}
