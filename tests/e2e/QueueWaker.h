#pragma once

// The framework reads X events only when its connection's socket turns readable.
// A round trip made meanwhile (a window's place asked for, a frame painted) reads
// any event that has just arrived, a key press say, into the connection's own
// queue, where it then waits until something else arrives from the server: under
// a bare X server with nothing else going on, often tens of seconds. The waker,
// on a connection of its own, sends a window an event that the framework ignores,
// so that whatever waits in the queue is handled at once.
class QueueWaker
{
public:
    QueueWaker();
    ~QueueWaker();
    QueueWaker(const QueueWaker&) = delete;
    QueueWaker& operator=(const QueueWaker&) = delete;

    // window: the X window's handle, as the framework's peer gives it.
    void wake(void* window);

private:
    void* display = nullptr;
    unsigned long atom = 0;
};
