#pragma once

#include "app/StatusCaption.h"
#include "chrome/DialogComponent.h"
#include "chrome/HeadedContainer.h"
#include "chrome/MIDIComponent.h"
#include "device/AutoConnector.h"
#include "session/EditorSession.h"

#include <functional>
#include <memory>

// The connect prompt and every way a pair of ports is opened: the prompt shows
// the port lists while the link is down, the port chooser's CONNECT opens the
// pair picked, the automatic connection opens the controller's pair by itself,
// and "Try Without a ZELTA" moves the link to the controller emulator built into
// the program until it disconnects. Owns the prompt's dialog; its owner places
// it and tells it the link's state.
class ConnectionPrompt : public MIDIComponentListener, private AutoConnectListener
{
public:
    // Makes the ports of the controller emulator built into the program.
    using DemoPorts = std::function<std::shared_ptr<MIDIPorts>()>;

    ConnectionPrompt(EditorSession& session, StatusCaption& caption);
    ~ConnectionPrompt() override;

    // The prompt, over the whole window: a picture and the port chooser.
    DialogComponent* dialog() { return prompt.get(); }
    MIDIComponent* port_chooser() { return ports.get(); }

    // Shows the prompt with the port lists read afresh and the open pair (or else
    // the default pair) chosen; the automatic connection watches the lists.
    void connect();
    // The user's own disconnection: the link closes, and nothing connects by
    // itself until the user connects again.
    void disconnect();

    // From now on the controller is found by itself whenever the prompt shows,
    // and the pair of ports it answered on is remembered in memory.
    void enable_auto_connect(std::unique_ptr<PortMemory> memory);
    AutoConnector* auto_connector() { return auto_connect.get(); }

    // With a built-in emulator, "Try Without a ZELTA" connects to it.
    void set_demo(DemoPorts make_ports) { demo_ports = std::move(make_ports); }
    bool has_demo() const { return demo_ports != nullptr; }
    // Connects to the built-in emulator, leaving any controller; disconnecting
    // leaves it, and the prompt lists the system's ports again.
    void try_demo();
    bool in_demo() const { return demo_source != nullptr; }

    // What the caption says of the connection made.
    juce::String connected_caption() const;

    // The link's state. CONNECTED hides the prompt, tells the automatic
    // connection (unless the link is on the built-in emulator) and says so in the
    // caption. DISCONNECTED moves the link back to its own ports after the
    // emulator and tells the automatic connection; the prompt does not come back
    // here: the owner calls connect() once the rest of the window has heard.
    void on_link_state(MIDIState state);

    // The port chooser's buttons. CONNECT opens the chosen pair, unless it is the
    // pair already open.
    void on_midi_refresh() override;
    void on_midi_connect(int input_index, int output_index) override;

private:
    // The automatic connection's reports: the lists shown afresh, the names
    // chosen staying chosen while listed.
    void on_port_lists_changed(const juce::StringArray& inputs, const juce::StringArray& outputs) override;
    bool on_auto_connect(int input_index, int output_index) override;
    void on_auto_gave_up() override {}

    void fill_port_lists(const juce::StringArray& inputs, const juce::StringArray& outputs, bool keep_choice);

    EditorSession& session;
    StatusCaption& caption;
    std::unique_ptr<PortMemory> port_memory;
    std::unique_ptr<AutoConnector> auto_connect;
    DemoPorts demo_ports;
    // The link's own ports while it is on the built-in emulator's.
    std::shared_ptr<MIDIPorts> demo_source;
    // Disconnections still to be reported by the ports left for the emulator.
    int leaving = 0;
    std::unique_ptr<MIDIComponent> ports;
    std::unique_ptr<HeadedContainer> ports_frame;
    std::unique_ptr<DialogComponent> prompt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConnectionPrompt)
};
