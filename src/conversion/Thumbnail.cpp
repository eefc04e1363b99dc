#include "Thumbnail.h"

#include "EncoderCommands.h"
#include "PathChecks.h"
#include "RunProcess.h"
#include "WorkFolder.h"

#include <QCoreApplication>
#include <QFile>

QImage MakeThumbnail(const QString& source, int timeLimit)
{
    if (WorkFolder.isEmpty() || !NotRegularFileReason(source).isEmpty())
        return {};
    const QString frame = WorkFolder + QLatin1String(kThumbnailFileName);
    // The encoder leaves an older frame in place when it writes none.
    QFile::remove(frame);
    EnsureEncoder();
    // A source that never ends (a pipe swapped in after Add looked at it) or is
    // very slow to decode gives no picture rather than a window that waits.
    RunControl control;
    control.SetTimeLimit(timeLimit);
    RunProcess(EncoderProgram(), ThumbnailArguments(source),
               QStringLiteral("thumbnail-%1.log").arg(QCoreApplication::applicationPid()), SW_HIDE,
               &control);
    QImage picture;
    if (QFile::exists(frame))
        picture.load(frame, "JPG");
    return picture;
}
