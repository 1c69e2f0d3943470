/*
 * Translates in both directions between model records and controller records, with one overload of
 * each operation per kind of control. message reads a whole record, apply writes a report back
 * through the setters, and matches builds on message to compare the two without changing either.
 */
#include "device/ModelMessages.h"

MIDIAnalog ModelMessages::message(const ModelAnalog& rec)
{
    MIDIAnalog r;
    r.enabled = rec.enabled();
    r.midi_channel = rec.midi_channel();
    // Any mode other than CC travels as false, which apply turns back into NOTE.
    r.cc = rec.mode() == CC;
    r.invert = rec.invert();
    r.number = rec.number();
    r.min_value = rec.min_value();
    r.max_value = rec.max_value();
    return r;
}

MIDIDigital ModelMessages::message(const ModelDigital& rec)
{
    MIDIDigital r;
    r.enabled = rec.enabled();
    r.toggle = rec.toggle();
    r.midi_channel = rec.midi_channel();
    r.cc = rec.mode() == CC;
    r.number = rec.number();
    r.on_value = rec.on_value();
    r.off_value = rec.off_value();
    return r;
}

MIDILED ModelMessages::message(const ModelLED& rec)
{
    MIDILED r;
    r.enabled = rec.enabled();
    r.ableton = rec.ableton();
    r.midi_channel = rec.midi_channel();
    r.cc = rec.mode() == CC;
    r.number = rec.number();
    return r;
}

void ModelMessages::apply(const MIDIAnalog& r, ModelAnalog& rec)
{
    // Each begin_change needs its end_change, so there is no early return between them; a disabled
    // report skips the setters inside the pair instead.
    rec.begin_change();
    rec.set_enabled(r.enabled);
    if (r.enabled)
    {
        rec.set_midi_channel(r.midi_channel);
        rec.set_mode(r.cc ? CC : NOTE);
        rec.set_invert(r.invert);
        rec.set_number(r.number);
        rec.set_min_value(r.min_value);
        rec.set_max_value(r.max_value);
    }
    rec.end_change();
}

void ModelMessages::apply(const MIDIDigital& r, ModelDigital& rec)
{
    rec.begin_change();
    rec.set_enabled(r.enabled);
    if (r.enabled)
    {
        rec.set_toggle(r.toggle);
        rec.set_midi_channel(r.midi_channel);
        rec.set_mode(r.cc ? CC : NOTE);
        rec.set_number(r.number);
        rec.set_on_value(r.on_value);
        rec.set_off_value(r.off_value);
    }
    rec.end_change();
}

void ModelMessages::apply(const MIDILED& r, ModelLED& rec)
{
    rec.begin_change();
    rec.set_enabled(r.enabled);
    if (r.enabled)
    {
        rec.set_ableton(r.ableton);
        rec.set_midi_channel(r.midi_channel);
        rec.set_mode(r.cc ? CC : NOTE);
        rec.set_number(r.number);
    }
    rec.end_change();
}

bool ModelMessages::matches(const MIDIAnalog& r, const ModelAnalog& rec)
{
    // A disabled report holds only defaults, so comparing it whole would fail against a disabled
    // record that kept number 20, although applying it changes nothing; just the flags are
    // compared then. An enabled report never matches a disabled record, as message copies the
    // enabled flag too.
    return r.enabled ? r == message(rec) : !rec.enabled();
}

bool ModelMessages::matches(const MIDIDigital& r, const ModelDigital& rec)
{
    return r.enabled ? r == message(rec) : !rec.enabled();
}

bool ModelMessages::matches(const MIDILED& r, const ModelLED& rec)
{
    return r.enabled ? r == message(rec) : !rec.enabled();
}
