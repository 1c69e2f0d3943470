#include "app/ZELTAApp.h"

ZELTAApp::ZELTAApp()
{
    juce::LookAndFeel::setDefaultLookAndFeel(&look_and_feel);
    // Fonts made before now were resolved through the framework's own look and feel.
    juce::Typeface::clearTypefaceCache();
    window = std::make_unique<MainWindow>();
}

ZELTAApp::~ZELTAApp()
{
    window.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

void ZELTAApp::initialise(const juce::String&)
{
    window->start();
}

void ZELTAApp::shutdown()
{
    window->stop();
}

void ZELTAApp::anotherInstanceStarted(const juce::String&) {}

void ZELTAApp::systemRequestedQuit()
{
    if (window->can_stop())
        quit();
}
