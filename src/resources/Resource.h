#pragma once

// A read-only blob compiled into the program.
struct Resource
{
    const char* data;
    int size;
};

// The panel layout description: XML text, followed by a zero byte that size does
// not count.
extern const Resource rsrc_controls;
