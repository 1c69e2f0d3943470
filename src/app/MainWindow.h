#pragma once

#include "app/MainComponent.h"

#include <memory>

// The one main window: fixed size, native title bar, the main component as content
// and as the menu bar model, its commands' key presses caught here.
class MainWindow : public juce::DocumentWindow
{
public:
    // A window whose editor reaches the controller through the system's MIDI ports.
    MainWindow();
    // A window whose editor reaches the controller through the given ports.
    explicit MainWindow(std::shared_ptr<MIDIPorts> midi_ports);
    ~MainWindow() override;

    void resized() override;
    void closeButtonPressed() override;
    // F10 opens the menu bar's first menu, and a key that moves the focus while
    // the window itself has it puts the focus into the content.
    bool keyPressed(const juce::KeyPress& key) override;

    void start();
    void stop() { setVisible(false); }

    MainComponent* main_component() const { return content.get(); }

private:
    std::unique_ptr<MainComponent> content;
#if JUCE_MAC
    juce::PopupMenu about_menu;
#endif

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
