#pragma once

// Message type of a control. Messages carry it as a flag that is true for CC,
// configuration files as "cc" or "note".
enum Mode
{
    CC = 0,
    NOTE = 1
};
