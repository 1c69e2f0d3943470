#include "chrome/CustomLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

namespace
{
// The framework installs a forgiving X error handler only for a standalone
// application; without one, a window property the server has no atom for (no
// window manager runs under Xvfb) would end the whole test binary.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace
#endif

// The framework is set up once for the whole test binary, as the program does.
int main(int argc, char** argv)
{
#if JUCE_LINUX
    XInitThreads();
    XSetErrorHandler(ignore_x_error);
#endif
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    CustomLookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    const int result = RUN_ALL_TESTS();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    return result;
}
