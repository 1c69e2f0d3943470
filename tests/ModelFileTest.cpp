#include "model/Model.h"
#include "model/XmlGuard.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Gives every setting of every record a value different from its default, each
// record its own, and names that XML must escape.
void change_everything(Model& model)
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
std::unique_ptr<juce::XmlElement> default_document()
{
    return juce::XmlDocument::parse(Model(nullptr).write());
}

juce::XmlElement* child(juce::XmlElement& root, const char* tag, int id)
{
    for (auto* e : root.getChildWithTagNameIterator(tag))
        if (e->getIntAttribute("id", -1) == id)
            return e;
    return nullptr;
}
} // namespace

TEST(ModelFile, NewModelDocument)
{
    const auto text = Model(nullptr).write();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    const auto root = juce::XmlDocument::parse(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "ZELTA");
    EXPECT_EQ(root->getStringAttribute("version"), "1");
    ASSERT_EQ(root->getNumChildElements(), 83);

    struct Kind
    {
        const char* tag;
        int first;
        int count;
        juce::StringArray names;
        juce::StringArray values;
    };
    const Kind kinds[]{
        {"Analog",
         0,
         35,
         {"id", "name", "enabled", "mode", "channel", "number", "min", "max", "invert"},
         {"", "", "1", "cc", "1", "1", "0", "127", "0"}},
        {"Digital",
         35,
         24,
         {"id", "name", "enabled", "mode", "channel", "number", "on", "off", "toggle"},
         {"", "", "1", "cc", "1", "1", "0", "127", "0"}},
        {"LED",
         59,
         24,
         {"id", "name", "enabled", "mode", "channel", "ableton", "number"},
         {"", "", "1", "cc", "1", "0", "1"}},
    };
    for (const auto& kind : kinds)
    {
        for (int i = 0; i < kind.count; ++i)
        {
            const auto* e = root->getChildElement(kind.first + i);
            ASSERT_TRUE(e->hasTagName(kind.tag));
            EXPECT_EQ(e->getNumChildElements(), 0);
            ASSERT_EQ(e->getNumAttributes(), kind.names.size());
            for (int a = 0; a < kind.names.size(); ++a)
            {
                EXPECT_EQ(e->getAttributeName(a), kind.names[a]) << kind.tag << " " << i;
                const auto expected = a == 0 ? juce::String(i) : kind.values[a];
                EXPECT_EQ(e->getAttributeValue(a), expected) << kind.tag << " " << i << " " << kind.names[a];
            }
        }
    }

    // Each child starts a line; an element's attributes go on to a further line
    // once a line has passed 60 columns.
    const auto lines = juce::StringArray::fromLines(text);
    const juce::StringArray start{
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "",
        "<ZELTA version=\"1\">",
        "  <Analog id=\"0\" name=\"\" enabled=\"1\" mode=\"cc\" channel=\"1\" number=\"1\" min=\"0\"",
        "          max=\"127\" invert=\"0\"/>",
    };
    for (int i = 0; i < start.size(); ++i)
        EXPECT_EQ(lines[i], start[i]) << i;
    const juce::StringArray end{
        "  <LED id=\"23\" name=\"\" enabled=\"1\" mode=\"cc\" channel=\"1\" ableton=\"0\"",
        "       number=\"1\"/>",
        "</ZELTA>",
    };
    for (int i = 0; i < end.size(); ++i)
        EXPECT_EQ(lines[lines.size() - 4 + i], end[i]) << i;
    EXPECT_EQ(lines[lines.size() - 1], "");
}

TEST(ModelFile, RoundTrips)
{
    // A new model's document leaves a new model as it was.
    Model fresh(nullptr);
    const auto defaults = fresh.write();
    EXPECT_TRUE(fresh.read(defaults));
    EXPECT_EQ(fresh.write(), defaults);

    // Every setting changed, names with characters XML must escape: read into a
    // new model, every value and name comes back.
    Model changed(nullptr);
    change_everything(changed);
    const auto text = changed.write();
    ASSERT_NE(text, defaults);

    Model copy(nullptr);
    ASSERT_TRUE(copy.read(text));
    EXPECT_EQ(copy.write(), text);
    for (int i = 0; i < Model::ANALOG_COUNT; ++i)
    {
        EXPECT_EQ(copy.analog(i)->name(), changed.analog(i)->name());
        EXPECT_EQ(copy.analog(i)->enabled(), changed.analog(i)->enabled());
        EXPECT_EQ(copy.analog(i)->invert(), true);
        EXPECT_EQ(copy.analog(i)->max_value(), 126 - i);
    }
    EXPECT_EQ(copy.digital(23)->name(), changed.digital(23)->name());
    EXPECT_EQ(copy.led(5)->name(), "Light\t5");
}

TEST(ModelFile, ReadingTellsNobody)
{
    struct Counter : ModelOwner, ModelListener
    {
        int reports = 0;
        void on_analog_change(int) override { ++reports; }
        void on_digital_change(int) override { ++reports; }
        void on_led_change(int) override { ++reports; }
        void on_change() override { ++reports; }
    } counter;

    Model source(nullptr);
    change_everything(source);
    Model model(&counter);
    model.analog(0)->set_listener(&counter);
    ASSERT_TRUE(model.read(source.write()));
    EXPECT_EQ(counter.reports, 0);
    EXPECT_EQ(model.write(), source.write());
}

TEST(ModelFile, AcceptsAnyRootAndOrder)
{
    Model source(nullptr);
    change_everything(source);
    const auto expected = source.write();

    const std::function<void(juce::XmlElement&)> variants[]{
        // another root name, no version
        [](juce::XmlElement& root)
        {
            root.setTagName("Settings");
            root.removeAttribute("version");
        },
        // every LED first, buttons in reverse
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
        },
    };
    for (const auto& vary : variants)
    {
        auto root = juce::XmlDocument::parse(expected);
        vary(*root);
        Model model(nullptr);
        EXPECT_TRUE(model.read(root->toString()));
        EXPECT_EQ(model.write(), expected);
    }

    // comments between the elements are ignored
    Model model(nullptr);
    EXPECT_TRUE(model.read(expected.replace("<LED ", "<!-- an LED --><LED ")));
    EXPECT_EQ(model.write(), expected);
}

TEST(ModelFile, MissingBooleansReadAsFalse)
{
    auto root = default_document();
    child(*root, "Analog", 4)->removeAttribute("invert");
    child(*root, "Analog", 4)->removeAttribute("enabled");
    child(*root, "Digital", 4)->removeAttribute("toggle");
    child(*root, "LED", 4)->removeAttribute("ableton");

    Model model(nullptr);
    model.analog(4)->set_invert(1);
    model.digital(4)->set_toggle(true);
    model.led(4)->set_ableton(true);
    ASSERT_TRUE(model.read(root->toString()));
    EXPECT_FALSE(model.analog(4)->invert());
    EXPECT_FALSE(model.analog(4)->enabled());
    EXPECT_FALSE(model.digital(4)->toggle());
    EXPECT_FALSE(model.led(4)->ableton());
}

// Every rejection leaves the whole model exactly as it was, including the records
// that come before the bad element.
TEST(ModelFile, RejectionsLeaveTheModelUnchanged)
{
    using Damage = std::function<void(juce::XmlElement&)>;
    struct Case
    {
        const char* what;
        Damage damage;
    };
    const Case cases[]{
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

    Model before(nullptr);
    change_everything(before);
    const auto original = before.write();

    for (const auto& c : cases)
    {
        auto root = default_document();
        c.damage(*root);
        Model model(nullptr);
        ASSERT_TRUE(model.read(original));
        EXPECT_FALSE(model.read(root->toString())) << c.what;
        EXPECT_EQ(model.write(), original) << c.what;
    }

    for (const char* text : {"", "not xml at all", "<ZELTA version=\"1\">", "<ZELTA/>"})
    {
        Model model(nullptr);
        ASSERT_TRUE(model.read(original));
        EXPECT_FALSE(model.read(text)) << text;
        EXPECT_EQ(model.write(), original) << text;
    }
}

namespace
{
juce::String repeated(const juce::String& piece, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << piece;
    return out.toString();
}
} // namespace

// Texts crafted to exhaust the parser's stack or memory are refused before it
// reads them, and the model stays as it was.
TEST(ModelFile, HostileDocumentsAreRefusedUnparsed)
{
    const auto valid = Model(nullptr).write();
    const auto body = valid.fromFirstOccurrenceOf("?>", false, false);
    const struct
    {
        const char* what;
        juce::String text;
    } cases[]{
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
    };

    Model before(nullptr);
    change_everything(before);
    const auto original = before.write();
    for (const auto& c : cases)
    {
        Model model(nullptr);
        ASSERT_TRUE(model.read(original));
        EXPECT_FALSE(model.read(c.text)) << c.what;
        EXPECT_EQ(model.write(), original) << c.what;
    }
}

// What a person may add by hand to a configuration still reads: comments,
// processing instructions, content inside the records up to the depth limit, and
// anything after the root element, which the parser never reads. (The names
// written here hold every escape the writer uses.)
TEST(ModelFile, PlainXmlAddedByHandStillReads)
{
    Model source(nullptr);
    change_everything(source);
    const auto valid = source.write();
    const struct
    {
        const char* what;
        juce::String text;
    } cases[]{
        {"as written", valid},
        {"comments and instructions",
         valid.replace("<LED id=\"5\"", "<!-- <a><a> & --><?note <x> ?><LED id=\"5\"")},
        {"anything after the root", valid + "<a>&nbsp;<!DOCTYPE"},
    };
    for (const auto& c : cases)
    {
        Model model(nullptr);
        EXPECT_TRUE(model.read(c.text)) << c.what;
        EXPECT_EQ(model.write(), valid) << c.what;
    }

    // Content inside a record up to the limit: the root, a record and fourteen
    // open levels inside it read; one open level more is refused. (The innermost
    // element holds text, so that it is open too.)
    for (const int levels : {14, 15})
    {
        auto root = juce::XmlDocument::parse(valid);
        ASSERT_NE(root, nullptr);
        auto* parent = root->getChildElement(4);
        for (int level = 0; level < levels; ++level)
            parent = parent->createNewChildElement("inner");
        parent->addTextElement("x");
        Model model(nullptr);
        EXPECT_EQ(model.read(root->toString()), levels + 2 <= XmlGuard::MAX_DEPTH) << levels;
    }
}
