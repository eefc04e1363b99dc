#include "DesktopOpener.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

TDesktopOpener::TDesktopOpener(TFallback fallback, QObject* parent)
    : QObject(parent), m_fallback(std::move(fallback))
{
}

TDesktopOpener::~TDesktopOpener()
{
    // A QProcess kills its program when it goes; an opener that is still running is
    // usually waiting for the file manager or browser it started, and killing it then
    // would take that window away too. Those are handed to the system instead.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->disconnect(this);
        process->setParent(nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
}

void TDesktopOpener::Open(TTarget target, const QString& location)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(kOpenerProgram));
    if (program.isEmpty()) {
        if (!m_fallback || !m_fallback(target, location))
            emit Failed(MissingOpenerMessage(target, location));
        return;
    }

    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments({location});
    process->setStandardInputFile(QProcess::nullDevice());
    // Its output is of no use here; what it says shows in the status it ends with.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // In a session of its own, so that no signal meant for this program reaches the
    // file manager or browser it starts.
    process->setChildProcessModifier([] { ::setsid(); });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, target, location](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                emit Failed(MissingOpenerMessage(target, location));
                process->deleteLater();
            });
    connect(process, &QProcess::finished, this,
            [this, process, target, location](int status, QProcess::ExitStatus how) {
                if (how == QProcess::CrashExit || status != 0)
                    emit Failed(OpenerFailedMessage(target, location,
                                                    how == QProcess::CrashExit ? -1 : status));
                process->deleteLater();
            });
    process->start(QIODevice::NotOpen);
}

QString TDesktopOpener::MissingOpenerMessage(TTarget target, const QString& location)
{
    const bool folder = target == TTarget::Folder;
    return QStringLiteral("%1 \"%2\" cannot be opened: the program %3, which hands %4, is not "
                          "installed.\n\n"
                          "Install the package \"%5\", for example with:\n"
                          "    sudo apt-get install %5\n"
                          "or %6 yourself.")
        .arg(folder ? QStringLiteral("The folder") : QStringLiteral("The web address"), location,
             QLatin1String(kOpenerProgram),
             folder ? QStringLiteral("folders to the file manager")
                    : QStringLiteral("web addresses to the web browser"),
             QLatin1String(kOpenerPackage),
             folder ? QStringLiteral("open the folder in your file manager")
                    : QStringLiteral("copy the address into your web browser"));
}

QString TDesktopOpener::OpenerFailedMessage(TTarget target, const QString& location, int status)
{
    const bool folder = target == TTarget::Folder;
    const QString how = status < 0 ? QStringLiteral("%1 crashed").arg(QLatin1String(kOpenerProgram))
                                   : QStringLiteral("%1 ended with status %2")
                                         .arg(QLatin1String(kOpenerProgram))
                                         .arg(status);
    return QStringLiteral("%1 \"%2\" could not be opened: no %3 is installed or set up to "
                          "open it (%4).\n\n"
                          "Install %5, or %6.")
        .arg(folder ? QStringLiteral("The folder") : QStringLiteral("The web address"), location,
             folder ? QStringLiteral("file manager") : QStringLiteral("web browser"), how,
             folder ? QStringLiteral("a file manager") : QStringLiteral("a web browser"),
             folder ? QStringLiteral("open the folder yourself")
                    : QStringLiteral("copy the address into one yourself"));
}
