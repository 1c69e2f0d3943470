#pragma once

// What the model's tests and the file reader's fuzzer share: a counter of change
// reports, a model with every setting changed, and the documents the reader must
// accept or refuse (the fuzzer's seeds).

#include "model/Model.h"

#include <functional>
#include <memory>
#include <vector>

namespace model_documents
{
struct Named
{
    const char* what;
    juce::String text;
};

// Counts the reports of a model to its owner and of records to their listener.
struct ReportCounter : ModelOwner, ModelListener
{
    int reports = 0;
    void on_analog_change(int) override { ++reports; }
    void on_digital_change(int) override { ++reports; }
    void on_led_change(int) override { ++reports; }
    void on_change() override { ++reports; }
};

// Gives every setting of every record a value different from its default, each
// record its own, and names that XML must escape.
inline void change_everything(Model& model)
{
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        auto* r = model.analog(i);
        r->set_name("Knob <" + juce::String(i) + "> & \"co\" 'x'\n\u00e9");
        r->set_enabled(i % 2 == 0);
        r->set_mode(NOTE);
        r->set_midi_channel(i % 16 + 1);
        r->set_number(127 - i);
        r->set_min_value(i);
        r->set_max_value(126 - i);
        r->set_invert(1);
    }
    for (int i = 0; i < Model::DIGITAL_COUNT; ++i)
    {
        auto* b = model.digital(i);
        b->set_name(juce::String::fromUTF8("Pad \xe2\x99\xaa ") + juce::String(i));
        b->set_enabled(false);
        b->set_toggle(true);
        b->set_mode(NOTE);
        b->set_midi_channel(16 - i % 16);
        b->set_number(i + 36);
        b->set_on_value(127);
        b->set_off_value(i);

        auto* l = model.led(i);
        l->set_name("Light\t" + juce::String(i));
        l->set_enabled(i % 3 == 0);
        l->set_ableton(true);
        l->set_mode(NOTE);
        l->set_midi_channel(i % 16 + 1);
        l->set_number(100 - i);
    }
}

// The document of a new model as an element tree, for tests that damage it.
inline std::unique_ptr<juce::XmlElement> default_document()
{
    return juce::XmlDocument::parse(Model(nullptr).write());
}

inline juce::XmlElement* child(juce::XmlElement& root, const char* tag, int id)
{
    for (auto* e : root.getChildWithTagNameIterator(tag))
        if (e->getIntAttribute("id", -1) == id)
            return e;
    return nullptr;
}

inline juce::String repeated(const juce::String& piece, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << piece;
    return out.toString();
}

// The document expected in other forms that read to the same model: another root
// name without a version, the records in another order, comments between them.
inline std::vector<Named> reordered_documents(const juce::String& expected)
{
    const auto varied = [&expected](const std::function<void(juce::XmlElement&)>& vary)
    {
        auto root = juce::XmlDocument::parse(expected);
        vary(*root);
        return root->toString();
    };
    return {
        {"another root name, no version", varied(
                                              [](juce::XmlElement& root)
                                              {
                                                  root.setTagName("Settings");
                                                  root.removeAttribute("version");
                                              })},
        {"every LED first, buttons in reverse", varied(
                                                    [](juce::XmlElement& root)
                                                    {
                                                        juce::Array<juce::XmlElement*> moved;
                                                        for (int i = 23; i >= 0; --i)
                                                            moved.add(child(root, "Digital", i));
                                                        for (int i = 23; i >= 0; --i)
                                                            moved.insert(0, child(root, "LED", i));
                                                        for (auto* e : moved)
                                                            root.removeChildElement(e, false);
                                                        for (int i = moved.size(); --i >= 0;)
                                                            root.prependChildElement(moved[i]);
                                                    })},
        {"comments between the elements", expected.replace("<LED ", "<!-- an LED --><LED ")},
    };
}

// Configurations damaged in every way the reader checks, and texts that are no
// configuration at all: each is refused.
inline std::vector<Named> damaged_documents()
{
    using Damage = std::function<void(juce::XmlElement&)>;
    const struct
    {
        const char* what;
        Damage damage;
    } cases[]{
        {"child without id", [](juce::XmlElement& r) { child(r, "Digital", 3)->removeAttribute("id"); }},
        {"negative id", [](juce::XmlElement& r) { child(r, "LED", 0)->setAttribute("id", -1); }},
        {"36th analog control",
         [](juce::XmlElement& r)
         {
             r.addChildElement(new juce::XmlElement(*child(r, "Analog", 0)));
             r.getChildElement(r.getNumChildElements() - 1)->setAttribute("id", 35);
         }},
        {"button id 24", [](juce::XmlElement& r) { child(r, "Digital", 23)->setAttribute("id", 24); }},
        {"two buttons with id 4",
         [](juce::XmlElement& r) { r.addChildElement(new juce::XmlElement(*child(r, "Digital", 4))); }},
        {"an extra Knob element",
         [](juce::XmlElement& r)
         {
             r.addChildElement(new juce::XmlElement("Knob"));
             r.getChildElement(r.getNumChildElements() - 1)->setAttribute("id", 0);
         }},
        {"missing LED", [](juce::XmlElement& r) { r.removeChildElement(child(r, "LED", 23), true); }},
        {"missing analog control",
         [](juce::XmlElement& r) { r.removeChildElement(child(r, "Analog", 0), true); }},
        {"mode in capitals", [](juce::XmlElement& r) { child(r, "Analog", 20)->setAttribute("mode", "CC"); }},
        {"no mode", [](juce::XmlElement& r) { child(r, "LED", 2)->removeAttribute("mode"); }},
        {"analog without min", [](juce::XmlElement& r) { child(r, "Analog", 34)->removeAttribute("min"); }},
        {"analog max 128", [](juce::XmlElement& r) { child(r, "Analog", 1)->setAttribute("max", 128); }},
        {"button channel 17",
         [](juce::XmlElement& r) { child(r, "Digital", 3)->setAttribute("channel", 17); }},
        {"button channel 0", [](juce::XmlElement& r) { child(r, "Digital", 3)->setAttribute("channel", 0); }},
        {"button on value -1", [](juce::XmlElement& r) { child(r, "Digital", 9)->setAttribute("on", -1); }},
        {"button without off", [](juce::XmlElement& r) { child(r, "Digital", 9)->removeAttribute("off"); }},
        {"LED number 128", [](juce::XmlElement& r) { child(r, "LED", 23)->setAttribute("number", 128); }},
        // Element names are compared exactly, not as the framework does, ignoring case.
        {"analog in lower case", [](juce::XmlElement& r) { child(r, "Analog", 3)->setTagName("analog"); }},
        {"DIGITAL in capitals", [](juce::XmlElement& r) { child(r, "Digital", 0)->setTagName("DIGITAL"); }},
        {"Led", [](juce::XmlElement& r) { child(r, "LED", 7)->setTagName("Led"); }},
    };
    std::vector<Named> documents;
    for (const auto& c : cases)
    {
        auto root = default_document();
        c.damage(*root);
        documents.push_back({c.what, root->toString()});
    }
    for (const char* text : {"", "not xml at all", "<ZELTA version=\"1\">", "<ZELTA/>"})
        documents.push_back({text, text});
    return documents;
}

inline constexpr char FUZZ_HANG[]{'<', 'Z', '>', '0', '\xd2', '<', '?', '?', '>', '\xd2', '\xd2'};

// Texts crafted to exhaust the parser's stack, memory or time: each is refused
// unparsed.
inline std::vector<Named> hostile_documents()
{
    const auto valid = Model(nullptr).write();
    const auto body = valid.fromFirstOccurrenceOf("?>", false, false);
    return {
        {"a million levels deep", repeated("<a>", 1000000)},
        {"300,000 levels deep, under the size limit", repeated("<a>", 300000)},
        {"deep before a record", valid.replace("<LED id=\"0\"", repeated("<x>", 40000) + "<LED id=\"0\"")},
        {"an entity that expands itself",
         "<!DOCTYPE ZELTA [<!ENTITY e \"&1e;\">]>" + body.replace("name=\"\"", "name=\"&e;\"")},
        {"any document type", "<!DOCTYPE ZELTA>" + body},
        {"a named reference", valid.replace("name=\"\"", "name=\"&nbsp;\"")},
        {"a reference without its semicolon", valid.replace("name=\"\"", "name=\"&amp\"")},
        {"an unquoted attribute", valid.replace("version=\"1\"", "version=1")},
        {"a comment never closed", valid.replace("<LED id=\"0\"", "<!-- <LED id=\"0\"")},
        {"larger than a configuration can be", valid + repeated(" ", (int)Model::MAX_DOCUMENT_BYTES)},
        // Found by the file reader's fuzzer (the bytes that are not UTF-8 are read
        // as Windows-1252): the parser never finished.
        {"text after a processing instruction",
         juce::String::createStringFromData(FUZZ_HANG, (int)sizeof(FUZZ_HANG))},
        {"text after a processing instruction and a comment",
         valid.replace("<LED id=\"5\"", "<?note?> <!-- --> text<LED id=\"5\"")},
    };
}

// A configuration with a run of count processing instructions between two
// records, as one that reads, and with text after the run, as one the parser
// would never finish. Long runs are what a guard that looks ahead from each
// instruction over the rest of the run takes quadratic time on.
struct InstructionRun
{
    juce::String reads;
    juce::String refused;
};

inline InstructionRun instruction_run(const juce::String& valid, int count)
{
    const auto run = repeated("<?\?>", count); // escaped, not to read as a trigraph
    return {valid.replace("<LED id=\"5\"", run + "<LED id=\"5\""),
            valid.replace("<LED id=\"5\"", run + "text<LED id=\"5\"")};
}

// What a person may add by hand to a valid document that still reads to the same
// model: comments, processing instructions, and anything after the root element,
// which the parser never reads.
inline std::vector<Named> hand_edited_documents(const juce::String& valid)
{
    return {
        {"as written", valid},
        {"comments and instructions",
         valid.replace("<LED id=\"5\"", "<!-- <a><a> & --><?note <x> ?><LED id=\"5\"")},
        {"anything after the root", valid + "<a>&nbsp;<!DOCTYPE"},
    };
}
} // namespace model_documents
