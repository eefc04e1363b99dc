#pragma once

#include <QImage>
#include <QString>

class RunControl;

// What an attempt to make a source's thumbnail gave: the picture, or why there is none.
struct TThumbnail
{
    QImage Picture;
    // Why no picture could be made, in plain words and without the file's name ("it is not a
    // video file"); the conversion would fail for the same reason. Empty with a picture.
    QString Reason;
    // The run was stopped through its control: neither a picture nor a reason.
    bool Stopped = false;
};

// Why a file gives no picture when the encoder gives none and says nothing.
inline constexpr char kNoPictureReason[] = "the file holds no video stream";
// Why a file gives no picture when the encoder outlasted the time limit.
inline constexpr char kTimedOutReason[] = "reading it did not finish within %1 s";

// The frame 3 seconds into `source` as the encoder of `workFolder` grabs it for the video
// list, made on the calling thread, which waits for the encoder under `control` (and its
// time limit).
TThumbnail MakeThumbnail(const QString& workFolder, const QString& source, RunControl& control);

// The same without a control or a time limit; a null image when the encoder wrote no
// frame (a sound file, a source it cannot read): never a frame left from an earlier file.
QImage MakeThumbnail(const QString& workFolder, const QString& source);

// The plain reason in the encoder's last line about `source` ("av: cannot read
// /a/b.avi: it is not a video file (FFmpeg: ...)" gives "it is not a video file").
QString PlainThumbnailReason(const QString& encoderLine, const QString& source);
