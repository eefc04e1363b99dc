#pragma once

#include <exception>

// SIGTERM, SIGINT and SIGHUP ask av to stop: the handler only notes the signal and wakes
// whatever waits on the stop pipe, so that the child is ended and the temporary output
// removed by the ordinary code, not inside the handler.

// Installs the handlers; av calls it once at its start.
void installStopSignals();

// The signal that asked for a stop, or 0.
int stopSignal();

// The read end of a pipe that becomes readable once a stop is asked for; -1 before
// installStopSignals().
int stopPipe();

// Thrown where av notices a stop: unwinding removes what it wrote.
class StopRequested : public std::exception
{
public:
    explicit StopRequested(int signal) : m_signal(signal) {}
    int signal() const { return m_signal; }
    const char* what() const noexcept override { return "stopped by a signal"; }

private:
    int m_signal;
};

// Throws StopRequested when a stop signal has come.
void throwIfStopRequested();
