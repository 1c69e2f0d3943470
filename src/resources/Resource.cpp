/*
 * Pairs the address of each embedded blob with its size, copying nothing. The header must stay
 * included: its extern declarations give these const objects the external linkage that other files
 * need.
 */
#include "resources/Resource.h"

#include <ZeltaBinaryData.h>

const Resource rsrc_about = {zelta_binary::about_png, zelta_binary::about_pngSize};
const Resource rsrc_connect = {zelta_binary::connect_png, zelta_binary::connect_pngSize};
const Resource rsrc_controls = {zelta_binary::controls_xml, zelta_binary::controls_xmlSize};
const Resource rsrc_font = {zelta_binary::font_bin, zelta_binary::font_binSize};
const Resource rsrc_screen = {zelta_binary::screen_png, zelta_binary::screen_pngSize};
const Resource rsrc_screen_highlight = {zelta_binary::screen_highlight_png,
                                        zelta_binary::screen_highlight_pngSize};
