#include "Thumbnail.h"

#include "EncoderCommands.h"
#include "RunProcess.h"
#include "WorkFolder.h"

#include <QCoreApplication>
#include <QFile>

QImage MakeThumbnail(const QString& source)
{
    if (WorkFolder.isEmpty())
        return {};
    const QString frame = WorkFolder + QLatin1String(kThumbnailFileName);
    // The encoder leaves an older frame in place when it writes none.
    QFile::remove(frame);
    EnsureEncoder();
    RunProcess(EncoderProgram(), ThumbnailArguments(source),
               QStringLiteral("thumbnail-%1.log").arg(QCoreApplication::applicationPid()));
    QImage picture;
    if (QFile::exists(frame))
        picture.load(frame, "JPG");
    return picture;
}
