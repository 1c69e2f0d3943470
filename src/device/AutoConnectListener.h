#pragma once

#include <juce_core/juce_core.h>

// Told by the automatic connection, on the message thread.
class AutoConnectListener
{
public:
    virtual ~AutoConnectListener() = default;
    // The port lists changed to these.
    virtual void on_port_lists_changed(const juce::StringArray& inputs, const juce::StringArray& outputs) = 0;
    // Opens this pair as the port chooser's CONNECT does; false when a port could
    // not be opened.
    virtual bool on_auto_connect(int input_index, int output_index) = 0;
    // The pair opened by itself got no answer to the handshake and was closed.
    virtual void on_auto_gave_up() = 0;
};
