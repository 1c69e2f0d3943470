// A bare window of the same framework build and the same size as the editor's,
// with the probe that notes its first painted frame: the baseline.
#include "FirstFrameProbe.h"

#include <memory>

class BareProbe : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Bare Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    void initialise(const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow>(
            "Bare Window", juce::Colours::black,
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true);
        window->setUsingNativeTitleBar(true);
        window->centreWithSize(1112, 650);
        window->setVisible(true);
        probe.cover(*window);
    }

    void shutdown() override
    {
        window->removeChildComponent(&probe);
        window.reset();
    }

private:
    FirstFrameProbe probe;
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION(BareProbe)
