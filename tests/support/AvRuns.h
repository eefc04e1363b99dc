#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Running the built encoder, or a program beside it, the way the suites of av do: in a
// folder of its own, with nothing on its input, to its end.
namespace AvRuns {

inline constexpr int kRunTimeoutMs = 120'000;

// How a run ended: its exit status (-1 when it crashed or did not end in time) and what it
// said on its error output, with the last line apart.
struct Finished
{
    int status = -1;
    QString lastErrorLine;
    QByteArray errors;
};

// `inChild`, when given, runs in the started process before the program does.
inline Finished
Run(const QString& program, const QStringList& arguments, const QString& folder,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    const std::function<void()>& inChild = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return finished;
    finished.status = process.exitCode();
    finished.errors = process.readAllStandardError();
    const QList<QByteArray> lines = finished.errors.trimmed().split('\n');
    finished.lastErrorLine = QString::fromUtf8(lines.last());
    return finished;
}

// A fresh, empty folder `name` in `root` for one run, like the application's work folder.
inline QString NewFolder(const QTemporaryDir& root, const QString& name)
{
    const QString path = root.filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

} // namespace AvRuns
