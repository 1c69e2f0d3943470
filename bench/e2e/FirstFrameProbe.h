#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <sys/resource.h>

// Lies over a whole window, draws nothing and takes no clicks. The first time
// the window is painted (this, the topmost child, is painted last) it prints
// the monotonic clock; a second later it prints the process's peak resident
// size and ends the application.
class FirstFrameProbe : public juce::Component, private juce::Timer
{
public:
    FirstFrameProbe() { setInterceptsMouseClicks(false, false); }

    void cover(juce::Component& window)
    {
        window.addAndMakeVisible(*this);
        setBounds(window.getLocalBounds());
    }

    void paint(juce::Graphics&) override
    {
        if (painted)
            return;
        painted = true;
        std::cout << "first_frame_ms " << juce::String(juce::Time::getMillisecondCounterHiRes(), 3)
                  << std::endl;
        startTimer(1000);
    }

private:
    void timerCallback() override
    {
        stopTimer();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::cout << "peak_rss_kb " << usage.ru_maxrss << std::endl;
        juce::JUCEApplication::quit();
    }

    bool painted = false;
};
