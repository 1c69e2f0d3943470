#include "ModelDocuments.h"
#include "ScratchFolder.h"

#include "session/ConfigurationFile.h"

#include <gtest/gtest.h>

using namespace model_documents;

// Each problem the reader meets first, in words: the record by the name the
// picture gives it, the element, id, attribute and value as the file writes
// them, and the values allowed.
TEST(ConfigurationFile, SaysWhatIsWrongInTheReadersTermsWithThePicturesNames)
{
    using Damage = std::function<void(juce::XmlElement&)>;
    const struct
    {
        const char* what;
        Damage damage;
        juce::String words;
    } cases[] = {
        {"channel 17", [](juce::XmlElement& r) { child(r, "Analog", 5)->setAttribute("channel", 17); },
         "Knob 6's channel is 17 (1 to 16 allowed)"},
        {"a channel that is no number",
         [](juce::XmlElement& r) { child(r, "Analog", 5)->setAttribute("channel", "twelve"); },
         "Knob 6's channel is \"twelve\" (1 to 16 allowed)"},
        {"mode in capitals", [](juce::XmlElement& r) { child(r, "Analog", 5)->setAttribute("mode", "CC"); },
         "Knob 6's mode is \"CC\" (\"cc\" or \"note\" allowed)"},
        {"no mode", [](juce::XmlElement& r) { child(r, "LED", 2)->removeAttribute("mode"); },
         "LED 3 has no mode"},
        {"button on value -1", [](juce::XmlElement& r) { child(r, "Digital", 9)->setAttribute("on", -1); },
         "Button 10's on is -1 (0 to 127 allowed)"},
        {"analog max 128", [](juce::XmlElement& r) { child(r, "Analog", 3)->setAttribute("max", 128); },
         "Knob 1's max is 128 (0 to 127 allowed)"},
        {"missing LED", [](juce::XmlElement& r) { r.removeChildElement(child(r, "LED", 23), true); },
         "it has no LED 24 (LED id 23)"},
        {"two buttons with id 4",
         [](juce::XmlElement& r) { r.addChildElement(new juce::XmlElement(*child(r, "Digital", 4))); },
         "it has Button 5 twice (Digital id 4)"},
        {"child without id", [](juce::XmlElement& r) { child(r, "Digital", 3)->removeAttribute("id"); },
         "its 39th element (Digital) has no id"},
        {"negative id", [](juce::XmlElement& r) { child(r, "LED", 0)->setAttribute("id", -1); },
         "its 60th element (LED) has id -1 (0 or more allowed)"},
        {"36th analog control",
         [](juce::XmlElement& r)
         {
             r.addChildElement(new juce::XmlElement(*child(r, "Analog", 0)));
             r.getChildElement(r.getNumChildElements() - 1)->setAttribute("id", 35);
         },
         "its 84th element (Analog) has id 35 (0 to 34 allowed)"},
        {"an extra Knob element",
         [](juce::XmlElement& r)
         {
             auto* knob = r.createNewChildElement("Knob");
             knob->setAttribute("id", 0);
         },
         "its 84th element is a Knob element (a configuration has Analog, Digital and LED ones)"},
        {"Led", [](juce::XmlElement& r) { child(r, "LED", 7)->setTagName("Led"); },
         "its 67th element is a Led element (a configuration has Analog, Digital and LED ones)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto root = default_document();
        c.damage(*root);
        EXPECT_EQ(ConfigurationFile::problem(root->toString()), c.words);
    }

    const auto valid = Model(nullptr).write();
    const struct
    {
        const char* what;
        juce::String text;
        juce::String words;
    } texts[] = {
        {"a new model", valid, ""},
        {"nothing", "", "it is empty"},
        {"plain text", "not xml at all", "it is not XML"},
        {"cut before the last LED", valid.upToFirstOccurrenceOf("<LED id=\"23\"", false, false),
         "it ends before LED 24"},
        {"cut before its root's end", valid.upToFirstOccurrenceOf("</ZELTA>", false, false),
         "it ends before its ZELTA element is closed"},
        {"deep", repeated("<a>", 300000), "its elements are nested deeper than 16 levels"},
        {"a document type", "<!DOCTYPE ZELTA>" + valid.fromFirstOccurrenceOf("?>", false, false),
         "it has a document type definition (a configuration has none)"},
        {"larger than a configuration can be", valid + repeated(" ", 5 * 1024 * 1024),
         "it is 5.0 MB (a configuration is under 1 MB)"},
    };
    for (const auto& c : texts)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConfigurationFile::problem(c.text), c.words);
    }
}

// Opening names the file as its caller shows it and tells a file that cannot be
// read from one that is no configuration; nothing is handed on that was not read
// whole. A save that fails says why and leaves no file.
TEST(ConfigurationFile, OpenAndSaveSayWhichFileAndWhy)
{
    const ScratchFolder scratch;
    const auto good = scratch.file("good.zelta");
    ASSERT_TRUE(good.replaceWithText(Model(nullptr).write()));
    const auto broken = scratch.file("broken.zelta");
    ASSERT_TRUE(broken.replaceWithText("<ZELTA>"));
    const auto large = scratch.file("large.zelta");
    {
        juce::FileOutputStream out(large);
        out.setPosition(3 * 1024 * 1024 + 200 * 1024);
        out.writeByte(' ');
    }

    int taken = 0;
    const auto take = [&taken](const juce::String& text)
    {
        ++taken;
        return Model(nullptr).read(text);
    };
    EXPECT_EQ(ConfigurationFile::open(good, "good.zelta", take), "");
    EXPECT_EQ(ConfigurationFile::open(broken, "broken.zelta", take),
              "broken.zelta is not a configuration: it ends before Slider 1");
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(ConfigurationFile::open(large, "\"large.zelta\"", take),
              "\"large.zelta\" is not a configuration: it is 3.2 MB (a configuration is under 1 MB)");
    EXPECT_EQ(ConfigurationFile::open(scratch.file("none.zelta"), "none.zelta", take),
              "none.zelta could not be opened: it does not exist");
    EXPECT_EQ(ConfigurationFile::open(scratch.folder(), "it", take),
              "it could not be opened: it is a folder");
    EXPECT_EQ(taken, 2);

    const auto text = Model(nullptr).write();
    EXPECT_EQ(ConfigurationFile::save(scratch.file("saved.zelta"), "saved.zelta", text), "");
    EXPECT_EQ(scratch.file("saved.zelta").loadFileAsString(), text);
    EXPECT_EQ(ConfigurationFile::save(scratch.file("gone/live-set.zelta"), "live-set.zelta", text),
              "live-set.zelta could not be saved: the folder does not exist");
    EXPECT_EQ(ConfigurationFile::save(scratch.folder(), "it", text), "it could not be saved: it is a folder");
    EXPECT_EQ(ConfigurationFile::too_large(100), "it is over 1 MB (a configuration is under 1 MB)");
    EXPECT_EQ(scratch.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 4);
}
