#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework's message loop is set up once for the whole test binary, as the
// command line does; nothing of the window is linked in.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
