#include "app/ZELTAApp.h"

#include "device/SystemMIDIPorts.h"

// The program finds the controller by itself and remembers its ports in the
// user's settings.
ZELTAApp::ZELTAApp(ConnectionPrompt::MakeDemo demo) : ZELTAApp(std::make_shared<SystemMIDIPorts>())
{
    auto* main = window->main_component();
    main->connection_prompt().set_demo(std::move(demo));
    main->enable_auto_connect(std::make_unique<PortMemory>(PortMemory::user_settings_file()));
}

ZELTAApp::ZELTAApp(std::shared_ptr<MIDIPorts> midi_ports)
{
    juce::LookAndFeel::setDefaultLookAndFeel(&look_and_feel);
    // Fonts made before now were resolved through the framework's own look and feel.
    juce::Typeface::clearTypefaceCache();
    window = std::make_unique<MainWindow>(std::move(midi_ports));
    window->main_component()->quit_program = [] { juce::JUCEApplicationBase::quit(); };
}

ZELTAApp::~ZELTAApp()
{
    window.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

void ZELTAApp::initialise(const juce::String& command_line)
{
    window->start();
    if (juce::StringArray::fromTokens(command_line, true).contains("--demo"))
        window->main_component()->connection_prompt().try_demo();
}

void ZELTAApp::shutdown()
{
    window->stop();
}

void ZELTAApp::anotherInstanceStarted(const juce::String&) {}

// Closing the window, File > Quit and the system's own request all ask first
// when quitting would lose something.
void ZELTAApp::systemRequestedQuit()
{
    window->main_component()->request_quit();
}
