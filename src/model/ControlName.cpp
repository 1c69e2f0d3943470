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

namespace
{
// The capital of a small letter of the Latin, Greek and Cyrillic alphabets; any
// other character as it is.
juce::juce_wchar capital(juce::juce_wchar c)
{
    if (c < 0x80)
        return juce::CharacterFunctions::toUpperCase(c);
    if ((c >= 0xe0 && c <= 0xfe && c != 0xf7) || (c >= 0x3b1 && c <= 0x3cb && c != 0x3c2) ||
        (c >= 0x430 && c <= 0x44f))
        return c - 0x20;
    if (c == 0xff)
        return 0x178;
    if (c >= 0x450 && c <= 0x45f)
        return c - 0x50;
    // Latin Extended-A pairs its letters capital first, except where it pairs
    // them the other way round.
    const bool capital_odd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
    if (c >= 0x100 && c <= 0x17f && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17f)
        return (c % 2 == 0) == capital_odd ? c - 1 : c;
    return c;
}
} // namespace

juce::String ControlName::capitals(const juce::String& name)
{
    juce::String out;
    for (auto p = name.getCharPointer(); !p.isEmpty();)
        out << juce::String::charToString(capital(p.getAndAdvance()));
    return out;
}
