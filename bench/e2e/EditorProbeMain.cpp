// The program as shipped (its application object, window and main component on
// the system's MIDI ports), with a probe that notes its first painted frame.
#include "FirstFrameProbe.h"

#include "app/ZELTAApp.h"

class EditorProbe : public ZELTAApp
{
public:
    void initialise(const juce::String& command_line) override
    {
        ZELTAApp::initialise(command_line);
        probe.cover(*main_window());
    }

    void shutdown() override
    {
        main_window()->removeChildComponent(&probe);
        ZELTAApp::shutdown();
    }

private:
    FirstFrameProbe probe;
};

START_JUCE_APPLICATION(EditorProbe)
