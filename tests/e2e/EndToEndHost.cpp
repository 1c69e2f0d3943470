#include "EndToEndHost.h"

#include "chrome/AboutComponent.h"
#include "device/BuiltInDemo.h"
#include "layout/Control.h"
#include "layout/ControlList.h"
#include "views/SelectionBox.h"

#include <iostream>

#include <sys/fsuid.h>
#include <sys/resource.h>

namespace
{
const char* const DEVICE_NAME = "ZELTA";
// A port listed before the controller's, as the system's MIDI through port is.
const char* const THROUGH_NAME = "Midi Through Port-0";

ControllerEmulator::Kind kind_of(const juce::String& word)
{
    if (word == "digital")
        return ControllerEmulator::DIGITAL;
    if (word == "led")
        return ControllerEmulator::LED;
    return ControllerEmulator::ANALOG;
}

juce::String bytes_of(const ControllerEmulator::Settings& s)
{
    return juce::String(s.channel) + " " + juce::String(s.mode) + " " + juce::String(s.number) + " " +
           juce::String(s.first) + " " + juce::String(s.second);
}

juce::String bounds_of(const juce::Component& c)
{
    const auto r = c.getScreenBounds();
    return juce::String(r.getX()) + " " + juce::String(r.getY()) + " " + juce::String(r.getWidth()) + " " +
           juce::String(r.getHeight());
}

// One thing the screen shows: the scope it is in, what names it (a field's or a
// choice box's component name, else the caption beside it; a button's text) and
// the text it shows.
struct Shown
{
    juce::String key;
    juce::String text;
    juce::Component* component;
};

bool is_value_widget(juce::Component* c)
{
    return dynamic_cast<juce::Label*>(c) != nullptr || dynamic_cast<juce::TextEditor*>(c) != nullptr ||
           dynamic_cast<juce::ComboBox*>(c) != nullptr || dynamic_cast<SelectionBox*>(c) != nullptr;
}

juce::String text_of(juce::Component* c)
{
    if (auto* label = dynamic_cast<juce::Label*>(c))
        return label->getText();
    if (auto* field = dynamic_cast<juce::TextEditor*>(c))
        return field->getText();
    if (auto* box = dynamic_cast<juce::ComboBox*>(c))
        return box->getText();
    if (auto* choice = dynamic_cast<SelectionBox*>(c))
        return choice->text();
    return {};
}

// What a showing group of widgets shows. With a title, the first label is the
// title. Every other label captions the nearest widget to its right on its row
// (a field, a choice box or a label that holds a value), which is then named by
// its component name or else by the caption; a label with nothing beside it
// stands for itself. Buttons are named by their text.
void collect(juce::Component& group, const juce::String& scope, bool titled, juce::Array<Shown>& out)
{
    if (!group.isShowing())
        return;
    juce::Array<juce::Component*> widgets;
    for (auto* child : group.getChildren())
    {
        if (!child->isShowing())
            continue;
        if (auto* button = dynamic_cast<juce::Button*>(child))
            out.add({scope + "." + button->getButtonText(), button->getButtonText(), button});
        else if (is_value_widget(child))
            widgets.add(child);
        else
            collect(*child, scope, false, out);
    }
    if (titled)
        for (auto* w : widgets)
            if (dynamic_cast<juce::Label*>(w) != nullptr)
            {
                out.add({scope + ".title", text_of(w), w});
                widgets.removeFirstMatchingValue(w);
                break;
            }

    std::stable_sort(widgets.begin(), widgets.end(),
                     [](juce::Component* a, juce::Component* b) { return a->getX() < b->getX(); });
    juce::Array<juce::Component*> taken;
    for (auto* w : widgets)
    {
        auto* caption = dynamic_cast<juce::Label*>(w);
        if (caption == nullptr || taken.contains(w))
            continue;
        juce::Component* partner = nullptr;
        for (auto* other : widgets)
        {
            if (other == w || taken.contains(other) || other->getX() <= w->getX() ||
                std::abs(other->getBounds().getCentreY() - w->getBounds().getCentreY()) > w->getHeight() / 2)
                continue;
            if (partner == nullptr || other->getX() < partner->getX())
                partner = other;
        }
        taken.add(w);
        if (partner == nullptr)
        {
            out.add({scope + "." + caption->getText(), caption->getText(), caption});
            continue;
        }
        taken.add(partner);
        const auto name = dynamic_cast<juce::Label*>(partner) == nullptr && partner->getName().isNotEmpty()
                              ? partner->getName()
                              : caption->getText();
        out.add({scope + "." + name, text_of(partner), partner});
    }
}
} // namespace

EndToEndRig::EndToEndRig() : ports(std::make_shared<VirtualMIDIPorts>())
{
    ports->add_device(THROUGH_NAME, [](const juce::MidiMessage&) {});
    controller = std::make_unique<VirtualController>(*ports, DEVICE_NAME);
}

// The editor has the controller emulator built in, as the program does.
EndToEndHost::EndToEndHost() : ZELTAApp(ports)
{
    main_window()->main_component()->connection_prompt().set_demo(&make_demo);
}

EndToEndHost::~EndToEndHost() = default;

void EndToEndHost::initialise(const juce::String& command_line)
{
    ZELTAApp::initialise(command_line);
    captions = std::make_unique<CaptionLog>(*this);
    pipe = std::make_unique<Pipe>(*this);
    if (!pipe->connectToPipe(command_line.trim().unquoted(), -1))
    {
        std::cerr << "The end-to-end host could not reach its pipe.\n";
        setApplicationReturnValue(2);
        quit();
    }
}

void EndToEndHost::CaptionLog::timerCallback()
{
    const auto now = owner.main_window()->main_component()->panel_view()->caption();
    if (now.isNotEmpty() && now != last)
        shown.add(now);
    last = now;
}

void EndToEndHost::shutdown()
{
    captions.reset();
    pipe.reset();
    ZELTAApp::shutdown();
}

void EndToEndHost::Pipe::connectionLost()
{
    // The test is gone: nobody is left to close the window, nor to answer a
    // question before it closes.
    juce::JUCEApplication::quit();
}

void EndToEndHost::Pipe::messageReceived(const juce::MemoryBlock& message)
{
    // Every reply starts with '>': the pipe does not carry an empty message.
    const auto answer = ">" + owner.reply(message.toString());
    sendMessage(juce::MemoryBlock(answer.toRawUTF8(), answer.getNumBytesAsUTF8()));
    if (auto* peer = owner.main_window() != nullptr ? owner.main_window()->getPeer() : nullptr)
        owner.waker.wake(peer->getNativeHandle());
}

// Commands (words separated by spaces; "?" replies mean: not understood):
//   origin                    the main component's top left on the screen: x y
//   modal                     1 while a popup menu or dialog holds the input, else 0
//   size                      the main component's width and height
//   texts                     every shown text, one "scope.key=text" a line; scopes
//                             are ports, analog, button, led, monitor and main
//   find scope.key            the screen bounds of that widget: x y w h, or nothing;
//                             "find monitor" gives the monitor's
//   items scope.key           a choice box's choices, one a line
//   menu                      the items of an open popup menu, "x y w h text" a line
//   highlighted               the text of the open menu's highlighted item, or nothing
//   dialog                    the fields and buttons of other windows (a file
//                             chooser), "x y w h field|button text" a line
//   focus                     the component name of the widget with the keyboard focus, else
//                             its title (a button: its text), else "field" for
//                             a text field
//   state                     the link's state: 0, 1 or 2
//   caption                   the caption text and its opacity, "text|alpha"
//   prompt                    1 when the connect prompt shows, else 0
//   title                     the window's title
//   quitting                  while the question before quitting shows: its
//                             question, then its answers, one a line
//   message                   the line the prompt shows under the port lists
//   pass                      the synchroniser's pass under way: 0 none
//   playing                   1 while the built-in emulator performs
//   about                     0, or 1 with the about box's screen bounds and the
//                             firmware text it shows, while the about dialog shows
//   lamp                      1 while the monitor's lamp is lit
//   selected                  the name of the control selected on the picture
//   received / clear          what the emulator received, one message in hex a
//                             line / forget it
//   times                     when the emulator received each, in milliseconds of
//                             the monotonic clock all processes share
//   connect input output      connects to the ports at these indices, as CONNECT
//                             does with the lists' choices
//   emu current|stored|factory analog|digital|led i    its settings bytes
//   set analog|digital|led i ch mode number first second   changes them
//   model analog|digital|led i  the model's record, as the file writes it
//   move i position / press i the emulator moves a control or presses a button
//   silent / answer           the emulator stops / starts answering
//   auto                      the editor finds the controller by itself from now on
//   mute analog|digital|led i the emulator answers no query for that control
//   delay ms                  the emulator answers this much later
//   mark name                 the mark on that control of the picture: 0 none,
//                             1 unknown, 2 the controller's value, 3 not sent
//   unplug / plug             the emulator's ports leave / join the lists
//   unplug all                the system's through port leaves with them
//   firmware text             the emulator's firmware text from now on
//   cpu                       this process's CPU time so far, in microseconds
//   fsuid uid                 the message thread reaches files as that user from
//                             now on (0: as root again, who passes over permissions)
//   failure                   1 while the caption shows in its failure form
//   age                       how long the last caption showed or has shown, in
//                             milliseconds as its timer counts, and its opacity now
//   close                     closes the window as its close button does (which
//                             may ask first)
//   leave                     ends the program without a question
void EndToEndHost::for_each_in_other_windows(const std::function<void(juce::Component&)>& visit) const
{
    std::function<void(juce::Component&)> walk = [&](juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            visit(*child);
            walk(*child);
        }
    };
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* other = desktop.getComponent(i); other != main_window() && other->isShowing())
            walk(*other);
}

juce::String EndToEndHost::reply(const juce::String& command)
{
    auto words = juce::StringArray::fromTokens(command, " ", "");
    const auto verb = words[0];
    auto* main = main_window()->main_component();
    auto* panel = main->control_panel();

    auto shown = [main, panel]
    {
        juce::Array<Shown> out;
        collect(*main->connection_prompt().port_chooser(), "ports", false, out);
        // The prompt's ways on without a controller.
        auto* choices = main->connection_prompt().choices();
        for (auto* button : {&choices->edit_button(), &choices->try_button()})
            if (button->isShowing())
                out.add({"prompt." + button->getButtonText(), button->getButtonText(), button});
        collect(*main->device_commands().dialog(), "confirm", false, out);
        collect(*main->quit_question().dialog(), "quit", false, out);
        collect(*panel->analog_editor(), "analog", true, out);
        collect(*panel->digital_editor(), "button", true, out);
        collect(*panel->led_editor(), "led", true, out);
        collect(*panel->monitor_editor(), "monitor", true, out);
        collect(*panel->machine_group(), "main", false, out);
        collect(*panel->computer_group(), "main", false, out);
        return out;
    };

    if (verb == "origin")
    {
        const auto p = main->getScreenPosition();
        return juce::String(p.x) + " " + juce::String(p.y);
    }
    if (verb == "texts")
    {
        juce::StringArray lines;
        for (const auto& s : shown())
            lines.add(s.key + "=" + s.text);
        return lines.joinIntoString("\n");
    }
    if (verb == "find" || verb == "items")
    {
        const auto key = command.fromFirstOccurrenceOf(" ", false, false);
        if (key == "monitor")
            return bounds_of(*panel->monitor_editor());
        for (const auto& s : shown())
        {
            if (s.key != key)
                continue;
            if (verb == "find")
                return bounds_of(*s.component);
            juce::StringArray items;
            if (auto* box = dynamic_cast<juce::ComboBox*>(s.component))
                for (int i = 0; i < box->getNumItems(); ++i)
                    items.add(box->getItemText(i));
            return items.joinIntoString("\n");
        }
        return {};
    }
    if (verb == "menu")
    {
        juce::StringArray lines;
        for_each_in_other_windows(
            [&lines](juce::Component& item)
            {
                if (auto* handler = item.getAccessibilityHandler();
                    handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                    lines.add(bounds_of(item) + " " + handler->getTitle());
            });
        return lines.joinIntoString("\n");
    }
    if (verb == "highlighted")
    {
        // The open menu's highlighted item has the accessibility focus.
        juce::String title;
        for_each_in_other_windows(
            [&title](juce::Component& item)
            {
                if (auto* handler = item.getAccessibilityHandler();
                    handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem &&
                    handler->hasFocus(false))
                    title = handler->getTitle();
            });
        return title;
    }
    if (verb == "dialog")
    {
        juce::StringArray lines;
        for_each_in_other_windows(
            [&lines](juce::Component& child)
            {
                if (!child.isShowing())
                    return;
                if (auto* field = dynamic_cast<juce::TextEditor*>(&child))
                    lines.add(bounds_of(*field) + " field " + field->getText());
                else if (auto* button = dynamic_cast<juce::Button*>(&child))
                    lines.add(bounds_of(*button) + " button " + button->getButtonText());
            });
        return lines.joinIntoString("\n");
    }
    if (verb == "modal")
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0 ? "1" : "0";
    if (verb == "size")
        return juce::String(main->getWidth()) + " " + juce::String(main->getHeight());
    if (verb == "focus")
    {
        // A component's name, else what a user calls it: its title, a button's text.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr)
            return {};
        if (focused->getName().isNotEmpty())
            return focused->getName();
        if (auto* button = dynamic_cast<juce::Button*>(focused))
            return button->getButtonText();
        if (focused->getTitle().isNotEmpty())
            return focused->getTitle();
        // A file chooser's name field has neither.
        if (dynamic_cast<juce::TextEditor*>(focused) != nullptr)
            return "field";
        return {};
    }
    if (verb == "state")
        return juce::String((int)main->editor_session().link().state());
    if (verb == "caption")
    {
        auto* view = main->panel_view();
        return view->caption() + "|" + juce::String(view->caption_alpha());
    }
    if (verb == "prompt")
        return main->connection_prompt().dialog()->isVisible() ? "1" : "0";
    if (verb == "title")
        return main_window()->getName();
    if (verb == "quitting")
    {
        auto& quitting = main->quit_question();
        if (!quitting.dialog()->isVisible())
            return {};
        juce::StringArray lines{quitting.question()->question()};
        for (int i = 0; i < quitting.question()->answers(); ++i)
            lines.add(quitting.question()->answer_button(i).getButtonText());
        return lines.joinIntoString("\n");
    }
    if (verb == "message")
        return main->connection_prompt().choices()->message();
    if (verb == "pass")
        return juce::String((int)main->editor_session().synchroniser().pass());
    if (verb == "playing")
        return main->connection_prompt().demo_playing() ? "1" : "0";
    if (verb == "confirm")
    {
        // The question before sending, and its lines, while it shows.
        if (!main->device_commands().dialog()->isVisible())
            return {};
        auto lines = main->device_commands().question()->shown();
        lines.insert(0, main->device_commands().question()->question());
        return lines.joinIntoString("\n");
    }
    if (verb == "about")
    {
        for (auto* child : main->getChildren())
            for (auto* box : child->getChildren())
                if (auto* about = dynamic_cast<AboutComponent*>(box); about != nullptr && child->isVisible())
                    return "1 " + bounds_of(*about) + " " + about->firmware_text();
        return "0";
    }
    if (verb == "selected")
    {
        const auto* control = main->panel_view()->selected();
        return control != nullptr ? control->name() : juce::String();
    }
    if (verb == "lamp")
        return panel->monitor_editor()->activity() ? "1" : "0";
    if (verb == "received")
    {
        juce::StringArray lines;
        if (controller != nullptr)
            for (const auto& m : controller->received())
                lines.add(juce::String::toHexString(m.getRawData(), m.getRawDataSize(), 0).toUpperCase());
        return lines.joinIntoString("\n");
    }
    if (verb == "times")
    {
        juce::StringArray lines;
        if (controller != nullptr)
            for (auto t : controller->received_times())
                lines.add(juce::String(t, 3));
        return lines.joinIntoString("\n");
    }
    if (verb == "connect")
    {
        // What CONNECT does with the two lists' choices, without the pointer.
        main->connection_prompt().on_midi_connect(words[1].getIntValue(), words[2].getIntValue());
        return "ok";
    }
    if (verb == "captions")
        return captions->shown.joinIntoString("\n");
    if (verb == "clear")
    {
        captions->shown.clear();
        if (controller != nullptr)
            controller->clear_received();
        return "ok";
    }
    if (verb == "emu" && controller != nullptr)
    {
        const auto kind = kind_of(words[2]);
        const int index = words[3].getIntValue();
        if (words[1] == "stored")
            return bytes_of(controller->stored(kind, index));
        if (words[1] == "factory")
            return bytes_of(controller->factory(kind, index));
        return bytes_of(controller->current(kind, index));
    }
    if (verb == "set" && controller != nullptr && words.size() == 8)
    {
        ControllerEmulator::Settings s;
        s.channel = (juce::uint8)words[3].getIntValue();
        s.mode = (juce::uint8)words[4].getIntValue();
        s.number = (juce::uint8)words[5].getIntValue();
        s.first = (juce::uint8)words[6].getIntValue();
        s.second = (juce::uint8)words[7].getIntValue();
        controller->set_current(kind_of(words[1]), words[2].getIntValue(), s);
        return "ok";
    }
    if (verb == "model")
    {
        auto* model = &main->editor_session().configuration();
        const int index = words[2].getIntValue();
        juce::XmlElement e("RECORD");
        if (words[1] == "digital")
            model->digital(index)->write(&e);
        else if (words[1] == "led")
            model->led(index)->write(&e);
        else
            model->analog(index)->write(&e);
        return e.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
    if (verb == "move" && controller != nullptr)
    {
        controller->move_analog(words[1].getIntValue(), words[2].getIntValue());
        return "ok";
    }
    if (verb == "press" && controller != nullptr)
    {
        controller->press_button(words[1].getIntValue());
        return "ok";
    }
    if ((verb == "silent" || verb == "answer") && controller != nullptr)
    {
        controller->set_fault(verb == "silent" ? ControllerEmulator::Fault::SILENT
                                               : ControllerEmulator::Fault::NONE);
        return "ok";
    }
    if (verb == "auto")
    {
        main->enable_auto_connect(std::make_unique<PortMemory>());
        return "ok";
    }
    if (verb == "mute" && controller != nullptr)
    {
        controller->mute(kind_of(words[1]), words[2].getIntValue());
        return "ok";
    }
    if (verb == "delay" && controller != nullptr)
    {
        controller->set_reply_delay(words[1].getDoubleValue());
        return "ok";
    }
    // Whether the emulator still holds back replies it is to send late.
    if (verb == "delayed" && controller != nullptr)
        return controller->has_delayed() ? "1" : "0";
    if (verb == "mark")
    {
        const auto name = command.fromFirstOccurrenceOf(" ", false, false);
        const auto& layout = ControlList::get();
        for (int id = 0; id < layout.analog_count() + layout.digital_count(); ++id)
        {
            const auto* control = id < layout.analog_count()
                                      ? layout.find_analog(id)
                                      : layout.find_digital(id - layout.analog_count());
            if (control != nullptr && control->name() == name)
                return juce::String((int)main->panel_view()->mark(control));
        }
        return "?";
    }
    if (verb == "conflicts")
    {
        // The controls marked as sending the same message as another, in the
        // layout's order.
        const auto& layout = ControlList::get();
        juce::StringArray names;
        for (int id = 0; id < layout.analog_count() + layout.digital_count(); ++id)
        {
            const auto* control = id < layout.analog_count()
                                      ? layout.find_analog(id)
                                      : layout.find_digital(id - layout.analog_count());
            if (control != nullptr && main->panel_view()->conflicted(control))
                names.add(control->name());
        }
        return names.joinIntoString(",");
    }
    if (verb == "note")
        return main->control_panel()->analog_editor()->note_text();
    if (verb == "bulk")
        return main->bulk_edits().component()->isVisible() ? "1" : "0";
    if (verb == "follow")
        return main->live_picture().follows_hardware() ? "1" : "0";
    if (verb == "unplug")
    {
        if (words[1] == "all")
        {
            ports->remove_input(THROUGH_NAME);
            ports->remove_output(THROUGH_NAME);
        }
        controller.reset();
        return "ok";
    }
    if (verb == "plug")
    {
        if (controller == nullptr)
            controller = std::make_unique<VirtualController>(*ports, DEVICE_NAME);
        return "ok";
    }
    if (verb == "firmware" && controller != nullptr)
    {
        controller->set_firmware(command.fromFirstOccurrenceOf(" ", false, false));
        return "ok";
    }
    if (verb == "fsuid")
    {
        setfsuid((uid_t)words[1].getIntValue());
        // The call answers with the identity before; asked again, with the one now.
        return juce::String((int)setfsuid((uid_t)-1));
    }
    if (verb == "failure")
        return main->panel_view()->caption_failure() ? "1" : "0";
    if (verb == "age")
        return juce::String(main->status_caption().shown_ms()) + " " +
               juce::String(main->panel_view()->caption_alpha());
    if (verb == "cpu")
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto micros = [](const timeval& t) { return (juce::int64)t.tv_sec * 1000000 + t.tv_usec; };
        return juce::String(micros(usage.ru_utime) + micros(usage.ru_stime));
    }
    if (verb == "close")
    {
        main_window()->closeButtonPressed();
        return "ok";
    }
    if (verb == "leave")
    {
        juce::JUCEApplication::quit();
        return "ok";
    }
    return "?";
}
