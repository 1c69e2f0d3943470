#pragma once

#include "app/StatusCaption.h"
#include "chrome/ConnectComponent.h"
#include "chrome/DialogComponent.h"
#include "chrome/HeadedContainer.h"
#include "chrome/MIDIComponent.h"
#include "device/AutoConnector.h"
#include "device/BuiltInDemo.h"
#include "session/EditorSession.h"

#include <functional>
#include <memory>

// The connect prompt and every way a pair of ports is opened: the prompt shows
// the port lists while the link is down (and says so when there are none), the
// port chooser's CONNECT opens the pair picked, the automatic connection opens
// the controller's pair by itself, "EDIT WITHOUT A ZELTA" puts the prompt aside
// so that the editor works without a controller until one connects, and "Try
// Without a ZELTA" moves the link to the controller emulator built into the
// program until it disconnects. Owns the prompt's dialog and the emulator; its
// owner places the dialog and tells it the link's state.
class ConnectionPrompt : public MIDIComponentListener, private AutoConnectListener
{
public:
    // Makes the controller emulator built into the program.
    using MakeDemo = std::function<std::unique_ptr<BuiltInDemo>()>;

    // What the prompt says when the computer lists no port at all and its MIDI
    // system runs.
    static constexpr const char* NO_PORTS = "No MIDI ports found: plug in your ZELTA, or work without one";

    ConnectionPrompt(EditorSession& session, StatusCaption& caption);
    ~ConnectionPrompt() override;

    // The prompt, over the whole window: a picture, the port chooser and the
    // ways on without a controller.
    DialogComponent* dialog() { return prompt.get(); }
    MIDIComponent* port_chooser() { return ports.get(); }
    ConnectComponent* choices() { return content.get(); }

    // Shows the prompt with the port lists read afresh and the open pair (or else
    // the default pair) chosen; the automatic connection watches the lists. A
    // prompt put aside comes back ("Connect...").
    void connect();
    // The link went down: the lists are read afresh and watched as by connect(),
    // but a prompt the user put aside stays aside, unless a controller connected
    // since (its loss brings the prompt back).
    void on_link_down();
    // "EDIT WITHOUT A ZELTA": the prompt goes aside and the editor works without
    // a controller; the automatic connection still connects when the controller
    // appears. on_put_aside is told after.
    void edit_without();
    bool put_aside() const { return aside; }
    std::function<void()> on_put_aside;
    // The user's own disconnection: the link closes, and nothing connects by
    // itself until the user connects again.
    void disconnect();

    // From now on the controller is found by itself whenever the prompt shows,
    // and the pair of ports it answered on is remembered in memory.
    void enable_auto_connect(std::unique_ptr<PortMemory> memory);
    AutoConnector* auto_connector() { return auto_connect.get(); }

    // With a built-in emulator, "Try Without a ZELTA" connects to it. The
    // emulator is made at the first try and kept for the whole run, so that
    // what it holds and what was saved to its memory is there at the next try.
    void set_demo(MakeDemo make);
    bool has_demo() const { return make_demo != nullptr; }
    // Connects to the built-in emulator, leaving any controller; disconnecting
    // leaves it, and the prompt lists the system's ports again.
    void try_demo();
    bool in_demo() const { return demo_source != nullptr; }
    // "Play the Demo ZELTA": while connected to the built-in emulator, it
    // performs for BuiltInDemo::PERFORMANCE_MS; the performance ends at once when
    // the link leaves it.
    void play_demo();
    bool demo_playing() const { return demo != nullptr && demo->playing(); }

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
    // Reads the lists afresh, shows them (and the prompt unless it is aside)
    // and has the automatic connection watch them.
    void show_lists();

    EditorSession& session;
    StatusCaption& caption;
    std::unique_ptr<PortMemory> port_memory;
    std::unique_ptr<AutoConnector> auto_connect;
    MakeDemo make_demo;
    std::unique_ptr<BuiltInDemo> demo;
    // The link's own ports while it is on the built-in emulator's.
    std::shared_ptr<MIDIPorts> demo_source;
    // Disconnections still to be reported by the ports left for the emulator.
    int leaving = 0;
    // The user works without a controller; the prompt is hidden until one
    // connects or the user asks for it.
    bool aside = false;
    std::unique_ptr<MIDIComponent> ports;
    std::unique_ptr<HeadedContainer> ports_frame;
    std::unique_ptr<ConnectComponent> content;
    std::unique_ptr<DialogComponent> prompt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConnectionPrompt)
};
