#pragma once

// What the panel picture shows on a control whose settings are not known to be
// on the controller.
enum class ControlMark
{
    NONE,
    UNKNOWN, // a setting could not be read: the value shown may not be the controller's
    DIFFERS, // the controller kept another value than the one sent, now shown
    UNSENT   // changed here and not yet on the controller
};
