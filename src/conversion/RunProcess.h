#pragma once

#include <QString>
#include <QStringList>

// Show modes of the encoder's window; the encoder never gets one.
inline constexpr quint16 SW_HIDE = 0;

// What RunProcess returns when the child could not be started.
inline constexpr int kProcessNotStarted = -1;
// What RunProcess returns when the child crashed: no normal exit gives it.
inline constexpr int kProcessCrashed = 256;

// Runs `program` with `arguments` (each one argument, never split by a shell)
// in the work folder, with no standard input and no window, and waits for it
// to end without a time-out. The child's output goes to `logFileName` in the
// work folder, replacing the previous run's, so it never piles up in memory.
// Returns kProcessNotStarted, kProcessCrashed or the child's exit status.
int RunProcess(const QString& program, const QStringList& arguments, const QString& logFileName,
               quint16 showMode = SW_HIDE);

// The last non-empty line that a run wrote to `logFileName` in the work
// folder: for a failed encoder run, the reason it gives.
QString LastLogLine(const QString& logFileName);
