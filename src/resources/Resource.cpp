#include "resources/Resource.h"

#include <ZeltaBinaryData.h>

const Resource rsrc_controls = {zelta_binary::controls_xml, zelta_binary::controls_xmlSize};
