#include "model/ControlName.h"

bool ControlName::allowed(juce::juce_wchar c)
{
    // The C0 and C1 control characters and DEL.
    return !(c < 0x20 || (c >= 0x7f && c < 0xa0));
}

juce::String ControlName::clean(const juce::String& text)
{
    juce::String out;
    int length = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty() && length < MAX_LENGTH;)
    {
        const auto c = p.getAndAdvance();
        if (!allowed(c))
            continue;
        out << juce::String::charToString(c);
        ++length;
    }
    return out;
}
