#pragma once

// Told of the port chooser's two buttons.
class MIDIComponentListener
{
public:
    virtual ~MIDIComponentListener() = default;
    // "REFRESH": the port lists should be read again.
    virtual void on_midi_refresh() = 0;
    // "CONNECT": the chosen input and output positions, -1 for a list without a
    // selection.
    virtual void on_midi_connect(int input_index, int output_index) = 0;
};
