#include "model/Model.h"

#include "model/XmlGuard.h"

// One element per record of the document, found before any record is read.
struct Model::Elements
{
    // These point into the parsed document, which must outlive them. A slot left null means that
    // no element came for the record; the record's read refuses it later.
    std::array<const juce::XmlElement*, ANALOG_COUNT> analogs{};
    std::array<const juce::XmlElement*, DIGITAL_COUNT> digitals{};
    std::array<const juce::XmlElement*, LED_COUNT> leds{};

    // Files each child under its kind and id; false for an unknown element, an id
    // that is missing or out of range, or a second element for the same record.
    bool collect(const juce::XmlElement& root)
    {
        // Text between elements is a child as well, with an empty tag name, so it ends in the
        // refusal at the bottom of the loop.
        for (auto* child : root.getChildIterator())
        {
            const int id = child->getIntAttribute("id", -1);
            if (id < 0)
                return false;
            // Names are compared exactly: the framework's own comparison ignores case.
            const auto tag = child->getTagName();
            if (tag == "Analog")
            {
                if (!take(analogs, id, child))
                    return false;
            }
            else if (tag == "Digital")
            {
                if (!take(digitals, id, child))
                    return false;
            }
            else if (tag == "LED")
            {
                if (!take(leds, id, child))
                    return false;
            }
            else
            {
                return false;
            }
        }
        return true;
    }

    template<size_t N>
    static bool take(std::array<const juce::XmlElement*, N>& slots, int id, const juce::XmlElement* e)
    {
        // collect has already refused negative ids, so the cast keeps the value. With 35 analog
        // slots, id 34 fits and id 35 is refused.
        if ((size_t)id >= N || slots[(size_t)id] != nullptr)
            return false;
        slots[(size_t)id] = e;
        return true;
    }
};

Model::Model(ModelOwner* model_owner) : owner(model_owner)
{
    for (int i = 0; i < ANALOG_COUNT; ++i)
        analog(i)->set_owner(this, i);
    // One loop serves buttons and LEDs, which relies on DIGITAL_COUNT and LED_COUNT being equal.
    for (int i = 0; i < DIGITAL_COUNT; ++i)
    {
        digital(i)->set_owner(this, i);
        led(i)->set_owner(this, i);
    }
}

void Model::on_analog_change(int index)
{
    if (owner != nullptr)
        owner->on_analog_change(index);
}

void Model::on_digital_change(int index)
{
    if (owner != nullptr)
        owner->on_digital_change(index);
}

void Model::on_name_change(SettingKind kind, int index)
{
    if (owner != nullptr)
        owner->on_name_change(kind, index);
}

void Model::on_led_change(int index)
{
    if (owner != nullptr)
        owner->on_led_change(index);
}

int Model::find_analog(int channel, Mode mode, int number) const
{
    for (int i = 0; i < ANALOG_COUNT; ++i)
    {
        const auto* r = analog(i);
        if (r->midi_channel() == channel && r->mode() == mode && r->number() == number)
            return i;
    }
    return -1;
}

int Model::find_digital(int channel, Mode mode, int number, int value) const
{
    for (int i = 0; i < DIGITAL_COUNT; ++i)
    {
        const auto* r = digital(i);
        if (r->midi_channel() == channel && r->mode() == mode && r->number() == number &&
            r->on_value() == value)
            return i;
    }
    return -1;
}

bool Model::read(const juce::String& text)
{
    // The size comes first, so that an oversized text is not even scanned by the guard.
    if (text.getNumBytesAsUTF8() > MAX_DOCUMENT_BYTES || !XmlGuard::acceptable(text))
        return false;
    const auto root = juce::XmlDocument::parse(text);
    if (root == nullptr)
        return false;

    Elements elements;
    if (!elements.collect(*root))
        return false;

    // Read into a scratch model first, so that a document that fails half way
    // leaves this model exactly as it was.
    Model scratch(nullptr);
    if (!scratch.read_records(elements))
        return false;
    // The same elements have just passed the same checks in the scratch model, so this second pass
    // does not stop half way.
    return read_records(elements);
}

bool Model::read_records(const Elements& elements)
{
    // A complete document has an element for each of the 35 + 24 + 24 = 83 records. The first
    // failure ends the pass and leaves the earlier records already overwritten.
    for (int i = 0; i < ANALOG_COUNT; ++i)
        if (!analog(i)->read(elements.analogs[(size_t)i]))
            return false;
    for (int i = 0; i < DIGITAL_COUNT; ++i)
    {
        if (!digital(i)->read(elements.digitals[(size_t)i]))
            return false;
        if (!led(i)->read(elements.leds[(size_t)i]))
            return false;
    }
    return true;
}

juce::String Model::write() const
{
    juce::XmlElement root("ZELTA");
    root.setAttribute("version", 1);

    // The record's write is not virtual; the auto parameter makes each call use the write of the
    // record's own kind. The new element belongs to root.
    auto add = [&root](const char* tag, int id, const auto& record)
    {
        auto* e = root.createNewChildElement(tag);
        e->setAttribute("id", id);
        record.write(e);
    };
    for (int i = 0; i < ANALOG_COUNT; ++i)
        add("Analog", i, *analog(i));
    for (int i = 0; i < DIGITAL_COUNT; ++i)
        add("Digital", i, *digital(i));
    for (int i = 0; i < LED_COUNT; ++i)
        add("LED", i, *led(i));

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return root.toString(format);
}
