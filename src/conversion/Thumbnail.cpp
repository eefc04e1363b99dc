/*
 * Makes one source's thumbnail by running the encoder's thumbnail command in the work folder, then
 * loads the frame it wrote or turns the run's status and last log line into a plain reason; the
 * overload without a control wraps it.
 */
#include "Thumbnail.h"

#include "AvMessages.h"
#include "ConversionJob.h"
#include "EncoderCommands.h"
#include "PathChecks.h"
#include "RunProcess.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString LogFileName()
{
    // Named with the process id, so processes sharing a work folder keep their logs apart.
    return QStringLiteral("thumbnail-%1.log").arg(QCoreApplication::applicationPid());
}

QString StripPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

} // namespace

QString PlainThumbnailReason(const QString& encoderLine, const QString& source)
{
    // FFmpeg's words for a file without pictures, when the encoder passes them on as they are.
    if (encoderLine.contains(QLatin1String("matches no streams")) ||
        encoderLine.contains(QLatin1String("does not contain any stream")))
        return QString::fromLatin1(kNoPictureReason);
    QString reason = StripPrefix(encoderLine, QLatin1String(AvMessages::kPrefix));
    // Each verb's lead of the verb, the source and ": " is stripped once, in this order, only when
    // the text starts with it.
    for (const char* verb : {AvMessages::kCannotRead, AvMessages::kCannotConvert})
        reason = StripPrefix(reason, QLatin1String(verb) + source + QLatin1String(": "));
    // FFmpeg's own words only help whoever reads the log.
    if (const qsizetype ffmpeg = reason.indexOf(QLatin1String(" (FFmpeg: ")); ffmpeg > 0)
        reason.truncate(ffmpeg);
    return reason;
}

TThumbnail MakeThumbnail(const QString& workFolder, const QString& source, RunControl& control)
{
    TThumbnail made;
    // Without a work folder nothing runs; the reason is the same as for an encoder that could not
    // start.
    if (workFolder.isEmpty()) {
        made.Reason = QString::fromLatin1(kNotStartedReason);
        return made;
    }
    // Reading a pipe or a device may never end: such a source gets no encoder run at all.
    if (const QString notRegular = NotRegularFileReason(source); !notRegular.isEmpty()) {
        made.Reason = QStringLiteral("it %1, not a video file").arg(notRegular);
        return made;
    }
    const QString frame = workFolder + QLatin1String(kThumbnailFileName);
    // The encoder leaves an older frame in place when it writes none.
    QFile::remove(frame);
    EnsureEncoder(workFolder);
    const int status = RunProcess(workFolder, EncoderProgram(workFolder),
                                  ThumbnailArguments(source), LogFileName(), SW_HIDE, &control);
    switch (status) {
    case kProcessStopped:
        made.Stopped = true;
        return made;
    case kProcessTimedOut:
        // Milliseconds rounded up to whole seconds: a 2,500 ms limit reads as 3 s.
        made.Reason = QString::fromLatin1(kTimedOutReason).arg((control.TimeLimit() + 999) / 1000);
        return made;
    case kProcessNotStarted:
        made.Reason = QString::fromLatin1(kNotStartedReason);
        return made;
    case kProcessCrashed:
        made.Reason = QString::fromLatin1(kCrashedReason);
        return made;
    default:
        break;
    }
    if (QFile::exists(frame))
        made.Picture.load(frame, "JPG");
    // Removed once loaded, so the next source cannot pick up this frame.
    QFile::remove(frame);
    if (made.Picture.isNull()) {
        // A clean exit without a frame means no picture stream; only a failed run's last log line
        // can say more, and an empty one falls back to the same reason.
        const QString line = status == 0 ? QString() : LastLogLine(workFolder, LogFileName());
        made.Reason = line.isEmpty() ? QString::fromLatin1(kNoPictureReason)
                                     : PlainThumbnailReason(line, source);
    }
    return made;
}

QImage MakeThumbnail(const QString& workFolder, const QString& source)
{
    // A fresh control is not stopped and has no time limit.
    RunControl control;
    return MakeThumbnail(workFolder, source, control).Picture;
}
