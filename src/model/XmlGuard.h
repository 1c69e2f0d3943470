#pragma once

#include <juce_core/juce_core.h>

// Looks at a document's text before the framework's XML parser does. That parser
// descends once per nesting level without a limit, and expands entities declared
// in a document type definition, so a crafted file can exhaust the stack. A
// configuration is a root with flat children: the guard lets through only plain
// XML with shallow nesting and the standard escapes, and refuses everything else
// before anything is parsed.
class XmlGuard
{
public:
    // Deeper documents are refused. A configuration nests two elements deep; the
    // margin leaves room for content added by hand inside the records.
    static constexpr int MAX_DEPTH = 16;

    // True when the parser may be given text: its first element is no deeper than
    // MAX_DEPTH, it has no document type definition, and every tag, attribute,
    // comment, CDATA section and character reference up to that element's end is
    // well formed. Text after the first element is never read by the parser and is
    // not looked at here either.
    static bool acceptable(const juce::String& text) { return verdict(text) == Verdict::ACCEPTABLE; }

    // Why a text is refused, for saying so: nested deeper than MAX_DEPTH, with a
    // document type definition, or else not well formed (which includes a text
    // cut off inside a tag).
    enum class Verdict
    {
        ACCEPTABLE,
        TOO_DEEP,
        DOCUMENT_TYPE,
        MALFORMED
    };
    static Verdict verdict(const juce::String& text);
};
