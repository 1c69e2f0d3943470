#include "app/MainWindow.h"

MainWindow::MainWindow()
    : juce::DocumentWindow("ZELTA Editor", juce::Colours::black,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    content = std::make_unique<MainComponent>();
    setContentNonOwned(content.get(), false);
    setBounds(0, 0, content->ideal_width(), content->ideal_height());
    setResizable(false, false);
    setUsingNativeTitleBar(true);
    centreWithSize(getWidth(), getHeight());
}

MainWindow::~MainWindow()
{
    clearContentComponent();
    content.reset();
}

void MainWindow::resized()
{
    if (content != nullptr)
        content->setBounds(0, 0, getWidth(), getHeight());
    juce::DocumentWindow::resized();
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
