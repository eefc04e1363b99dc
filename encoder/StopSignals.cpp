#include "StopSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t receivedSignal = 0;
std::array<int, 2> wakeUp{-1, -1};

// Only async-signal-safe calls: a write to a non-blocking pipe.
extern "C" void noteStop(int signal)
{
    const int savedErrno = errno;
    receivedSignal = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(wakeUp[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void installStopSignals()
{
    if (wakeUp[0] >= 0)
        return;
    if (pipe2(wakeUp.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int stopSignal()
{
    return receivedSignal;
}

int stopPipe()
{
    return wakeUp[0];
}

void throwIfStopRequested()
{
    if (const int signal = receivedSignal)
        throw StopRequested(signal);
}
