#include "layout/ControlNavigation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
const Control* named(const juce::String& name)
{
    for (const auto* c : ControlGroups::controls(ControlList::get(), ControlGroup::ALL))
        if (c->name() == name)
            return c;
    return nullptr;
}

juce::String name_of(const Control* c)
{
    return c == nullptr ? juce::String("(none)") : c->name();
}
} // namespace

// The arrows go to the nearest control that way on the picture: up and down a
// column of knobs and on to its slider, across the rows, from the knobs to the
// buttons and to the cross fader below them, and nowhere past the edge.
TEST(ControlNavigation, ArrowsGoToTheNearestControlThatWay)
{
    const ControlNavigation navigation(ControlList::get());
    struct Move
    {
        const char* from;
        Heading heading;
        const char* to;
    };
    const Move moves[]{
        {"Knob 2", Heading::UP, "Knob 1"},
        {"Knob 1", Heading::RIGHT, "Knob 4"},
        {"Knob 1", Heading::DOWN, "Knob 2"},
        {"Knob 3", Heading::DOWN, "Slider 1"},
        {"Knob 6", Heading::DOWN, "Slider 2"},
        {"Slider 1", Heading::UP, "Knob 3"},
        {"Slider 1", Heading::RIGHT, "Slider 2"},
        {"Slider 2", Heading::LEFT, "Slider 1"},
        {"Knob 4", Heading::LEFT, "Knob 1"},
        {"Knob 24", Heading::RIGHT, "Button 1"},
        {"Button 1", Heading::LEFT, "Knob 24"},
        {"Button 1", Heading::RIGHT, "Button 2"},
        {"Button 1", Heading::DOWN, "Button 7"},
        {"Button 7", Heading::UP, "Button 1"},
        {"Button 21", Heading::DOWN, "Cross Fader"},
        {"Cross Fader", Heading::UP, "Button 22"},
        // The edges of the picture.
        {"Knob 1", Heading::UP, nullptr},
        {"Knob 1", Heading::LEFT, nullptr},
        {"Slider 1", Heading::DOWN, nullptr},
        {"Button 6", Heading::RIGHT, nullptr},
        {"Button 6", Heading::UP, nullptr},
    };
    for (const auto& move : moves)
    {
        const auto* from = named(move.from);
        ASSERT_NE(from, nullptr) << move.from;
        EXPECT_EQ(name_of(navigation.toward(from, move.heading)), move.to == nullptr ? "(none)" : move.to)
            << move.from << " heading " << (int)move.heading;
    }
    EXPECT_EQ(navigation.toward(nullptr, Heading::UP), nullptr);
}

// No control is out of reach: from any control the arrows lead to every other,
// and never to an LED (a button's LED is part of the button).
TEST(ControlNavigation, EveryControlCanBeReachedFromEveryOther)
{
    const ControlNavigation navigation(ControlList::get());
    const auto all = ControlGroups::controls(ControlList::get(), ControlGroup::ALL);
    ASSERT_EQ(all.size(), 59u);
    for (const auto* start : all)
    {
        std::set<const Control*> reached{start};
        std::vector<const Control*> todo{start};
        while (!todo.empty())
        {
            const auto* c = todo.back();
            todo.pop_back();
            for (const auto heading : {Heading::UP, Heading::DOWN, Heading::LEFT, Heading::RIGHT})
                if (const auto* next = navigation.toward(c, heading))
                {
                    EXPECT_NE(next->type(), LED);
                    if (reached.insert(next).second)
                        todo.push_back(next);
                }
        }
        EXPECT_EQ(reached.size(), all.size()) << "from " << start->name();
    }
}

// Home and End go to the ends of the reading order, which follows the layout's
// "next" links: the columns of knobs each with its slider, then the buttons row
// by row. Page Up and Page Down go to the first control of the group before and
// after: knobs, sliders with the cross fader, buttons.
TEST(ControlNavigation, ReadingOrderAndGroups)
{
    const ControlNavigation navigation(ControlList::get());
    const auto& order = navigation.reading_order();
    ASSERT_EQ(order.size(), 59u);
    EXPECT_EQ(name_of(navigation.first()), "Knob 1");
    EXPECT_EQ(name_of(navigation.last()), "Button 24");
    juce::StringArray start;
    for (size_t i = 0; i < 6; ++i)
        start.add(order[i]->name());
    EXPECT_EQ(start.joinIntoString(", "), "Knob 1, Knob 2, Knob 3, Slider 1, Knob 4, Knob 5");
    EXPECT_EQ(name_of(order[35]), "Button 1");
    EXPECT_EQ(std::set<const Control*>(order.begin(), order.end()).size(), 59u);

    const std::pair<const char*, const char*> down[]{
        {"Knob 9", "Slider 1"}, {"Slider 4", "Button 1"}, {"Cross Fader", "Button 1"}, {"Button 9", nullptr}};
    for (const auto& [from, to] : down)
        EXPECT_EQ(name_of(navigation.next_group(named(from))), to == nullptr ? "(none)" : to) << from;
    const std::pair<const char*, const char*> up[]{
        {"Button 9", "Slider 1"}, {"Cross Fader", "Knob 1"}, {"Knob 9", nullptr}};
    for (const auto& [from, to] : up)
        EXPECT_EQ(name_of(navigation.previous_group(named(from))), to == nullptr ? "(none)" : to) << from;
}

// A layout whose links are broken still reads every control once.
TEST(ControlNavigation, BrokenLinksStillReachEveryControl)
{
    const ControlList layout(R"(<Controls>
      <Knob id="0" next="0" name="Knob 1"><ImageRegion xmin="0" ymin="0" xmax="10" ymax="10"/><Position x="5" y="5"/></Knob>
      <Knob id="1" next="7" name="Knob 2"><ImageRegion xmin="20" ymin="0" xmax="30" ymax="10"/><Position x="25" y="5"/></Knob>
      <Button id="0" next="-1" name="Button 1"><ImageRegion xmin="40" ymin="0" xmax="50" ymax="10"/></Button>
    </Controls>)");
    const ControlNavigation navigation(layout);
    ASSERT_EQ(navigation.reading_order().size(), 3u);
    EXPECT_EQ(navigation.first()->name(), "Knob 1");
    EXPECT_EQ(navigation.last()->name(), "Button 1");
    EXPECT_EQ(navigation.toward(navigation.first(), Heading::RIGHT)->name(), "Knob 2");
}
