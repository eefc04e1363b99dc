#pragma once

#include "Pipe.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The full path of a program found on the PATH, or an empty string.
std::string findOnPath(const std::string& program);

struct ChildResult
{
    // The exit status, or 128 plus the signal that ended the child.
    int status = 0;
    // What the child wrote to its standard output, when that was asked for.
    std::string output;
    // The distinct lines the child wrote to its standard error, in order; with FFmpeg's
    // quiet log level these are its errors. A broken source can make FFmpeg complain
    // thousands of times, so only the first ones are kept and the rest counted.
    std::vector<std::string> errorLines;
    int omittedErrorLines = 0;
    // Whether the child was ended because going on made no sense any more.
    bool abandoned = false;
};

// Asked now and then while a child runs: false ends the child.
using KeepGoing = std::function<bool()>;

enum class StandardOutput
{
    Inherit,
    Capture
};

// One program started with standard input on /dev/null, so that it never waits for an
// answer, and its standard error kept rather than shown. A child still running when its
// object goes (av is stopping, or another step failed) is ended and reaped; a child whose
// av is killed outright is killed by the system. The open files passed keep their numbers
// in the child, which can reach them as /proc/self/fd/<number>.
class ChildProcess
{
public:
    // Throws std::system_error when the program cannot be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 StandardOutput standardOutput, const std::vector<int>& passedFiles = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Collects what the child writes until it ends. When a stop signal comes first, ends
    // the child and throws StopRequested; when keepGoing says no, ends it and returns.
    ChildResult wait(const KeepGoing& keepGoing = {});

private:
    void end();

    Pipe m_errorPipe;
    Pipe m_outputPipe;
    bool m_captureOutput;
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// Starts the program and waits for it (see ChildProcess).
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     StandardOutput standardOutput, const std::vector<int>& passedFiles = {},
                     const KeepGoing& keepGoing = {});
