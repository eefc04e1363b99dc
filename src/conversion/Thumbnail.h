#pragma once

#include <QImage>
#include <QString>

// The frame 3 seconds into `source` as the encoder grabs it for the video list,
// made on the calling thread, which waits for the encoder. A null image when the
// encoder wrote no frame (a sound file, a source it cannot read): never a frame
// left from an earlier file.
// An encoder run that has made no picture after `timeLimit` milliseconds is
// ended, and the source gets none; a source that is no regular file (a pipe,
// a device) gets none without a run, as reading it may never end.
inline constexpr int kThumbnailTimeLimitMilliseconds = 15000;
QImage MakeThumbnail(const QString& source, int timeLimit = kThumbnailTimeLimitMilliseconds);
