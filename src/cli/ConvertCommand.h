#pragma once

#include <QByteArray>

#include <functional>

struct TCommandLine;

// Exit statuses of the command line; a stop by a signal gives 128 + its number.
inline constexpr int kExitAllConverted = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitWrongCommandLine = 2;

// Carries out `tovenar --convert`: the window's conversion job on the files
// (a folder stands for the videos in it), with the progress lines and the
// report on standard error. SIGINT and SIGTERM stop the encoder; the report
// so far is written and the status is 128 + the signal's number. Needs a
// QCoreApplication and no display.
int RunConvertCommand(const TCommandLine& command);

// Where the progress lines and the report go: standard error, or what a test
// puts in its place.
struct TLineOutput
{
    std::function<void(const QByteArray&)> Write;
    // A terminal gets the running file's line rewritten in place; anything else
    // only whole lines.
    bool Terminal = false;
    // The terminal's width in columns, 0 when unknown.
    std::function<int()> Columns;
};
// Standard error, a terminal when it is one that can clear a line.
TLineOutput StandardErrorOutput();
int RunConvertCommand(const TCommandLine& command, const TLineOutput& output);

// Carries out a command line that IsCommandLineRun() accepts: makes the
// application object (never a graphical one) and returns the exit status.
int RunCommandLine(int argc, char* argv[]);
