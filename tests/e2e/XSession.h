#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The X display as a user meets it: real pointer and key events sent with
// xdotool, and screenshots read back from the server.
class XSession
{
public:
    XSession();
    ~XSession();

    bool open() const { return display != nullptr; }

    // Titles match a window's whole title, or its end after a space: a program
    // window keeps its name last, after the document's ("• live.zelta — ZELTA
    // Editor").
    //
    // Gives the keyboard focus to the top-level window of that name, as a window
    // manager does on a click: without one, the focus follows the pointer, and a
    // window loses it whenever the pointer leaves it for one of its own menus.
    bool focus_window(const juce::String& title) const;

    // Moves the pointer to a point of the screen and clicks the left button there.
    bool click(int x, int y) const;
    // Moves the pointer to a point of the screen without pressing anything.
    bool move(int x, int y) const;
    // Presses and lets go of keys, as xdotool names them ("Return", "ctrl+a").
    bool key(const juce::String& keys) const;
    // Types text, one key after another.
    bool type(const juce::String& text) const;

    // Presses and lets go of one key (an X key symbol name such as "2" or
    // "BackSpace") from this process, without starting a program: for timing.
    bool tap(const char* key_name) const;

    // What the screen shows in the area, as an opaque picture.
    juce::Image grab(juce::Rectangle<int> area) const;

    // A window the screen shows: a top-level one, or a menu of one.
    struct Shown
    {
        juce::String title;
        juce::Rectangle<int> bounds;
    };
    // Every window the screen shows now, bottom to top.
    std::vector<Shown> shown_windows() const;
    // Where the screen shows the window of that title; empty when it shows none.
    juce::Rectangle<int> window_bounds(const juce::String& title) const;

    // Keeps a picture as NAME.png in the folder of screenshots beside the test
    // binaries, or in the folder given, for people to look at.
    static void keep(const juce::Image& picture, const juce::String& name);
    static void keep(const juce::Image& picture, const juce::String& name, const juce::File& folder);

private:
    static bool xdotool(const juce::StringArray& arguments);

    struct _XDisplay* display = nullptr;
};
