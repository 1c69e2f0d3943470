/*
 * Sends X client messages over a display connection of its own, held from construction to
 * destruction; without a display, wake does nothing.
 */
#include "QueueWaker.h"

#include <X11/Xlib.h>

#include <cstdint>

QueueWaker::QueueWaker() : display(XOpenDisplay(nullptr))
{
    if (display != nullptr)
        atom = XInternAtom(static_cast<Display*>(display), "ZELTA_E2E_WAKE", False);
}

QueueWaker::~QueueWaker()
{
    if (display != nullptr)
        XCloseDisplay(static_cast<Display*>(display));
}

void QueueWaker::wake(void* window)
{
    if (display == nullptr || window == nullptr)
        return;
    auto* d = static_cast<Display*>(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(window));
    event.xclient.message_type = atom;
    event.xclient.format = 32;
    // With an empty mask the server delivers the event to the client that created the window,
    // whatever events it selected.
    XSendEvent(d, event.xclient.window, False, NoEventMask, &event);
    XFlush(d);
}
