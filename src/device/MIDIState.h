#pragma once

// State of the MIDI link.
enum MIDIState
{
    DISCONNECTED = 0, // no port open
    CONNECTING = 1,   // both ports open and the handshake request sent
    CONNECTED = 2     // the controller's identity reply arrived
};
