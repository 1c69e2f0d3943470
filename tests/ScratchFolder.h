#pragma once

#include <juce_core/juce_core.h>

// A folder of one test's own under the temporary folder: made atomically under a
// random name, so no other test and no other run of the suite beside this one
// can have it, and removed with everything in it when the test ends.
class ScratchFolder
{
public:
    explicit ScratchFolder(const juce::String& prefix = "zelta-test");
    ~ScratchFolder();

    const juce::File& folder() const { return dir; }
    juce::File file(const juce::String& name) const { return dir.getChildFile(name); }
    // The folder outlives the test, for what it holds to be looked at.
    void keep() { kept = true; }

private:
    juce::File dir;
    bool kept = false;

    JUCE_DECLARE_NON_COPYABLE(ScratchFolder)
};
