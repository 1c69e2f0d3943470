#pragma once

#include "device/MIDIAnalog.h"
#include "device/MIDIDigital.h"
#include "device/MIDILED.h"
#include "model/ModelAnalog.h"
#include "model/ModelDigital.h"
#include "model/ModelLED.h"

// Moves one control's settings between the model's records and the records that
// travel to and from the controller. The records carry cc where the model carries
// a mode: CC when cc is true, NOTE otherwise.
class ModelMessages
{
public:
    // Every member filled from the record.
    static MIDIAnalog message(const ModelAnalog& record);
    static MIDIDigital message(const ModelDigital& record);
    static MIDILED message(const ModelLED& record);

    // Copies a controller's report into the record as one change batch. A report of
    // a disabled control carries only its enabled flag: the record keeps its other
    // settings, which stay in range whatever the controller sent.
    static void apply(const MIDIAnalog& settings, ModelAnalog& record);
    static void apply(const MIDIDigital& settings, ModelDigital& record);
    static void apply(const MIDILED& settings, ModelLED& record);

    // Whether applying the report would leave the record as it is.
    static bool matches(const MIDIAnalog& settings, const ModelAnalog& record);
    static bool matches(const MIDIDigital& settings, const ModelDigital& record);
    static bool matches(const MIDILED& settings, const ModelLED& record);
};
