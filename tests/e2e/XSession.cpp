#include "XSession.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <iostream>

XSession::XSession() : display(XOpenDisplay(nullptr))
{
    // No key repeats: on a busy machine a scripted key press can be held long
    // enough for the server to repeat it.
    if (display != nullptr)
    {
        XAutoRepeatOff(display);
        XFlush(display);
    }
}

XSession::~XSession()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

bool XSession::xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command{"xdotool"};
    command.addArray(arguments);
    juce::ChildProcess process;
    if (!process.start(command, 0))
        return false;
    // The exit code means something only once the program has ended, so the wait comes first; a
    // timeout counts as failure.
    return process.waitForProcessToFinish(60000) && process.getExitCode() == 0;
}

bool XSession::focus_window(const juce::String& title) const
{
    return xdotool({"search", "--sync", "--name", "^(.* )?" + title + "$", "windowfocus", "--sync"});
}

bool XSession::click(int x, int y) const
{
    return xdotool({"mousemove", juce::String(x), juce::String(y), "click", "1"});
}

bool XSession::move(int x, int y) const
{
    return xdotool({"mousemove", juce::String(x), juce::String(y)});
}

bool XSession::key(const juce::String& keys) const
{
    // "ctrl+a Return" becomes the arguments key --delay 40 ctrl+a Return, one for each chord.
    auto arguments = juce::StringArray::fromTokens(keys, " ", "");
    arguments.insert(0, "key");
    arguments.insert(1, "--delay");
    arguments.insert(2, "40");
    return xdotool(arguments);
}

bool XSession::type(const juce::String& text) const
{
    return xdotool({"type", "--delay", "40", text});
}

bool XSession::tap(const char* key_name) const
{
    if (display == nullptr)
        return false;
    // A key code stands for a physical key, so a symbol that needs Shift comes out unshifted. Zero
    // means an unknown name or a symbol that no key carries.
    const auto code = XKeysymToKeycode(display, XStringToKeysym(key_name));
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    return true;
}

juce::Image XSession::grab(juce::Rectangle<int> area) const
{
    juce::Image picture(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    if (display == nullptr)
        return picture;
    // The area must lie wholly on the screen: otherwise the server answers with an error, on which
    // Xlib's default handler ends the process.
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                             (unsigned)area.getWidth(), (unsigned)area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
    {
        std::cerr << "The screen could not be read.\n";
        return picture;
    }
    juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel(shot, x, y);
            // The shifts fit eight bits a channel with red on top: pixel 0x336699 gives 51, 102,
            // 153.
            pixels.setPixelColour(x, y,
                                  juce::Colour((juce::uint8)((p & shot->red_mask) >> 16),
                                               (juce::uint8)((p & shot->green_mask) >> 8),
                                               (juce::uint8)(p & shot->blue_mask)));
        }
    XDestroyImage(shot);
    return picture;
}

std::vector<XSession::Shown> XSession::shown_windows() const
{
    std::vector<Shown> shown;
    if (display == nullptr)
        return shown;
    // Without a window manager the program's windows and its menus are children of
    // the root, listed bottom to top.
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return shown;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        Shown window;
        window.bounds = {attributes.x, attributes.y, attributes.width, attributes.height};
        XTextProperty name;
        if (XGetWMName(display, children[i], &name) != 0)
        {
            char** list = nullptr;
            int strings = 0;
            if (Xutf8TextPropertyToTextList(display, &name, &list, &strings) >= Success && strings > 0)
                window.title = juce::String::fromUTF8(list[0]);
            if (list != nullptr)
                XFreeStringList(list);
            XFree(name.value);
        }
        shown.push_back(window);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

juce::Rectangle<int> XSession::window_bounds(const juce::String& title) const
{
    for (const auto& window : shown_windows())
        if (window.title == title || window.title.endsWith(" " + title))
            return window.bounds;
    return {};
}

void XSession::keep(const juce::Image& picture, const juce::String& name)
{
    keep(picture, name, juce::File(ZELTA_E2E_SCREENS));
}

void XSession::keep(const juce::Image& picture, const juce::String& name, const juce::File& folder)
{
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(picture, out);
}
