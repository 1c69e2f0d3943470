#include "views/EditorComponent.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/Palette.h"
#include "layout/ControlList.h"
#include "resources/Picture.h"

#include <algorithm>

namespace
{
constexpr int CAPTION_Y = 401;
constexpr int ANALOG_COUNT = 35;
constexpr int MARK_SIZE = 15;

// Every analog control and button of the layout: the controls that can be selected.
std::vector<const Control*> selectable_controls()
{
    const auto& layout = ControlList::get();
    std::vector<const Control*> controls;
    for (int id = 0; id < layout.analog_count(); ++id)
        controls.push_back(layout.find_analog(id));
    for (int id = 0; id < layout.digital_count(); ++id)
        controls.push_back(layout.find_digital(id));
    controls.erase(std::remove(controls.begin(), controls.end(), nullptr), controls.end());
    return controls;
}
} // namespace

EditorComponent::EditorComponent(EditorListener* editor_listener)
    : listener(editor_listener), picture_size(Picture::bounds(rsrc_screen))
{
    // The picture covers it: nothing under it need be painted.
    setOpaque(true);
}

// Of the green picture only the controls' rectangles are ever drawn: only they are kept.
void EditorComponent::prepare()
{
    if (screen.isValid())
        return;
    screen = Picture::decode(rsrc_screen);
    const auto controls = selectable_controls();
    std::vector<juce::Rectangle<int>> areas;
    for (const auto* control : controls)
        areas.push_back(control->image_rectangle());
    auto patches = Picture::decode_areas(rsrc_screen_highlight, areas);
    for (size_t i = 0; i < controls.size(); ++i)
        highlights.emplace(controls[i], std::move(patches[i]));
}

EditorComponent::~EditorComponent() = default;

void EditorComponent::select_analog(int id)
{
    select(ControlList::get().find_analog(id));
}

void EditorComponent::select_digital(int id)
{
    select(ControlList::get().find_digital(id));
}

void EditorComponent::select(Control* control)
{
    if (control == nullptr)
        return;
    selected_control = control;
    if (listener != nullptr)
    {
        if (control->type() == BUTTON)
            listener->on_select_digital(control->id());
        else
            listener->on_select_analog(control->id());
    }
    repaint();
}

void EditorComponent::set_caption(const juce::String& text, float new_alpha, float new_fill)
{
    new_fill = juce::jlimit(0.0f, 1.0f, new_fill);
    if (text == caption_text && new_alpha == alpha && new_fill == fill)
        return;
    caption_text = text;
    alpha = new_alpha;
    fill = new_fill;
    repaint();
}

void EditorComponent::set_mark(const Control* control, ControlMark new_mark)
{
    if (control == nullptr || mark(control) == new_mark)
        return;
    if (new_mark == ControlMark::NONE)
        marks.erase(control);
    else
        marks[control] = new_mark;
    repaint(control->image_rectangle().expanded(MARK_SIZE));
}

ControlMark EditorComponent::mark(const Control* control) const
{
    const auto found = marks.find(control);
    return found == marks.end() ? ControlMark::NONE : found->second;
}

// A click between controls changes nothing.
void EditorComponent::mouseDown(const juce::MouseEvent& event)
{
    select(ControlList::get().find(event.getPosition()));
}

void EditorComponent::paint(juce::Graphics& g)
{
    prepare();
    g.drawImageAt(screen, 0, 0);

    if (selected_control != nullptr)
    {
        const auto patch = highlights.find(selected_control);
        if (patch != highlights.end())
        {
            const auto corner = selected_control->image_rectangle().getTopLeft();
            g.drawImageAt(patch->second, corner.x, corner.y);
        }
    }

    const auto& layout = ControlList::get();
    for (int id = 0; id < ANALOG_COUNT; ++id)
    {
        const auto* control = layout.find_analog(id);
        if (control == nullptr)
            continue;
        const auto position = control->display_position();
        const bool is_selected = control == selected_control;
        if (control->type() == KNOB)
            draw_knob(g,
                      {position.getX() + position.getWidth() / 2, position.getY() + position.getHeight() / 2},
                      is_selected, 0.0f);
        else if (control->type() == SLIDER)
            draw_slider(g, position, is_selected, 0.5f);
    }

    for (const auto& [control, m] : marks)
        draw_mark(g, *control, m);

    if (caption_text.isEmpty())
        return;
    const auto font = CustomLookAndFeel::getFont();
    const int text_width = font.getStringWidth(caption_text);
    const juce::Rectangle<int> box((getWidth() - text_width) / 2 - 4, CAPTION_Y, text_width + 8,
                                   (int)(font.getHeight() + 8.0f));
    if (fill < 1.0f)
    {
        // Work in progress: the green fills the box from the left as it goes.
        g.setColour(MID_COLOUR.withAlpha(alpha));
        g.fillRect(box);
        g.setColour(GREEN_COLOUR.withAlpha(alpha));
        g.fillRect(box.withWidth(juce::roundToInt((float)box.getWidth() * fill)));
    }
    else
    {
        g.setColour(GREEN_COLOUR.withAlpha(alpha));
        g.fillRect(box);
    }
    g.setFont(font);
    g.setColour(WHITE_COLOUR.withAlpha(alpha));
    g.drawText(caption_text, box, juce::Justification::centred, false);
}

void EditorComponent::draw_knob(juce::Graphics& g, juce::Point<int> centre, bool is_selected, float value)
{
    const auto c = centre.toFloat();
    g.setColour(is_selected ? GREEN_COLOUR : MID_COLOUR);
    g.fillEllipse(c.x - 13.0f, c.y - 13.0f, 26.0f, 26.0f);

    juce::Path pointer;
    pointer.addRectangle(c.x - 1.5f, c.y, 3.0f, 13.0f);
    const float degrees = value * 270.0f + 45.0f;
    g.setColour(WHITE_COLOUR);
    g.fillPath(pointer, juce::AffineTransform::rotation(degrees * 0.017453292f, c.x, c.y));
}

void EditorComponent::draw_slider(juce::Graphics& g, juce::Rectangle<int> line, bool is_selected, float value)
{
    const float x = (float)line.getX() + (float)line.getWidth() * value;
    const float y = (float)line.getY() + (float)line.getHeight() * value;
    const auto colour = is_selected ? GREEN_COLOUR : MID_COLOUR;
    const bool vertical = line.getHeight() > line.getWidth();
    const auto cap = vertical ? juce::Rectangle<float>(x - 20.0f, y - 7.5f, 40.0f, 15.0f)
                              : juce::Rectangle<float>(x - 7.5f, y - 20.0f, 15.0f, 40.0f);
    const auto stripe = vertical ? juce::Rectangle<float>(x - 20.0f, y - 1.5f, 40.0f, 3.0f)
                                 : juce::Rectangle<float>(x - 1.5f, y - 20.0f, 3.0f, 40.0f);
    g.setColour(colour);
    g.fillRect(cap);
    g.setColour(WHITE_COLOUR);
    g.fillRect(stripe);
}

// A round badge on the control's top right corner: pink with "?" for a value not
// read from the controller, pink with "!" for one the controller kept, blue with
// "*" for a change not yet on the controller.
void EditorComponent::draw_mark(juce::Graphics& g, const Control& control, ControlMark m)
{
    const auto area = control.image_rectangle();
    const juce::Rectangle<float> badge((float)(area.getRight() - MARK_SIZE + 4), (float)(area.getY() - 4),
                                       (float)MARK_SIZE, (float)MARK_SIZE);
    g.setColour(WHITE_COLOUR);
    g.fillEllipse(badge.expanded(1.5f));
    g.setColour(m == ControlMark::UNSENT ? BLUE_COLOUR : PINK_COLOUR);
    g.fillEllipse(badge);
    g.setColour(WHITE_COLOUR);
    g.setFont(CustomLookAndFeel::getFont());
    const char* sign = m == ControlMark::UNKNOWN ? "?" : (m == ControlMark::DIFFERS ? "!" : "*");
    g.drawText(sign, badge.translated(0.0f, 0.5f), juce::Justification::centred, false);
}
