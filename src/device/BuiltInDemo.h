#pragma once

#include "device/MIDIPorts.h"

#include <memory>

// The controller emulator built into the program, for trying the editor without
// a controller: ports inside the process on which an emulated ZELTA answers as
// the controller does. It is one controller for as long as it lives: what it
// holds, and what was saved to its memory, is there again at the next
// connection. It can also perform, as someone playing it would. Runs on the
// message thread. Defined by the emulator's library, which the program links
// for it.
class BuiltInDemo
{
public:
    // How long a performance lasts, in milliseconds.
    static constexpr double PERFORMANCE_MS = 10000.0;

    virtual ~BuiltInDemo() = default;

    // Ports that list only the emulated controller; the same ones every time.
    virtual std::shared_ptr<MIDIPorts> ports() = 0;
    // Plays the controller for PERFORMANCE_MS: knobs turned, a slider moved,
    // buttons pressed, each sending what its settings call for, as the
    // controller does. Starts again from the beginning when it was playing.
    virtual void play() = 0;
    // Ends the performance at once.
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

std::unique_ptr<BuiltInDemo> make_demo();
