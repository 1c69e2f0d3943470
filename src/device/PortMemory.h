#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>
#include <utility>

// Remembers by name the last pair of ports on which the controller answered, and
// finds them again in fresh port lists; and, in the same settings file, whether
// the picture follows the hardware.
class PortMemory
{
public:
    // Remembers for the program's run only.
    PortMemory();
    // Remembers in this settings file, which it reads now.
    explicit PortMemory(const juce::File& file);
    ~PortMemory();

    // The user's settings file of the program (the framework's application
    // properties file for "ZELTA Editor").
    static juce::File user_settings_file();
    // Whether a port's name says it is the controller's.
    static bool named_like_controller(const juce::String& name);

    void remember(const juce::String& input, const juce::String& output);
    juce::String input() const { return input_name; }
    juce::String output() const { return output_name; }

    bool follow_hardware() const { return follows; }
    void set_follow_hardware(bool follow);

    // The places in the lists of the remembered pair, or, while none is
    // remembered, of the first input and output named like the controller; none
    // when they are not listed.
    std::optional<std::pair<int, int>> find(const juce::StringArray& inputs,
                                            const juce::StringArray& outputs) const;

private:
    std::unique_ptr<juce::PropertiesFile> file;
    juce::String input_name;
    juce::String output_name;
    bool follows = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PortMemory)
};
