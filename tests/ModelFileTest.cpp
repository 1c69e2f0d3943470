#include "ModelDocuments.h"
#include "model/ConfigurationCheck.h"
#include "model/Model.h"
#include "model/XmlGuard.h"

#include <gtest/gtest.h>

using namespace model_documents;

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
    ReportCounter counter;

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
    for (const auto& c : reordered_documents(expected))
    {
        Model model(nullptr);
        EXPECT_TRUE(model.read(c.text)) << c.what;
        EXPECT_EQ(model.write(), expected) << c.what;
    }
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
    Model before(nullptr);
    change_everything(before);
    const auto original = before.write();

    for (const auto& c : damaged_documents())
    {
        Model model(nullptr);
        ASSERT_TRUE(model.read(original));
        EXPECT_FALSE(model.read(c.text)) << c.what;
        EXPECT_EQ(model.write(), original) << c.what;
    }
}

// Texts crafted to exhaust the parser's stack or memory are refused before it
// reads them, and the model stays as it was.
TEST(ModelFile, HostileDocumentsAreRefusedUnparsed)
{
    Model before(nullptr);
    change_everything(before);
    const auto original = before.write();
    for (const auto& c : hostile_documents())
    {
        Model model(nullptr);
        ASSERT_TRUE(model.read(original));
        EXPECT_FALSE(model.read(c.text)) << c.what;
        EXPECT_EQ(model.write(), original) << c.what;
    }
}

// A run of processing instructions filling a document up to the size limit is
// judged like a short one: between the records it reads; followed by text it is
// refused unparsed. (A guard that looked ahead over the rest of the run from each
// instruction took minutes over such a file.)
TEST(ModelFile, LongRunsOfInstructionsAreJudgedLikeShortOnes)
{
    Model source(nullptr);
    change_everything(source);
    const auto valid = source.write();
    const auto longest = (int)(Model::MAX_DOCUMENT_BYTES - valid.getNumBytesAsUTF8()) / 4 - 2;
    for (const int count : {1, 2, 1000, longest})
    {
        const auto run = instruction_run(valid, count);
        ASSERT_LE(run.refused.getNumBytesAsUTF8(), Model::MAX_DOCUMENT_BYTES);
        Model model(nullptr);
        EXPECT_TRUE(model.read(run.reads)) << count;
        EXPECT_EQ(model.write(), valid) << count;
        Model untouched(nullptr);
        EXPECT_FALSE(untouched.read(run.refused)) << count;
        EXPECT_EQ(untouched.write(), Model(nullptr).write()) << count;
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
    for (const auto& c : hand_edited_documents(valid))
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

// The check that names why a document is refused finds a problem exactly when
// the reader refuses it: over every document the reader's fuzzer starts from,
// and over written documents cut short, with a character changed or taken out
// at places picked at random.
TEST(ConfigurationCheck, FindsAProblemExactlyWhenReadRefuses)
{
    Model changed(nullptr);
    change_everything(changed);
    const auto valid = changed.write();
    std::vector<Named> documents{{"a new model", Model(nullptr).write()}};
    for (const auto& group :
         {reordered_documents(valid), hand_edited_documents(valid), damaged_documents(), hostile_documents()})
        documents.insert(documents.end(), group.begin(), group.end());
    const auto run = instruction_run(Model(nullptr).write(), 500);
    documents.push_back({"a run of instructions", run.reads});
    documents.push_back({"text after a run of instructions", run.refused});

    juce::Random random(34);
    const juce::String replacements = "<>/=\"'&;!?-x0 9";
    for (int i = 0; i < 400; ++i)
    {
        const int at = random.nextInt(valid.length());
        juce::String text;
        switch (i % 3)
        {
            case 0:
                text = valid.substring(0, at);
                break;
            case 1:
                text = valid.substring(0, at) +
                       juce::String::charToString(replacements[random.nextInt(replacements.length())]) +
                       valid.substring(at + 1);
                break;
            default:
                text = valid.substring(0, at) + valid.substring(at + 1);
                break;
        }
        documents.push_back({"a damaged written document", text});
    }

    int refused = 0;
    for (const auto& d : documents)
    {
        SCOPED_TRACE(d.what);
        Model model(nullptr);
        const bool reads = model.read(d.text);
        const auto finding = ConfigurationCheck::first_problem(d.text);
        EXPECT_EQ(finding.found(), !reads) << d.text.substring(0, 300);
        refused += reads ? 0 : 1;
    }
    // The random damage reaches both sides.
    EXPECT_GT(refused, 200);
    EXPECT_LT(refused, (int)documents.size());
}

// Each kind of problem is found where the reader first meets it, in its terms:
// the element and its place, the record, the attribute and its value as written.
TEST(ConfigurationCheck, NamesTheFirstProblemInTheReadersTerms)
{
    using Problem = ConfigurationCheck::Problem;
    using Damage = std::function<void(juce::XmlElement&)>;
    const SettingId knob{SettingKind::ANALOG, 5};
    const struct
    {
        const char* what;
        Damage damage;
        Problem problem;
        SettingId record;
        int position;
        juce::String attribute;
        juce::String value;
    } cases[] = {
        {"channel 17", [](juce::XmlElement& r) { child(r, "Analog", 5)->setAttribute("channel", 17); },
         Problem::BAD_VALUE, knob, 0, "channel", "17"},
        {"a channel that is no number",
         [](juce::XmlElement& r) { child(r, "Analog", 5)->setAttribute("channel", "twelve"); },
         Problem::BAD_VALUE, knob, 0, "channel", "twelve"},
        {"no max", [](juce::XmlElement& r) { child(r, "Analog", 5)->removeAttribute("max"); },
         Problem::NO_ATTRIBUTE, knob, 0, "max", ""},
        {"mode in capitals", [](juce::XmlElement& r) { child(r, "Analog", 5)->setAttribute("mode", "CC"); },
         Problem::BAD_VALUE, knob, 0, "mode", "CC"},
        // The mode is read before the integers, and an earlier record before a later one.
        {"two problems in one record, one in a later record",
         [](juce::XmlElement& r)
         {
             child(r, "Analog", 5)->setAttribute("number", 300);
             child(r, "Analog", 5)->setAttribute("mode", "");
             child(r, "Analog", 6)->setAttribute("channel", 0);
         },
         Problem::BAD_VALUE, knob, 0, "mode", ""},
        // Each button is read before the LED of the same index, and before the next button.
        {"an LED before the next button",
         [](juce::XmlElement& r)
         {
             child(r, "LED", 3)->setAttribute("number", 128);
             child(r, "Digital", 4)->setAttribute("on", -1);
         },
         Problem::BAD_VALUE,
         {SettingKind::LED, 3},
         0,
         "number",
         "128"},
        {"button without off",
         [](juce::XmlElement& r) { child(r, "Digital", 9)->removeAttribute("off"); },
         Problem::NO_ATTRIBUTE,
         {SettingKind::DIGITAL, 9},
         0,
         "off",
         ""},
        {"missing LED",
         [](juce::XmlElement& r) { r.removeChildElement(child(r, "LED", 23), true); },
         Problem::MISSING,
         {SettingKind::LED, 23},
         0,
         "",
         ""},
        // The structure is looked at whole before any record.
        {"two buttons with id 4 after a bad channel",
         [](juce::XmlElement& r)
         {
             child(r, "Analog", 0)->setAttribute("channel", 99);
             r.addChildElement(new juce::XmlElement(*child(r, "Digital", 4)));
         },
         Problem::DUPLICATE,
         {SettingKind::DIGITAL, 4},
         84,
         "",
         ""},
        {"child without id",
         [](juce::XmlElement& r) { child(r, "Digital", 3)->removeAttribute("id"); },
         Problem::NO_ID,
         {},
         39,
         "",
         ""},
        {"negative id",
         [](juce::XmlElement& r) { child(r, "LED", 0)->setAttribute("id", -2); },
         Problem::NEGATIVE_ID,
         {},
         60,
         "",
         "-2"},
        {"button id 24",
         [](juce::XmlElement& r) { child(r, "Digital", 23)->setAttribute("id", 24); },
         Problem::ID_TOO_LARGE,
         {},
         59,
         "",
         ""},
        {"Led",
         [](juce::XmlElement& r) { child(r, "LED", 7)->setTagName("Led"); },
         Problem::UNKNOWN_ELEMENT,
         {},
         67,
         "",
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto root = default_document();
        c.damage(*root);
        const auto f = ConfigurationCheck::first_problem(root->toString());
        EXPECT_EQ(f.problem, c.problem);
        EXPECT_EQ(f.position, c.position);
        EXPECT_EQ(f.attribute, c.attribute);
        EXPECT_EQ(f.value, c.value);
        if (c.position == 0)
        {
            EXPECT_TRUE(f.has_record);
            EXPECT_EQ(f.record, c.record);
        }
    }

    // Texts the parser cannot read: empty, cut short (before the record it stops
    // at, or with every record but its root's end), or none of XML's.
    const auto valid = Model(nullptr).write();
    const auto cut_at = [&valid](const char* before)
    { return valid.upToFirstOccurrenceOf(before, false, false); };
    const struct
    {
        const char* what;
        juce::String text;
        Problem problem;
        bool has_record;
        SettingId record;
    } unparsed[] = {
        {"white space only", " \n\t", Problem::EMPTY, false, {}},
        {"before the last LED", cut_at("<LED id=\"23\""), Problem::ENDS_EARLY, true, {SettingKind::LED, 23}},
        {"inside the first button",
         cut_at("<Digital id=\"0\"") + "<Digital id=\"0\" name=\"\" ena",
         Problem::ENDS_EARLY,
         true,
         {SettingKind::DIGITAL, 0}},
        {"before its root's end", cut_at("</ZELTA>"), Problem::ENDS_EARLY, false, {}},
        {"a root only begun", "<ZELTA version=\"1\">", Problem::ENDS_EARLY, true, {SettingKind::ANALOG, 0}},
        {"plain text", "not xml at all", Problem::NOT_XML, false, {}},
        {"a root closed, broken inside",
         valid.replace("<LED id=\"5\"", "<LED id=\"5\" <"),
         Problem::NOT_XML,
         false,
         {}},
        {"deep", repeated("<a>", 20), Problem::TOO_DEEP, false, {}},
        {"a document type",
         "<!DOCTYPE ZELTA>" + valid.fromFirstOccurrenceOf("?>", false, false),
         Problem::DOCUMENT_TYPE,
         false,
         {}},
    };
    for (const auto& c : unparsed)
    {
        SCOPED_TRACE(c.what);
        const auto f = ConfigurationCheck::first_problem(c.text);
        EXPECT_EQ(f.problem, c.problem);
        EXPECT_EQ(f.has_record, c.has_record);
        if (c.has_record)
        {
            EXPECT_EQ(f.record, c.record);
        }
    }
    const auto large =
        ConfigurationCheck::first_problem(valid + repeated(" ", (int)Model::MAX_DOCUMENT_BYTES));
    EXPECT_EQ(large.problem, Problem::TOO_LARGE);
    EXPECT_EQ(large.bytes, valid.getNumBytesAsUTF8() + Model::MAX_DOCUMENT_BYTES);
}
