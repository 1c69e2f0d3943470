#include "app/MainWindow.h"

#include "chrome/Commands.h"
#include "device/SystemMIDIPorts.h"

MainWindow::MainWindow() : MainWindow(std::make_shared<SystemMIDIPorts>()) {}

MainWindow::MainWindow(std::shared_ptr<MIDIPorts> midi_ports)
    : juce::DocumentWindow("ZELTA Editor", juce::Colours::black,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
{
    content = std::make_unique<MainComponent>(std::move(midi_ports));
    setContentNonOwned(content.get(), false);
    setBounds(0, 0, content->ideal_width(), content->ideal_height());
    setResizable(false, false);
    setUsingNativeTitleBar(true);
    content->window_title().on_change = [this](const juce::String& text) { setName(text); };

    auto* manager = get_command_manager();
    manager->registerAllCommandsForTarget(content.get());
    manager->setFirstCommandTarget(content.get());
    addKeyListener(manager->getKeyMappings());
    content->setApplicationCommandManagerToWatch(manager);
#if JUCE_MAC
    about_menu.addCommandItem(manager, ABOUT_COMMAND, "About ZELTA Editor");
    juce::MenuBarModel::setMacMainMenu(content.get(), &about_menu, {});
#else
    // Without an application-wide menu bar the bar sits in the window, above the
    // content, and the window grows by its height so the content keeps its size.
    setMenuBar(content.get());
    setContentComponentSize(content->ideal_width(), content->ideal_height());
#endif
    centreWithSize(getWidth(), getHeight());
    // Made on the desktop once, when it is complete: each change of its style or
    // size on the desktop costs a round trip to the window system, and a window
    // remade waits for the server.
    addToDesktop(getDesktopWindowStyleFlags());
}

MainWindow::~MainWindow()
{
#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu(nullptr);
#else
    setMenuBar(nullptr);
#endif
    auto* manager = get_command_manager();
    removeKeyListener(manager->getKeyMappings());
    if (manager->getFirstCommandTarget(0) == content.get())
        manager->setFirstCommandTarget(nullptr);
    clearContentComponent();
    content.reset();
}

// The pictures are decoded while the window system maps the window.
void MainWindow::start()
{
    setVisible(true);
    content->panel_view()->prepare();
}

void MainWindow::resized()
{
    // The content fills the window below the menu bar.
    if (content != nullptr)
        content->setBounds(getContentComponentBorder().subtractedFrom(getLocalBounds()));
    juce::DocumentWindow::resized();
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

bool MainWindow::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress(juce::KeyPress::F10Key))
    {
        if (auto* bar = dynamic_cast<juce::MenuBarComponent*>(getMenuBarComponent()))
        {
            bar->showMenu(0);
            return true;
        }
    }
    if (hasKeyboardFocus(false) && FocusRing::moving(key) && !key.getModifiers().isCommandDown())
    {
        content->take_focus_from_window();
        return true;
    }
    return juce::DocumentWindow::keyPressed(key);
}
