#pragma once

#include <string>
#include <vector>

// The full path of a program found on the PATH, or an empty string.
std::string findOnPath(const std::string& program);

struct ChildResult
{
    // The exit status, or 128 plus the signal that ended the child.
    int status = 0;
    // What the child wrote to its standard output, when that was asked for.
    std::string output;
    // The first line the child wrote to its standard error: with FFmpeg's quiet log level
    // that is the error that made it stop.
    std::string firstErrorLine;
};

enum class StandardOutput
{
    Inherit,
    Capture
};

// Runs the program with standard input on /dev/null, so that it never waits for an
// answer, and waits for its end. Its standard error goes on to ours as it comes.
// Throws std::system_error when the program cannot be started.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     StandardOutput standardOutput);
