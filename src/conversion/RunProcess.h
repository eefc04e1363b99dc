#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Show modes of the encoder's window; the encoder never gets one.
inline constexpr quint16 SW_HIDE = 0;

// What RunProcess returns when the child could not be started.
inline constexpr int kProcessNotStarted = -1;
// What RunProcess returns when the child crashed: no normal exit gives it.
inline constexpr int kProcessCrashed = 256;
// What RunProcess returns when the run was ended by RunControl::Stop.
inline constexpr int kProcessStopped = 257;
// What RunProcess returns when the run outlasted RunControl's time limit and was ended.
inline constexpr int kProcessTimedOut = 258;

// How long a stopped child may take to clean up after SIGTERM before it is killed.
inline constexpr int kStopGraceMilliseconds = 3000;

// Lets another thread end the runs of RunProcess that are given this control.
class RunControl
{
public:
    // Any thread. The running child gets SIGTERM, and SIGKILL together with every
    // process it started if it has not ended after kStopGraceMilliseconds; runs
    // started afterwards return kProcessStopped without starting anything.
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }
    // The process id of the last child started under this control, 0 before the first.
    qint64 LastProcessId() const { return m_lastProcessId; }
    // Each run under this control that lasts longer than `milliseconds` is ended like a
    // stopped one and returns kProcessTimedOut; a negative value (the default) sets no limit.
    // The control itself is not stopped by a run that times out.
    void SetTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }
    int TimeLimit() const { return m_timeLimit; }

private:
    friend int RunProcess(const QString&, const QString&, const QStringList&, const QString&,
                          quint16, RunControl*, const std::function<void(const QByteArray&)>&);
    std::atomic_bool m_stopped{false};
    std::atomic_int m_timeLimit{-1};
    std::atomic<qint64> m_lastProcessId{0};
};

// Runs `program` with `arguments` (each one argument, never split by a shell)
// in `workFolder` (absolute, ending in "/"), with no standard input and no window, and
// waits for it to end; only `control` can cut the wait short. The child's output goes to
// `logFileName` in `workFolder`, replacing the previous run's, so it never
// piles up in memory. With no work folder nothing runs. The child leads a process group of its own,
// so that a stop reaches whatever it started. When `outputLines` is given, only the child's
// standard error goes to the log; each line it writes to its standard output is handed, without its
// line end, to `outputLines` on the calling thread while the run goes on (the encoder's progress
// report), never piling up. Returns kProcessNotStarted, kProcessCrashed, kProcessStopped,
// kProcessTimedOut or the child's exit status.
int RunProcess(const QString& workFolder, const QString& program, const QStringList& arguments,
               const QString& logFileName, quint16 showMode = SW_HIDE,
               RunControl* control = nullptr,
               const std::function<void(const QByteArray&)>& outputLines = {});

// The last non-empty line that a run wrote to `logFileName` in `workFolder`:
// for a failed encoder run, the reason it gives.
QString LastLogLine(const QString& workFolder, const QString& logFileName);

// Every line of `logFileName` in `workFolder` that begins with `prefix`,
// without its line end, in the order written.
QStringList LogLinesStartingWith(const QString& workFolder, const QString& logFileName,
                                 const QString& prefix);
