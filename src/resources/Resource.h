#pragma once

// A read-only blob compiled into the program.
struct Resource
{
    const char* data;
    int size;
};

// The about box's picture: PNG, 319 by 395; the band from y 180 to y 213 is left
// free for the version and firmware lines.
extern const Resource rsrc_about;
// The connect prompt's picture: PNG, 331 by 238.
extern const Resource rsrc_connect;
// The panel layout description: XML text, followed by a zero byte that size does
// not count.
extern const Resource rsrc_controls;
// The typeface every text is drawn in: a serialised CustomTypeface, compressed as a
// zlib stream (RFC 1950: a two-byte header, no gzip header).
extern const Resource rsrc_font;
// The controller's face: PNG, 1100 by 438.
extern const Resource rsrc_screen;
// The same face with the controls in green: PNG, 1100 by 438.
extern const Resource rsrc_screen_highlight;
