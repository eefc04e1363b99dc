/*
 * Makes the PSP's .THM picture: grabs a source frame through the encoder into a scratch file, fits
 * it onto a black 160 × 120 image, and writes it as baseline JPEG through a synced temporary file
 * renamed into place.
 */
#include "StickThumbnail.h"

#include "EncoderCommands.h"
#include "RunProcess.h"
#include "WriteThrough.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>

QImage StickThumbnailPicture(const QImage& frame)
{
    QImage picture(kStickThumbnailWidth, kStickThumbnailHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return picture;
    // E.g. a 1920 × 1080 frame fits as 160 × 90 and is drawn at y = 15, leaving black bands above
    // and below.
    const QSize fitted = frame.size().scaled(picture.size(), Qt::KeepAspectRatio);
    const QImage scaled = frame.convertToFormat(QImage::Format_RGB32)
                              .scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    painter.drawImage((picture.width() - scaled.width()) / 2,
                      (picture.height() - scaled.height()) / 2, scaled);
    return picture;
}

bool WriteStickThumbnail(const QImage& frame, const QString& path)
{
    const QFileInfo target(path);
    // A hidden name in the target's own folder, carrying the process id, so the rename stays in
    // one folder and two processes do not share it.
    const QString temporary = target.absolutePath() + QLatin1String("/.") + target.fileName() +
                              QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    bool written = false;
    {
        QImageWriter writer(temporary, "jpeg");
        // The PSP reads baseline JPEG only; say so rather than rely on the default.
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(false);
        writer.setQuality(90);
        written = writer.write(StickThumbnailPicture(frame));
    }
    written = written && SyncToDevice(temporary);
    if (written) {
        // rename() replaces an older picture of that name in one step.
        written = ::rename(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(path).constData()) == 0;
    }
    if (!written)
        QFile::remove(temporary);
    return written;
}

QImage GrabThumbnailFrame(const QString& workFolder, const QString& source,
                          const QString& framePath, RunControl* control)
{
    QFile::remove(framePath);
    QStringList arguments = ThumbnailArguments(source);
    // The same frame as the list's thumbnail, into a file of this job's own.
    arguments.last() = framePath;
    EnsureEncoder(workFolder);
    // Its status is not looked at: whether the frame file exists decides the result, so a stopped
    // or failed run gives a null image.
    RunProcess(workFolder, EncoderProgram(workFolder), arguments,
               QStringLiteral("stick-thumbnail-%1.log").arg(QCoreApplication::applicationPid()),
               SW_HIDE, control);
    QImage frame;
    if (QFile::exists(framePath))
        frame.load(framePath, "JPG");
    QFile::remove(framePath);
    return frame;
}
