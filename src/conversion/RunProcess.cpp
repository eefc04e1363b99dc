#include "RunProcess.h"

#include "WorkFolder.h"

#include <QFile>
#include <QProcess>

int RunProcess(const QString& program, const QStringList& arguments, const QString& logFileName,
               quint16 showMode)
{
    // A Qt child process never opens a window of its own, whatever the mode.
    Q_UNUSED(showMode);
    if (WorkFolder.isEmpty())
        return kProcessNotStarted;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(WorkFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logFileName.isEmpty() ? QProcess::nullDevice()
                                                        : WorkFolder + logFileName,
                                  QIODevice::Truncate);
    process.start(QIODevice::NotOpen);
    if (!process.waitForStarted(-1))
        return kProcessNotStarted;
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::CrashExit)
        return kProcessCrashed;
    return process.exitCode();
}

QString LastLogLine(const QString& logFileName)
{
    QFile log(WorkFolder + logFileName);
    if (WorkFolder.isEmpty() || logFileName.isEmpty() || !log.open(QIODevice::ReadOnly))
        return {};
    // The reason stands at the end; a long log is not read whole.
    constexpr qint64 kTail = 8192;
    if (log.size() > kTail)
        log.seek(log.size() - kTail);
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray trimmed = line->trimmed();
        if (!trimmed.isEmpty())
            return QString::fromUtf8(trimmed);
    }
    return {};
}
