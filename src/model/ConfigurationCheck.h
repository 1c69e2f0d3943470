#pragma once

#include "model/Model.h"
#include "model/SettingId.h"

// Why Model::read refuses a text: the first thing in it that the reader does not
// take, looked for in the order the reader meets it (the size, the XML, each
// child's element name and id, then each record's attributes), in the reader's
// terms. It finds a problem exactly when read returns false.
class ConfigurationCheck
{
public:
    enum class Problem
    {
        NONE,
        TOO_LARGE,       // bytes: the text's size in UTF-8
        EMPTY,           // nothing but white space
        NOT_XML,         // not well formed, and not a configuration cut short
        ENDS_EARLY,      // cut short: the text stops before record (or, with none, before its root's end)
        TOO_DEEP,        // nested deeper than any configuration
        DOCUMENT_TYPE,   // a document type definition
        NO_ID,           // the child at position has no id
        NEGATIVE_ID,     // the child at position has a negative id (value)
        UNKNOWN_ELEMENT, // the child at position is no Analog, Digital or LED element
        ID_TOO_LARGE,    // element's id is past the last record of its kind
        DUPLICATE,       // a second element for record
        MISSING,         // no element for record
        NO_ATTRIBUTE,    // record's element lacks attribute ("mode", or an integer)
        BAD_VALUE        // record's attribute holds value, which is not allowed
    };

    struct Finding
    {
        Problem problem = Problem::NONE;
        SettingId record; // the record concerned, where there is one
        bool has_record = false;
        juce::String element; // the child's element name
        int position = 0;     // the child's place among the root's children, from 1
        int id = -1;
        juce::String attribute;
        juce::String value; // as the file writes it
        size_t bytes = 0;

        bool found() const { return problem != Problem::NONE; }
    };

    // The first problem of the text; Problem::NONE when Model::read takes it.
    static Finding first_problem(const juce::String& text);

    // The values an attribute of a record allows: "1 to 16", "0 to 127", or for
    // mode "\"cc\" or \"note\"".
    static juce::String allowed(const juce::String& attribute);
};
