#include "model/XmlGuard.h"

#include <cstring>

namespace
{
// Walks the text the way the framework's parser reads it, one construct at a time.
// Where the parser would read something other than this scanner (a tag, attribute
// or reference of unusual form), the scanner gives up and the text is refused, so
// the depth counted here is never below the depth the parser would reach.
class Scanner
{
public:
    explicit Scanner(const juce::String& text) : p(text.getCharPointer()) {}

    bool run()
    {
        int depth = 0;
        bool started = false;
        while (!p.isEmpty())
        {
            if (started && depth == 0)
                return true; // the first element is complete; the parser stops here
            const auto c = *p;
            if (c == '&')
            {
                if (!reference())
                    return false;
                continue;
            }
            if (c != '<')
            {
                ++p;
                continue;
            }
            if (skip_over("<!--", "-->") || skip_over("<![CDATA[", "]]>"))
            {
                if (failed)
                    return false;
                continue;
            }
            if (skip_over("<?", "?>"))
            {
                if (failed || !skip_to_tag())
                    return false;
                continue;
            }
            if (p[1] == '!')
            {
                // A document type definition, or nothing the format has.
                if (at("<!DOCTYPE"))
                    refusal = XmlGuard::Verdict::DOCUMENT_TYPE;
                return false;
            }
            if (p[1] == '/')
            {
                if (--depth < 0 || !skip_past('>'))
                    return false;
                continue;
            }
            bool empty = false;
            if (!start_tag(empty))
                return false;
            started = true;
            if (!empty && ++depth > XmlGuard::MAX_DEPTH)
            {
                refusal = XmlGuard::Verdict::TOO_DEEP;
                return false;
            }
        }
        return true;
    }

private:
    static bool identifier_char(juce::juce_wchar c)
    {
        return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool at(const char* literal) const
    {
        return juce::CharacterFunctions::compareUpTo(p, juce::CharPointer_ASCII(literal),
                                                     (int)std::strlen(literal)) == 0;
    }

    // Skips a construct that runs from open to close. False when the text does not
    // start with open; a construct that is never closed sets failed.
    bool skip_over(const char* open, const char* close)
    {
        if (!at(open))
            return false;
        p += (int)std::strlen(open);
        const int end = p.indexOf(juce::CharPointer_ASCII(close));
        if (end < 0)
        {
            failed = true;
            return true;
        }
        p += end + (int)std::strlen(close);
        return true;
    }

    // Skips the white space, comments and processing instructions after a
    // processing instruction; true when a tag, or the end of the text, comes next.
    // The parser skips these together when it looks for the next child; if it
    // then finds text, it goes back to read the text from where it was, stops
    // again at the processing instruction, and never finishes. The run is skipped
    // once, not looked ahead over from each of its instructions, so that a long
    // run takes time in proportion to its length. A comment or instruction never
    // closed is refused here as anywhere else.
    bool skip_to_tag()
    {
        for (;;)
        {
            skip_space();
            if (!skip_over("<!--", "-->") && !skip_over("<?", "?>"))
                break;
            if (failed)
                return false; // never closed
        }
        return p.isEmpty() || *p == '<';
    }

    bool skip_past(juce::juce_wchar c)
    {
        const int end = p.indexOf(c);
        if (end < 0)
            return false;
        p += end + 1;
        return true;
    }

    void skip_space() { p.incrementToEndOfWhitespace(); }

    bool name()
    {
        if (!identifier_char(*p))
            return false;
        while (identifier_char(*p))
            ++p;
        return true;
    }

    // A start tag from its '<' to its '>'; empty tells a tag closed with "/>".
    bool start_tag(bool& empty)
    {
        ++p;
        if (!name())
            return false;
        for (;;)
        {
            skip_space();
            if (at("/>"))
            {
                p += 2;
                empty = true;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                empty = false;
                return true;
            }
            if (!name())
                return false;
            skip_space();
            if (*p != '=')
                return false;
            ++p;
            skip_space();
            if (!quoted())
                return false;
        }
    }

    bool quoted()
    {
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        while (*p != quote)
        {
            if (p.isEmpty())
                return false;
            if (*p == '&')
            {
                if (!reference())
                    return false;
            }
            else
            {
                ++p;
            }
        }
        ++p;
        return true;
    }

    // One of the five named escapes or a character reference, closed by ';'.
    bool reference()
    {
        ++p;
        for (const char* escape : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        {
            if (at(escape))
            {
                p += (int)std::strlen(escape);
                return true;
            }
        }
        if (*p != '#')
            return false;
        ++p;
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;
        int digits = 0;
        while (hex ? juce::CharacterFunctions::getHexDigitValue(*p) >= 0
                   : juce::CharacterFunctions::isDigit(*p))
        {
            ++p;
            ++digits;
        }
        if (digits == 0 || digits > (hex ? 8 : 12) || *p != ';')
            return false;
        ++p;
        return true;
    }

public:
    // Why run() refused the text.
    XmlGuard::Verdict refusal = XmlGuard::Verdict::MALFORMED;

private:
    juce::String::CharPointerType p;
    bool failed = false;
};
} // namespace

XmlGuard::Verdict XmlGuard::verdict(const juce::String& text)
{
    Scanner scanner(text);
    return scanner.run() ? Verdict::ACCEPTABLE : scanner.refusal;
}
