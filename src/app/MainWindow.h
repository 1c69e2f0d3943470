#pragma once

#include "app/MainComponent.h"

#include <memory>

// The one main window: fixed size, native title bar, the main component as content.
class MainWindow : public juce::DocumentWindow
{
public:
    MainWindow();
    ~MainWindow() override;

    void resized() override;
    void closeButtonPressed() override;

    bool can_stop() const { return true; }
    void start() { setVisible(true); }
    void stop() { setVisible(false); }

    MainComponent* main_component() const { return content.get(); }

private:
    std::unique_ptr<MainComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
