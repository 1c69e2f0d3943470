#pragma once

#include "app/MainWindow.h"
#include "chrome/CustomLookAndFeel.h"
#include "chrome/RepaintFallback.h"

// The application object the framework starts: installs the look and feel, builds
// the main window, shows it on initialise and hides it on shutdown.
class ZELTAApp : public juce::JUCEApplication
{
public:
    // The program: the system's MIDI ports, the controller found by itself, and
    // the controller emulator the given function makes built in (none: no
    // "Try Without a ZELTA").
    explicit ZELTAApp(ConnectionPrompt::MakeDemo demo = {});
    // An application whose editor reaches the controller through the given ports.
    explicit ZELTAApp(std::shared_ptr<MIDIPorts> midi_ports);
    ~ZELTAApp() override;

    const juce::String getApplicationName() override { return "ZELTA Editor"; }
    const juce::String getApplicationVersion() override { return "0.9.3"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    // "--demo" on the command line connects to the built-in emulator at once.
    void initialise(const juce::String& command_line) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& command_line) override;
    void systemRequestedQuit() override;

    MainWindow* main_window() const { return window.get(); }

private:
    // The default look and feel from before the window exists until after it is gone.
    CustomLookAndFeel look_and_feel;
    std::unique_ptr<MainWindow> window;
    // Every window of the program keeps painting where the display sends no
    // vertical blanks.
    RepaintFallback repaints;
};
