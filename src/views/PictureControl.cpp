#include "views/PictureControl.h"

#include "views/EditorComponent.h"

namespace
{
// The marks, read only: they change as the controller answers, never from here.
class MarksValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit MarksValue(const PictureControl& owner) : part(owner) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override
    {
        const auto& picture = part.picture();
        return PictureControl::marks_in_words(picture.mark(&part.control()),
                                              picture.conflicted(&part.control()));
    }
    void setValueAsString(const juce::String&) override {}

private:
    const PictureControl& part;
};

class ControlHandler : public juce::AccessibilityHandler
{
public:
    explicit ControlHandler(PictureControl& owner)
        : juce::AccessibilityHandler(
              owner,
              owner.control().type() == BUTTON ? juce::AccessibilityRole::button
                                               : juce::AccessibilityRole::slider,
              juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [&owner]
                                                     { owner.picture().select_control(owner.control()); }),
              Interfaces{std::make_unique<MarksValue>(owner)})
        , part(owner)
    {
    }

    juce::String getTitle() const override { return part.control().name(); }
    juce::String getDescription() const override { return part.picture().describe(part.control()); }
    juce::AccessibleState getCurrentState() const override
    {
        auto state = juce::AccessibilityHandler::getCurrentState().withSelectable();
        return part.picture().selected() == &part.control() ? state.withSelected() : state;
    }

private:
    PictureControl& part;
};
} // namespace

PictureControl::PictureControl(EditorComponent& picture, const Control& control)
    : owner(picture), shown(control)
{
    setInterceptsMouseClicks(false, false);
    setBounds(control.image_rectangle());
}

juce::String PictureControl::marks_in_words(ControlMark mark, bool conflicted)
{
    juce::StringArray words;
    switch (mark)
    {
        case ControlMark::UNKNOWN:
            words.add("not read from the controller");
            break;
        case ControlMark::DIFFERS:
            words.add("kept by the controller");
            break;
        case ControlMark::UNSENT:
            words.add("not yet on the controller");
            break;
        case ControlMark::NONE:
        default:
            break;
    }
    if (conflicted)
        words.add("sends the same message as another control");
    return words.joinIntoString(", ");
}

std::unique_ptr<juce::AccessibilityHandler> PictureControl::createAccessibilityHandler()
{
    return std::make_unique<ControlHandler>(*this);
}
