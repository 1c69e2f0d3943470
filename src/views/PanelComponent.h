#pragma once

#include "chrome/BorderComponent.h"
#include "chrome/ComputerButtons.h"
#include "chrome/HeadedContainer.h"
#include "chrome/MachineButtons.h"
#include "chrome/PairComponent.h"
#include "model/ModelAnalog.h"
#include "model/ModelDigital.h"
#include "model/ModelLED.h"
#include "views/AnalogEditor.h"
#include "views/DigitalEditor.h"
#include "views/LEDEditor.h"
#include "views/MonitorEditor.h"

#include <functional>
#include <memory>

// The lower part of the window: four titled sections side by side. "CONTROLS"
// holds the editor of the selected control (the analog editor, or the button and
// LED editors side by side; both sections share one place and one shows at a
// time), "MONITOR" the last incoming message, "MACHINE" and "COMPUTER" the two
// groups of action buttons.
class PanelComponent : public juce::Component
{
public:
    PanelComponent();
    ~PanelComponent() override;

    // Shows the analog section with its editor bound to the record.
    // With take_focus its MIDI CHANNEL takes the focus.
    void edit(int index, ModelAnalog* analog, bool take_focus = true);
    // Shows the button section with the button and LED editors bound to the
    // records of button index and the LED under it.
    void edit(int index, ModelDigital* digital, ModelLED* led, bool take_focus = true);

    // The shown editor's first field takes the focus.
    void focus_first_field();
    // Escape in a field or a choice box of the panel: whoever listens takes the
    // focus (the field settles as it loses it, as when it is left otherwise).
    std::function<void()> on_escape;
    bool keyPressed(const juce::KeyPress& key) override;

    // Shows again what the bound records hold, in every editor that is bound to
    // one (after the whole model was replaced without change reports).
    void refresh();

    // Writes what the editor shown still holds back (a range end typed past the
    // other end) into its record: before anything else changes the model.
    void settle_typing();

    // Whether the user typed into an editor's field that still has the focus:
    // its value may be half typed.
    bool typing() const;

    // Passes one incoming message to the monitor.
    void received(const juce::String& name, int channel, Mode mode, int number, int value);
    void set_activity(bool active);

    void paint(juce::Graphics& g) override;
    void resized() override;

    AnalogEditor* analog_editor() const { return analog.get(); }
    DigitalEditor* digital_editor() const { return digital.get(); }
    LEDEditor* led_editor() const { return led_editor_part.get(); }
    MonitorEditor* monitor_editor() const { return monitor.get(); }
    HeadedContainer* analog_section() const { return analog_container.get(); }
    HeadedContainer* digital_section() const { return digital_container.get(); }
    MachineButtons* machine_group() const { return machine_buttons.get(); }
    ComputerButtons* computer_group() const { return computer_buttons.get(); }

private:
    std::unique_ptr<AnalogEditor> analog;
    std::unique_ptr<DigitalEditor> digital;
    std::unique_ptr<LEDEditor> led_editor_part;
    std::unique_ptr<MonitorEditor> monitor;
    std::unique_ptr<MachineButtons> machine_buttons;
    std::unique_ptr<ComputerButtons> computer_buttons;
    std::unique_ptr<BorderComponent> analog_frame;
    std::unique_ptr<BorderComponent> digital_frame;
    std::unique_ptr<BorderComponent> led_frame;
    std::unique_ptr<BorderComponent> monitor_frame;
    std::unique_ptr<PairComponent> digital_pair;
    std::unique_ptr<HeadedContainer> analog_container;
    std::unique_ptr<HeadedContainer> digital_container;
    std::unique_ptr<HeadedContainer> monitor_container;
    std::unique_ptr<HeadedContainer> machine_container;
    std::unique_ptr<HeadedContainer> computer_container;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PanelComponent)
};
