#include "app/ZELTAApp.h"

ZELTAApp::ZELTAApp()
    : window(std::make_unique<MainWindow>())
{
}

ZELTAApp::~ZELTAApp() = default;

void ZELTAApp::initialise(const juce::String&)
{
    window->start();
}

void ZELTAApp::shutdown()
{
    window->stop();
}

void ZELTAApp::anotherInstanceStarted(const juce::String&)
{
}

void ZELTAApp::systemRequestedQuit()
{
    if (window->can_stop())
        quit();
}
