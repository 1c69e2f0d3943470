#include "views/EditorComponent.h"

#include "chrome/CustomLookAndFeel.h"
#include "chrome/FocusRing.h"
#include "chrome/Palette.h"
#include "layout/ControlList.h"
#include "resources/Picture.h"
#include "views/NameLabels.h"

namespace
{
constexpr int CAPTION_Y = 401;
constexpr int ANALOG_COUNT = 35;
constexpr int MARK_SIZE = 15;
} // namespace

EditorComponent::EditorComponent(EditorListener* editor_listener)
    : listener(editor_listener), picture_size(Picture::bounds(rsrc_screen)), navigation(ControlList::get())
{
    // The picture covers it: nothing under it need be painted.
    setOpaque(true);
    setWantsKeyboardFocus(true);
    // A click on a control leaves the focus to the editor it opens (see mouseDown).
    setMouseClickGrabsKeyboardFocus(false);
    setTitle("ZELTA controls");
    // Its controls are its children to assistive technology, in reading order.
    setFocusContainerType(FocusContainerType::focusContainer);
    int order = 0;
    for (const auto* control : navigation.reading_order())
    {
        parts.push_back(std::make_unique<PictureControl>(*this, *control));
        parts.back()->setExplicitFocusOrder(++order);
        addAndMakeVisible(parts.back().get());
    }
}

// Of the green picture only the controls' rectangles are ever drawn: only they are kept.
void EditorComponent::prepare()
{
    if (screen.is_valid())
        return;
    screen = Picture::decode_palette(rsrc_screen);
    // Every control that can be selected.
    const auto& controls = navigation.reading_order();
    std::vector<juce::Rectangle<int>> areas;
    for (const auto* control : controls)
        areas.push_back(control->image_rectangle());
    auto patches = Picture::decode_palette_areas(rsrc_screen_highlight, areas);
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

void EditorComponent::select_control(const Control& control)
{
    if (control.type() == BUTTON)
        select_digital(control.id());
    else
        select_analog(control.id());
}

void EditorComponent::select_keeping_focus(const Control& control)
{
    const juce::ScopedValueSetter<bool> keeping(keep_focus, true);
    select_control(control);
}

PictureControl* EditorComponent::part(const Control* control) const
{
    for (const auto& p : parts)
        if (&p->control() == control)
            return p.get();
    return nullptr;
}

void EditorComponent::marks_changed(const Control* control)
{
    if (auto* p = part(control))
        if (auto* handler = p->getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void EditorComponent::select(Control* control)
{
    if (control == nullptr)
        return;
    // The selection is stored before the listener is called, so a listener that asks for
    // selected() gets the new control. Picking the same control again reports it again.
    selected_control = control;
    if (listener != nullptr)
    {
        if (control->type() == BUTTON)
            listener->on_select_digital(control->id());
        else
            listener->on_select_analog(control->id());
    }
    // Both the old control and the new one change colour, so the whole view is drawn again.
    repaint();
}

void EditorComponent::set_caption(const juce::String& text, float new_alpha, float new_fill, bool new_failure)
{
    new_fill = juce::jlimit(0.0f, 1.0f, new_fill);
    if (text == caption_text && new_alpha == alpha && new_fill == fill && new_failure == failure)
        return;
    caption_text = text;
    alpha = new_alpha;
    fill = new_fill;
    failure = new_failure;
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
    marks_changed(control);
}

void EditorComponent::set_conflict(const Control* control, bool conflicted_now)
{
    if (control == nullptr || conflicted(control) == conflicted_now)
        return;
    if (conflicted_now)
        conflicts.insert(control);
    else
        conflicts.erase(control);
    repaint(control->image_rectangle().expanded(MARK_SIZE));
    marks_changed(control);
}

void EditorComponent::set_name(const Control* control, const juce::String& new_name)
{
    if (control == nullptr || name(control) == new_name)
        return;
    if (new_name.isEmpty())
        names.erase(control);
    else
        names[control] = new_name;
    if (names_on)
        repaint(NameLabels::area(*control));
}

juce::String EditorComponent::name(const Control* control) const
{
    const auto found = names.find(control);
    return found == names.end() ? juce::String() : found->second;
}

void EditorComponent::show_names(bool shown)
{
    if (names_on == shown)
        return;
    names_on = shown;
    for (const auto& [control, text] : names)
        repaint(NameLabels::area(*control));
}

void EditorComponent::set_position(const Control* control, float new_position)
{
    if (control == nullptr || control->type() == BUTTON || control->type() == LED)
        return;
    new_position = juce::jlimit(0.0f, 1.0f, new_position);
    // A control without an entry is at rest, which differs from standing at 0: a first position of
    // 0 is therefore stored and moves a slider's cap from the middle to its lowest end.
    const auto found = positions.find(control);
    if (found != positions.end() && found->second == new_position)
        return;
    positions[control] = new_position;
    repaint(live_area(*control));
}

void EditorComponent::set_lit(const Control* control, bool now_lit)
{
    if (control == nullptr || control->type() != BUTTON || lit(control) == now_lit)
        return;
    if (now_lit)
        lit_buttons.insert(control);
    else
        lit_buttons.erase(control);
    repaint(live_area(*control));
}

void EditorComponent::clear_live()
{
    // The areas are taken from the two collections, so the repaints have to be requested before
    // these are emptied.
    for (const auto& [control, p] : positions)
        repaint(live_area(*control));
    for (const auto* control : lit_buttons)
        repaint(live_area(*control));
    positions.clear();
    lit_buttons.clear();
}

float EditorComponent::position(const Control* control) const
{
    const auto found = positions.find(control);
    // Stored positions lie between 0 and 1, so -1 cannot be mistaken for one; paint() tests for a
    // negative value.
    return found == positions.end() ? -1.0f : found->second;
}

// A knob's pointer stays inside its picture; a slider's cap reaches 20 pixels
// to each side of its track.
juce::Rectangle<int> EditorComponent::live_area(const Control& control)
{
    // The cap's centre can reach the ends of the track, so the track is widened on every side: 21
    // covers the cap's reach of 20 across the track and of 7.5 along it.
    if (control.type() == SLIDER)
        return control.image_rectangle().getUnion(control.display_position().expanded(21));
    return control.image_rectangle();
}

ControlMark EditorComponent::mark(const Control* control) const
{
    const auto found = marks.find(control);
    return found == marks.end() ? ControlMark::NONE : found->second;
}

// A click on a control selects it, and its editor takes the focus as it always
// did; a click between controls changes nothing but gives the picture the focus.
void EditorComponent::mouseDown(const juce::MouseEvent& event)
{
    auto* control = ControlList::get().find(event.getPosition());
    if (control == nullptr)
        grabKeyboardFocus();
    else
        select(control);
}

bool EditorComponent::keyPressed(const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    const Control* target = nullptr;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        FocusRing::key_moved();
        if (on_enter)
            on_enter();
        return true;
    }
    if (code == juce::KeyPress::upKey)
        target = navigation.toward(selected_control, Heading::UP);
    else if (code == juce::KeyPress::downKey)
        target = navigation.toward(selected_control, Heading::DOWN);
    else if (code == juce::KeyPress::leftKey)
        target = navigation.toward(selected_control, Heading::LEFT);
    else if (code == juce::KeyPress::rightKey)
        target = navigation.toward(selected_control, Heading::RIGHT);
    else if (code == juce::KeyPress::homeKey)
        target = navigation.first();
    else if (code == juce::KeyPress::endKey)
        target = navigation.last();
    else if (code == juce::KeyPress::pageDownKey)
        target = navigation.next_group(selected_control);
    else if (code == juce::KeyPress::pageUpKey)
        target = navigation.previous_group(selected_control);
    else
        return false;
    FocusRing::key_moved();
    // At the edge, or already there, nothing changes: the key is still the picture's.
    if (target != nullptr && target != selected_control)
    {
        select_keeping_focus(*target);
    }
    repaint();
    return true;
}

void EditorComponent::focusGained(FocusChangeType)
{
    repaint();
}

void EditorComponent::focusLost(FocusChangeType)
{
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> EditorComponent::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

void EditorComponent::paint(juce::Graphics& g)
{
    prepare();
    screen.draw(g, 0, 0);

    if (selected_control != nullptr)
    {
        const auto patch = highlights.find(selected_control);
        if (patch != highlights.end())
        {
            const auto corner = selected_control->image_rectangle().getTopLeft();
            patch->second.draw(g, corner.x, corner.y);
        }
    }

    const auto& layout = ControlList::get();
    for (int id = 0; id < ANALOG_COUNT; ++id)
    {
        const auto* control = layout.find_analog(id);
        if (control == nullptr)
            continue;
        const auto track = control->display_position();
        const bool is_selected = control == selected_control;
        const float live = position(control);
        if (control->type() == KNOB)
        {
            draw_knob(g, {track.getX() + track.getWidth() / 2, track.getY() + track.getHeight() / 2},
                      is_selected, live < 0.0f ? 0.0f : live);
        }
        else if (control->type() == SLIDER)
        {
            // A vertical slider's top and a horizontal one's right end are its highest values.
            const bool vertical = track.getHeight() > track.getWidth();
            draw_slider(g, track, is_selected, live < 0.0f ? 0.5f : (vertical ? 1.0f - live : live));
        }
    }

    if (names_on)
        for (const auto& [control, text] : names)
            draw_name(g, *control, text);
    for (const auto* control : lit_buttons)
        draw_lit(g, *control);
    for (const auto& [control, m] : marks)
        draw_mark(g, *control, m);
    for (const auto* control : conflicts)
        draw_conflict(g, *control);
    if (selected_control != nullptr && FocusRing::shows_on(*this))
        CustomLookAndFeel::draw_focus_ring(g, selected_control->image_rectangle().toFloat().expanded(3.0f));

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
        g.setColour((failure ? PINK_COLOUR : GREEN_COLOUR).withAlpha(alpha));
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
    // The pointer is built hanging straight down and turned clockwise. Value 0 gives 45 degrees,
    // the lower left; 0.5 gives 180, straight up; 1 gives 315, the lower right. The factor below
    // converts degrees to radians.
    const float degrees = value * 270.0f + 45.0f;
    g.setColour(WHITE_COLOUR);
    g.fillPath(pointer, juce::AffineTransform::rotation(degrees * 0.017453292f, c.x, c.y));
}

void EditorComponent::draw_slider(juce::Graphics& g, juce::Rectangle<int> line, bool is_selected, float value)
{
    // Here value is the distance from the left or top end, already turned round for vertical
    // sliders by paint(). On a track 100 high, 0.25 puts the cap's centre 25 below the top.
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
    // The rim is a larger white disc, so it has to be drawn before the coloured one.
    g.setColour(WHITE_COLOUR);
    g.fillEllipse(badge.expanded(1.5f));
    g.setColour(m == ControlMark::UNSENT ? BLUE_COLOUR : PINK_COLOUR);
    g.fillEllipse(badge);
    g.setColour(WHITE_COLOUR);
    g.setFont(CustomLookAndFeel::getFont());
    const char* sign = m == ControlMark::UNKNOWN ? "?" : (m == ControlMark::DIFFERS ? "!" : "*");
    g.drawText(sign, badge.translated(0.0f, 0.5f), juce::Justification::centred, false);
}

// The same badge on the control's top left corner, pink with "=": the control
// sends the same message as another.
void EditorComponent::draw_conflict(juce::Graphics& g, const Control& control)
{
    // Marks use the right corner, so a control can carry both badges; with their rims they stay
    // apart on a control at least 25 pixels wide.
    const auto area = control.image_rectangle();
    const juce::Rectangle<float> badge((float)(area.getX() - 4), (float)(area.getY() - 4), (float)MARK_SIZE,
                                       (float)MARK_SIZE);
    g.setColour(WHITE_COLOUR);
    g.fillEllipse(badge.expanded(1.5f));
    g.setColour(PINK_COLOUR);
    g.fillEllipse(badge);
    g.setColour(WHITE_COLOUR);
    g.setFont(CustomLookAndFeel::getFont());
    g.drawText("=", badge.translated(0.0f, 0.5f), juce::Justification::centred, false);
}

// A button held down on the controller glows pink inside its frame.
void EditorComponent::draw_lit(juce::Graphics& g, const Control& control)
{
    // The glow is slightly transparent, so the button's picture shows through it. It stays within
    // image_rectangle(), the area live_area() gives for a button.
    g.setColour(PINK_COLOUR.withAlpha(0.8f));
    g.fillRoundedRectangle(control.image_rectangle().toFloat().reduced(5.0f), 3.0f);
}

// The name in dark letters on a pale strip as wide as the text, so that it reads
// over the picture's scales; an ellipsis ends a name too long for its strip.
void EditorComponent::draw_name(juce::Graphics& g, const Control& control, const juce::String& text)
{
    const auto area = NameLabels::area(control);
    const auto font = CustomLookAndFeel::getFont();
    const int width = juce::jmin(area.getWidth(), font.getStringWidth(text) + 6);
    const auto strip = area.withSizeKeepingCentre(width, area.getHeight());
    g.setColour(WHITE_COLOUR.withAlpha(0.85f));
    g.fillRoundedRectangle(strip.toFloat(), 2.0f);
    g.setFont(font);
    g.setColour(control.type() != LED && &control == selected_control ? GREEN_COLOUR.darker(0.5f)
                                                                      : DARK_COLOUR);
    g.drawText(text, strip.reduced(2, 0), juce::Justification::centred, true);
}
