#pragma once

#include "DemoPerformance.h"
#include "VirtualController.h"

#include "device/BuiltInDemo.h"
#include "device/VirtualMIDIPorts.h"

#include <memory>

// The controller emulator built into the editor, for trying it without a
// controller: ports inside the process, listed under NAME, on which one
// emulated ZELTA answers as the controller does for as long as this lives, and
// performs when asked.
class DemoController : public BuiltInDemo
{
public:
    static constexpr const char* NAME = "ZELTA (built-in emulator)";

    explicit DemoController(Clock& clock = Clock::system());
    ~DemoController() override;

    static std::unique_ptr<BuiltInDemo> make() { return std::make_unique<DemoController>(); }

    std::shared_ptr<MIDIPorts> ports() override { return midi_ports; }
    void play() override { performance->start(); }
    void stop() override { performance->stop(); }
    bool playing() const override { return performance->playing(); }

    // The emulated controller itself.
    VirtualController& controller() { return *emulator; }

private:
    std::shared_ptr<VirtualMIDIPorts> midi_ports = std::make_shared<VirtualMIDIPorts>();
    // Before the performance that plays it; both go before the ports.
    std::unique_ptr<VirtualController> emulator;
    std::unique_ptr<DemoPerformance> performance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DemoController)
};
