#pragma once

#include <QImage>
#include <QString>

// The frame 3 seconds into `source` as the encoder grabs it for the video list,
// made on the calling thread, which waits for the encoder. A null image when the
// encoder wrote no frame (a sound file, a source it cannot read): never a frame
// left from an earlier file.
// An encoder run that has made no picture after kThumbnailTimeLimitMilliseconds
// is ended, and the source gets none.
QImage MakeThumbnail(const QString& source);

inline constexpr int kThumbnailTimeLimitMilliseconds = 15000;
