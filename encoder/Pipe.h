#pragma once

#include <array>

// Both ends of a pipe that is closed on exec, each closed at most once.
class Pipe
{
public:
    // Throws std::system_error when the system has no pipe to give.
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return m_ends[0]; }
    int writeEnd() const { return m_ends[1]; }
    void closeReadEnd() { closeEnd(m_ends[0]); }
    void closeWriteEnd() { closeEnd(m_ends[1]); }

private:
    static void closeEnd(int& end);

    std::array<int, 2> m_ends{-1, -1};
};
