#pragma once

#include "model/ConfigurationCheck.h"

#include <juce_core/juce_core.h>

#include <functional>

// Opening and saving configuration files as the window and zelta-cli both do,
// and the one line that says which file failed and why: "broken.zelta is not a
// configuration: Knob 6's channel is 17 (1 to 16 allowed)", "live-set.zelta could
// not be saved: the folder cannot be written". subject names the file in that
// line as its caller shows files (a name, a quoted path).
class ConfigurationFile
{
public:
    // Reads the file, refusing one too large to be a configuration unread, and
    // hands its text to take, which reads it into a model (true when it was a
    // configuration). Empty when taken; else why not.
    static juce::String open(const juce::File& file, const juce::String& subject,
                             const std::function<bool(const juce::String&)>& take);
    // Writes text over the file so that a failure leaves it as it was. Empty when
    // saved; else why not.
    static juce::String save(const juce::File& file, const juce::String& subject, const juce::String& text);

    // Why the configuration reader refuses text, in its terms, with the
    // controls named as the picture names them: "Knob 6's channel is 17 (1 to
    // 16 allowed)", "it ends before LED 24". Empty when it reads.
    static juce::String problem(const juce::String& text);
    // "it is 5.0 MB (a configuration is under 1 MB)".
    static juce::String too_large(juce::int64 bytes);
    // The reason of a finding of the check, in words.
    static juce::String words(const ConfigurationCheck::Finding& finding);
};
