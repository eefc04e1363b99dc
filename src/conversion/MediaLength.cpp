#include "MediaLength.h"

#include "RunProcess.h"

#include <QCoreApplication>

double ProbeLengthSeconds(const QString& workFolder, const QString& source, RunControl* control)
{
    const QString log = QStringLiteral("length-%1.log").arg(QCoreApplication::applicationPid());
    // clang-format off
    const QStringList arguments{
        QStringLiteral("-v"),            QStringLiteral("error"),
        QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
        QStringLiteral("-of"),           QStringLiteral("default=noprint_wrappers=1:nokey=1"),
        // The protocol keeps a name that begins with "-" or holds ":" a file name.
        QStringLiteral("file:") + source};
    // clang-format on
    if (RunProcess(workFolder, QStringLiteral("ffprobe"), arguments, log, SW_HIDE, control) != 0)
        return -1;
    bool isNumber = false;
    // ffprobe writes "N/A" for a container without a length, and "." as the decimal point.
    const double seconds = LastLogLine(workFolder, log).toDouble(&isNumber);
    return isNumber && seconds >= 0 ? seconds : -1;
}
