#include "app/NativeFileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The browser's own name field: the one text field that is its direct child.
juce::TextEditor* name_field(juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            return field;
    return nullptr;
}

// The framework's chooser box, which takes the keys a user expects of it.
class KeyboardChooserBox : public juce::FileChooserDialogBox
{
public:
    KeyboardChooserBox(const juce::String& title, juce::FileBrowserComponent& chooser, bool warn)
        : juce::FileChooserDialogBox(title, {}, chooser, warn,
                                     chooser.findColour(juce::AlertWindow::backgroundColourId))
        , browser(chooser)
    {
        // The window wants no focus of its own: given the focus, it hands it on.
        setWantsKeyboardFocus(false);
    }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress(juce::KeyPress::escapeKey))
        {
            exitModalState(0);
            return true;
        }
        return juce::FileChooserDialogBox::keyPressed(key);
    }

    // Whenever the window gets the focus with none of its parts holding it, the
    // name field takes it, its text selected to type over.
    void focusGained(FocusChangeType) override { focus_name(); }
    void visibilityChanged() override
    {
        juce::FileChooserDialogBox::visibilityChanged();
        if (isShowing())
            focus_name();
    }

private:
    void focus_name()
    {
        if (auto* field = name_field(browser); field != nullptr && field->isShowing())
            field->grabKeyboardFocus();
    }

    juce::FileBrowserComponent& browser;
};
} // namespace

juce::File NativeFileDialog::choose(bool save, const juce::String& title, const juce::File& start,
                                    const juce::String& pattern)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
    {
        juce::FileChooser chooser(title, start, pattern, true);
        const bool chosen = save ? chooser.browseForFileToSave(true) : chooser.browseForFileToOpen();
        return chosen ? chooser.getResult() : juce::File();
    }
    const juce::WildcardFileFilter filter(pattern, "*", "Configurations");
    const int flags =
        (save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
              : juce::FileBrowserComponent::openMode) |
        juce::FileBrowserComponent::canSelectFiles;
    juce::FileBrowserComponent browser(flags, start, &filter, nullptr);
    KeyboardChooserBox box(title, browser, save);
    if (!box.show())
        return {};
    return browser.getSelectedFile(0);
}

juce::File NativeFileDialog::choose_to_open(const juce::String& title, const juce::File& folder,
                                            const juce::String& pattern)
{
    return choose(false, title, folder, pattern);
}

juce::File NativeFileDialog::choose_to_save(const juce::String& title, const juce::File& start,
                                            const juce::String& pattern)
{
    return choose(true, title, start, pattern);
}

bool NativeFileDialog::confirm_replace(const juce::File& file)
{
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::WarningIcon, "File already exists",
                                              "There's already a file called: " + file.getFullPathName() +
                                                  "\n\nAre you sure you want to overwrite it?",
                                              "Overwrite", "Cancel", nullptr, nullptr);
}
