#pragma once

#include <QtGlobal>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

// The resident set of this process in bytes, from /proc/self/statm, after the allocator has
// given back what it holds free.
inline qint64 ResidentBytes()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    qint64 totalPages = 0;
    qint64 residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}
