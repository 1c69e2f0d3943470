/*
 * Turns the XML layout text into separate lists of analog controls, buttons and LEDs, and answers
 * lookups by id or by point. For each child of the root, read() has the rectangle and position
 * readers check the geometry before it builds the control. Lookups scan a list from its start and
 * return plain pointers to controls the list still owns.
 */
#include "layout/ControlList.h"

#include "resources/Resource.h"

ControlList& ControlList::get()
{
    // Initialised once, even when several threads make the first call together.
    static ControlList instance(juce::String::fromUTF8(rsrc_controls.data, rsrc_controls.size));
    return instance;
}

ControlList::ControlList(const juce::String& text)
{
    // The embedded text is valid; were it damaged, the lookups would return null
    // for the controls that could not be read, which every caller handles.
    read(text);
}

bool ControlList::read(const juce::String& text)
{
    const auto root = juce::XmlDocument::parse(text);
    if (root == nullptr)
        return false;

    for (auto* e : root->getChildIterator())
    {
        ControlType type;
        if (e->hasTagName("Knob"))
            type = KNOB;
        else if (e->hasTagName("Slider"))
            type = SLIDER;
        else if (e->hasTagName("Button"))
            type = BUTTON;
        else if (e->hasTagName("LED"))
            type = LED;
        else
            return false;

        // The default of -1 makes a missing id fail the same test as a negative one.
        const int id = e->getIntAttribute("id", -1);
        if (id < 0)
            return false;
        const int next = e->getIntAttribute("next", -1);
        const auto name = e->getStringAttribute("name");

        juce::Rectangle<int> image;
        if (!read_rectangle(e->getChildByName("ImageRegion"), &image))
            return false;

        // These need no Position element, so they are stored before one is looked for.
        if (type == LED || type == BUTTON)
        {
            (type == LED ? leds : digitals).push_back(std::make_unique<Control>(id, next, type, name, image));
            continue;
        }

        juce::Rectangle<int> position;
        if (!read_position(e->getChildByName("Position"), &position))
            return false;
        // Each control is allocated on its own, so pointers already handed out stay valid when the
        // vector grows.
        analogs.push_back(std::make_unique<Control>(id, next, type, name, image, position));
    }
    return true;
}

bool ControlList::read_rectangle(const juce::XmlElement* e, juce::Rectangle<int>* out)
{
    if (e == nullptr)
        return false;
    const int xmin = e->getIntAttribute("xmin", -1);
    const int ymin = e->getIntAttribute("ymin", -1);
    const int xmax = e->getIntAttribute("xmax", -1);
    const int ymax = e->getIntAttribute("ymax", -1);
    if (xmin < 0 || ymin < 0 || xmax < 0 || ymax < 0)
        return false;
    *out = {xmin, ymin, xmax - xmin, ymax - ymin};
    return true;
}

bool ControlList::read_position(const juce::XmlElement* e, juce::Rectangle<int>* out)
{
    if (e == nullptr)
        return false;
    const int x = e->getIntAttribute("x", -1);
    const int y = e->getIntAttribute("y", -1);
    // Each end falls back to the single coordinate. A knob with x 40 and y 60 becomes (40, 60, 0,
    // 0); a slider with x 40, ymin 10 and ymax 90 becomes (40, 10, 0, 80).
    const int xmin = e->getIntAttribute("xmin", x);
    const int xmax = e->getIntAttribute("xmax", x);
    const int ymin = e->getIntAttribute("ymin", y);
    const int ymax = e->getIntAttribute("ymax", y);
    // A coordinate given neither singly nor as a range is still -1 here and is refused.
    if (xmin < 0 || xmax < 0 || ymin < 0 || ymax < 0)
        return false;
    *out = {xmin, ymin, xmax - xmin, ymax - ymin};
    return true;
}

Control* ControlList::find(const juce::Point<int>& p) const
{
    for (const auto* list : {&analogs, &digitals})
        for (const auto& c : *list)
            if (c->hit(p))
                return c.get();
    return nullptr;
}

Control* ControlList::find_id(const List& list, int id)
{
    // Were an id to occur twice in a list, the one read first would be returned.
    for (const auto& c : list)
        if (c->id() == id)
            return c.get();
    return nullptr;
}

Control* ControlList::find_analog(int id) const
{
    return find_id(analogs, id);
}

Control* ControlList::find_digital(int id) const
{
    return find_id(digitals, id);
}

Control* ControlList::find_led(int id) const
{
    return find_id(leds, id);
}
