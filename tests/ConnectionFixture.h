#pragma once

// The whole editor's main component against a controller emulator on virtual
// ports, shared by the tests that drive the editor as a user would.
#include "UiTestSupport.h"
#include "VirtualController.h"

#include "app/FileDialog.h"
#include "app/MainComponent.h"
#include "device/VirtualMIDIPorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ui_test;
using Kind = ControllerEmulator::Kind;
using Settings = ControllerEmulator::Settings;
using Fault = ControllerEmulator::Fault;

namespace connection_test
{
// Mode bytes as the controller keeps them: message type, plus a flag bit for the
// inversion, the toggle or the Ableton mode.
constexpr juce::uint8 NOTE_BYTE = 0x01;
constexpr juce::uint8 CC_BYTE = 0x02;
constexpr juce::uint8 FLAG = 0x10;

inline std::vector<int> bytes(const juce::MidiMessage& m)
{
    return {m.getRawData(), m.getRawData() + m.getRawDataSize()};
}

inline Kind emulator_kind(SettingKind kind)
{
    return kind == SettingKind::ANALOG ? Kind::ANALOG
                                       : (kind == SettingKind::DIGITAL ? Kind::DIGITAL : Kind::LED);
}

// Opens the one file it is given.
struct OneFile : FileDialog
{
    explicit OneFile(juce::File f) : file(std::move(f)) {}
    juce::File choose_to_open(const juce::String&, const juce::File&, const juce::String&) override
    {
        return file;
    }
    juce::File choose_to_save(const juce::String&, const juce::File&, const juce::String&) override
    {
        return {};
    }
    bool confirm_replace(const juce::File&) override { return false; }
    juce::File file;
};

// Counts a record's reports to its listener.
struct Refreshes : ModelListener
{
    int count = 0;
    void on_change() override { ++count; }
};

// The whole editor's main component on virtual ports, with a controller emulator
// listed as "ZELTA" after another device.
class Connection : public testing::Test
{
public:
    Connection()
    {
        ports->add_device("Midi Through", [](const juce::MidiMessage&) {});
        plug_in();
        main = std::make_unique<MainComponent>(ports);
    }

    void plug_in()
    {
        controller = std::make_unique<VirtualController>(*ports, "ZELTA");
        controller->set_current(Kind::ANALOG, 5, {2, CC_BYTE | FLAG, 74, 10, 90});
        controller->set_current(Kind::DIGITAL, 6, {15, NOTE_BYTE | FLAG, 36, 127, 0});
        controller->set_current(Kind::LED, 23, {4, NOTE_BYTE | FLAG, 99, 0, 0});
    }

    // Presses CONNECT with the emulator's ports and waits until the link is up and
    // every setting has arrived.
    bool connect()
    {
        main->connection_prompt().on_midi_connect(1, 1);
        return pump_until([this] { return main->editor_session().link().state() == CONNECTED && synced(); });
    }

    // Every record of the model holds what the controller holds.
    bool synced() const
    {
        for (int i = 0; i < Model::ANALOG_COUNT; ++i)
            if (!matches(*main->editor_session().configuration().analog(i),
                         controller->current(Kind::ANALOG, i)))
                return false;
        for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
            if (!matches(*main->editor_session().configuration().digital(i),
                         controller->current(Kind::DIGITAL, i)) ||
                !matches(*main->editor_session().configuration().led(i), controller->current(Kind::LED, i)))
                return false;
        return true;
    }

    // A disabled control's other settings are not compared: its report carries none.
    static bool matches(const ModelRecord& rec, const Settings& s)
    {
        if ((s.mode & 0x0F) == 0)
            return !rec.enabled();
        return rec.enabled() && rec.midi_channel() == s.channel + 1 &&
               rec.mode() == ((s.mode & 0x0F) == NOTE_BYTE ? NOTE : CC) && rec.number() == s.number;
    }

    static bool matches(const ModelAnalog& rec, const Settings& s)
    {
        if ((s.mode & 0x0F) == 0)
            return !rec.enabled();
        return matches(static_cast<const ModelRecord&>(rec), s) && rec.invert() == ((s.mode & FLAG) != 0) &&
               rec.min_value() == s.first && rec.max_value() == s.second;
    }

    static bool matches(const ModelDigital& rec, const Settings& s)
    {
        if ((s.mode & 0x0F) == 0)
            return !rec.enabled();
        return matches(static_cast<const ModelRecord&>(rec), s) && rec.toggle() == ((s.mode & FLAG) != 0) &&
               rec.on_value() == s.first && rec.off_value() == s.second;
    }

    static bool matches(const ModelLED& rec, const Settings& s)
    {
        if ((s.mode & 0x0F) == 0)
            return !rec.enabled();
        return matches(static_cast<const ModelRecord&>(rec), s) && rec.ableton() == ((s.mode & FLAG) != 0);
    }

    // The model holds the setting as the controller does.
    bool holds(const Model& model, SettingId id) const
    {
        const auto s = controller->current(emulator_kind(id.kind), id.index);
        switch (id.kind)
        {
            case SettingKind::ANALOG:
                return matches(*model.analog(id.index), s);
            case SettingKind::DIGITAL:
                return matches(*model.digital(id.index), s);
            case SettingKind::LED:
            default:
                return matches(*model.led(id.index), s);
        }
    }

    bool prompt_shown() const { return main->connection_prompt().dialog()->isVisible(); }
    // The main component in a window of its own size, as the program shows it.
    std::unique_ptr<Host> show_window()
    {
        auto window = std::make_unique<Host>(*main, main->ideal_width(), main->ideal_height());
        main->setBounds(0, 0, main->ideal_width(), main->ideal_height());
        return window;
    }

    // Whatever the controller did, the model holds only settings that a file
    // can carry: what it writes reads back.
    void expect_model_in_range()
    {
        Model copy(nullptr);
        EXPECT_TRUE(copy.read(main->editor_session().configuration().write()));
    }

    int pings_received() const
    {
        int n = 0;
        for (const auto& m : controller->received())
            if (bytes(m) == std::vector<int>{0xF0, 0x00, 0x21, 0x13, 0x01, 0x15, 0xF7})
                ++n;
        return n;
    }

    std::shared_ptr<VirtualMIDIPorts> ports = std::make_shared<VirtualMIDIPorts>();
    std::unique_ptr<VirtualController> controller;
    std::unique_ptr<MainComponent> main;
};

inline juce::ComboBox* list(MIDIComponent& chooser, int which)
{
    int seen = 0;
    for (auto* child : chooser.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*>(child); box != nullptr && seen++ == which)
            return box;
    return nullptr;
}
} // namespace connection_test

using namespace connection_test;
