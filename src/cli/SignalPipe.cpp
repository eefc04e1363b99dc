/*
 * Turns POSIX signals into Qt Received signals through a self-pipe. The handler writes each
 * signal's number as one byte into a nonblocking pipe, and a QSocketNotifier on the read end calls
 * ReadPipe in the event loop, which drains the bytes. The pipe ends and the saved handlers are
 * file-scope globals, so an instance made while another listens stays inert; the destructor puts
 * the old handlers back before closing the pipe.
 */
#include "SignalPipe.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <signal.h>
#include <unistd.h>

namespace {

// Written by the handler, which may run on any thread at any time.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
struct sigaction g_previous[NSIG];

extern "C" void WriteSignalToPipe(int signalNumber)
{
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a stop; losing this one changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TSignalPipe::TSignalPipe(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent)
{
    int ends[2];
    // Nonblocking, so neither the handler nor ReadPipe can block; close-on-exec keeps both ends
    // out of child processes.
    if (g_readEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TSignalPipe::ReadPipe);

    struct sigaction action = {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : signalNumbers) {
        // At most four signals are installed; further ones are ignored.
        if (m_signalCount == static_cast<int>(std::size(m_signals)))
            break;
        m_signals[m_signalCount++] = signalNumber;
        ::sigaction(signalNumber, &action, &g_previous[signalNumber]);
    }
}

TSignalPipe::~TSignalPipe()
{
    if (!m_notifier)
        return;
    // Handlers go back first, so no handler writes to a closed descriptor.
    for (int i = 0; i < m_signalCount; ++i)
        ::sigaction(m_signals[i], &g_previous[m_signals[i]], nullptr);
    delete m_notifier;
    ::close(g_readEnd);
    ::close(g_writeEnd);
    g_readEnd = -1;
    g_writeEnd = -1;
}

void TSignalPipe::ReadPipe()
{
    unsigned char byte = 0;
    // On an empty nonblocking pipe read returns -1, which ends the loop.
    while (::read(g_readEnd, &byte, 1) == 1)
        emit Received(byte);
}
