#include "RunProcess.h"

#include <QFile>
#include <QProcess>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// How often a waiting run looks whether it has been told to stop.
constexpr int kStopPollMilliseconds = 50;
// How long a stop waits for killed helpers to be gone.
constexpr int kStopReapMilliseconds = 1000;

// True while a process of the group is alive. Killed processes whose parent is gone
// wait as zombies until the system reaps them, which some init programs do only
// now and then; they write nothing any more, so they do not count.
bool GroupHasLiveMember(qint64 group)
{
    if (::kill(-static_cast<pid_t>(group), 0) != 0)
        return false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        if (entry.toLongLong() <= 0)
            continue;
        QFile stat(QLatin1String("/proc/") + entry + QLatin1String("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold anything, so count from its end.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z" &&
            fields[0] != "X")
            return true;
    }
    return false;
}

void SignalGroup(qint64 leader, int signal)
{
    if (leader > 0)
        ::kill(-static_cast<pid_t>(leader), signal);
}

// SIGTERM first, so that the child can stop its own helpers and remove its
// temporary files; SIGKILL for the whole group when it does not end in time.
void EndStoppedChild(QProcess& process)
{
    const qint64 leader = process.processId();
    process.terminate();
    if (!process.waitForFinished(kStopGraceMilliseconds)) {
        SignalGroup(leader, SIGKILL);
        process.waitForFinished(-1);
    }
    // Helpers that outlived their parent would go on writing; the group id stays
    // reserved while any of them is alive, so this reaches only them.
    SignalGroup(leader, SIGKILL);
    // A killed process takes a moment to go; whoever cleans up after the stop must
    // not meet one still writing.
    const QDeadlineTimer deadline(kStopReapMilliseconds);
    while (GroupHasLiveMember(leader) && !deadline.hasExpired())
        QThread::msleep(5);
}

// Hands every whole line the child has written so far to `outputLines`.
void PassOnLines(QProcess& process, const std::function<void(const QByteArray&)>& outputLines)
{
    while (process.canReadLine()) {
        QByteArray line = process.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        outputLines(line);
    }
}

} // namespace

int RunProcess(const QString& workFolder, const QString& program, const QStringList& arguments,
               const QString& logFileName, quint16 showMode, RunControl* control,
               const std::function<void(const QByteArray&)>& outputLines)
{
    // A Qt child process never opens a window of its own, whatever the mode.
    Q_UNUSED(showMode);
    if (workFolder.isEmpty())
        return kProcessNotStarted;
    if (control && control->IsStopped())
        return kProcessStopped;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    const QString log = logFileName.isEmpty() ? QProcess::nullDevice() : workFolder + logFileName;
    if (outputLines) {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(log, QIODevice::Truncate);
    } else {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(log, QIODevice::Truncate);
    }
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        // When this program ends without stopping the run (killed, crashed, or ended by a
        // signal) the encoder is told to stop too, which makes it remove its part-written
        // output; otherwise it would go on converting for nobody. The notice comes when the
        // thread that started it ends, and every run is waited for on that thread.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start(outputLines ? QIODevice::ReadOnly : QIODevice::NotOpen);
    if (!process.waitForStarted(-1))
        return kProcessNotStarted;

    if (!control && !outputLines) {
        process.waitForFinished(-1);
    } else {
        if (control)
            control->m_lastProcessId = process.processId();
        const int limit = control ? control->TimeLimit() : -1;
        const QDeadlineTimer deadline =
            limit < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(limit);
        // A normal end wakes the wait at once; the time-out only bounds how late a stop or a
        // line is seen. Waiting also reads what the child writes, so it never waits for a reader.
        while (process.state() != QProcess::NotRunning &&
               !process.waitForFinished(kStopPollMilliseconds)) {
            if (control && control->IsStopped()) {
                EndStoppedChild(process);
                return kProcessStopped;
            }
            if (deadline.hasExpired()) {
                EndStoppedChild(process);
                return kProcessTimedOut;
            }
            if (outputLines)
                PassOnLines(process, outputLines);
        }
        if (outputLines) {
            PassOnLines(process, outputLines);
            // A last line without its line end.
            if (const QByteArray rest = process.readAll().trimmed(); !rest.isEmpty())
                outputLines(rest);
        }
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return kProcessCrashed;
    return process.exitCode();
}

static QList<QByteArray> LogLines(const QString& workFolder, const QString& logFileName,
                                  qint64 tail)
{
    QFile log(workFolder + logFileName);
    if (workFolder.isEmpty() || logFileName.isEmpty() || !log.open(QIODevice::ReadOnly))
        return {};
    if (tail > 0 && log.size() > tail)
        log.seek(log.size() - tail);
    return log.readAll().split('\n');
}

QString LastLogLine(const QString& workFolder, const QString& logFileName)
{
    // The reason stands at the end; a long log is not read whole.
    constexpr qint64 kTail = 8192;
    const QList<QByteArray> lines = LogLines(workFolder, logFileName, kTail);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray trimmed = line->trimmed();
        if (!trimmed.isEmpty())
            return QString::fromUtf8(trimmed);
    }
    return {};
}

QStringList LogLinesStartingWith(const QString& workFolder, const QString& logFileName,
                                 const QString& prefix)
{
    const QByteArray wanted = prefix.toUtf8();
    QStringList found;
    for (const QByteArray& line : LogLines(workFolder, logFileName, 0)) {
        if (line.startsWith(wanted))
            found << QString::fromUtf8(line.trimmed());
    }
    return found;
}
