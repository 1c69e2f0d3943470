#include "views/PanelComponent.h"

#include "chrome/Palette.h"

PanelComponent::PanelComponent()
    : analog(std::make_unique<AnalogEditor>())
    , digital(std::make_unique<DigitalEditor>())
    , led_editor_part(std::make_unique<LEDEditor>())
    , monitor(std::make_unique<MonitorEditor>())
    , machine_buttons(std::make_unique<MachineButtons>())
    , computer_buttons(std::make_unique<ComputerButtons>())
    , analog_frame(std::make_unique<BorderComponent>(analog.get()))
    , digital_frame(std::make_unique<BorderComponent>(digital.get()))
    , led_frame(std::make_unique<BorderComponent>(led_editor_part.get()))
    , monitor_frame(std::make_unique<BorderComponent>(monitor.get()))
    , digital_pair(std::make_unique<PairComponent>(digital_frame.get(), led_frame.get()))
    , analog_container(std::make_unique<HeadedContainer>("CONTROLS", analog_frame.get(), false, false))
    , digital_container(std::make_unique<HeadedContainer>("CONTROLS", digital_pair.get(), false, false))
    , monitor_container(std::make_unique<HeadedContainer>("MONITOR", monitor_frame.get(), false, false))
    , machine_container(std::make_unique<HeadedContainer>("MACHINE", machine_buttons.get(), true, false))
    , computer_container(std::make_unique<HeadedContainer>("COMPUTER", computer_buttons.get(), true, false))
{
    addAndMakeVisible(analog_container.get());
    addChildComponent(digital_container.get());
    addAndMakeVisible(monitor_container.get());
    addAndMakeVisible(machine_container.get());
    addAndMakeVisible(computer_container.get());
    for (auto* editor :
         std::initializer_list<ControlEditor*>{analog.get(), digital.get(), led_editor_part.get()})
        editor->on_escape = [this]
        {
            if (on_escape)
                on_escape();
        };
    digital->on_name_shown = [this](const juce::String& name) { led_editor_part->set_button_name(name); };
}

PanelComponent::~PanelComponent() = default;

void PanelComponent::refresh()
{
    analog->on_change();
    digital->on_change();
    led_editor_part->on_change();
}

void PanelComponent::edit(int index, ModelAnalog* record, bool take_focus)
{
    digital_container->setVisible(false);
    analog_container->setVisible(true);
    analog->begin_edit(index, record, take_focus);
}

void PanelComponent::edit(int index, ModelDigital* button, ModelLED* light, bool take_focus)
{
    analog_container->setVisible(false);
    digital_container->setVisible(true);
    digital->begin_edit(index, button, take_focus);
    led_editor_part->begin_edit(index, light);
}

void PanelComponent::focus_first_field()
{
    if (analog_container->isVisible())
        analog->focus_first_field();
    else
        digital->focus_first_field();
}

bool PanelComponent::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress(juce::KeyPress::escapeKey) || !on_escape)
        return false;
    on_escape();
    return true;
}

void PanelComponent::received(const juce::String& name, int channel, Mode mode, int number, int value)
{
    monitor->set(name, channel, mode, number, value);
}

void PanelComponent::set_activity(bool active)
{
    monitor->set_activity(active);
}

void PanelComponent::paint(juce::Graphics& g)
{
    g.fillAll(LIGHT_COLOUR);
}

void PanelComponent::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    // For W = 1000 the borders fall at b = 286, d = 545 and e = 818, so the monitor starts at 292
    // and is 247 wide. The 6 pixels kept on each side make 12 between neighbours.
    const int b = (int)(W * 3.15 / 11);
    const int d = (W * 6) / 11;
    const int e = (W * 9) / 11;
    analog_container->setBounds(6, 6, b - 12, H - 12);
    digital_container->setBounds(6, 6, b - 12, H - 12);
    monitor_container->setBounds(b + 6, 6, d - b - 12, H - 12);
    machine_container->setBounds(d + 6, 6, e - d - 12, H - 12);
    computer_container->setBounds(e + 6, 6, W - e - 12, H - 12);
}

void PanelComponent::settle_typing()
{
    analog->settle_held_back();
}

bool PanelComponent::typing() const
{
    // The cast gives null when nothing has the focus or when another kind of component has it.
    // isParentOf looks through every level of nesting, which the wrappers make necessary.
    const auto* field = dynamic_cast<const TextEditor*>(juce::Component::getCurrentlyFocusedComponent());
    return field != nullptr && field->typed() && isParentOf(field);
}
