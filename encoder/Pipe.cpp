/*
 * pipe2 with O_CLOEXEC keeps both ends out of exec'd children; closeEnd sets an end to -1, so it
 * is never closed twice.
 */
#include "Pipe.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

Pipe::Pipe()
{
    if (pipe2(m_ends.data(), O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
}

Pipe::~Pipe()
{
    closeReadEnd();
    closeWriteEnd();
}

void Pipe::closeEnd(int& end)
{
    if (end >= 0)
        close(end);
    end = -1;
}
