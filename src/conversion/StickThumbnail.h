#pragma once

#include <QImage>
#include <QString>

class RunControl;

// The PSP shows beside each video a picture of exactly this size.
inline constexpr int kStickThumbnailWidth = 160;
inline constexpr int kStickThumbnailHeight = 120;

// `frame` fitted into 160 x 120 with its shape kept, centred, the rest black;
// all black for a null frame (a sound file has no picture).
QImage StickThumbnailPicture(const QImage& frame);

// Writes StickThumbnailPicture(frame) to `path` as a baseline JPEG (the PSP
// shows no progressive one), through a temporary file beside it that takes
// its name once written and synced to the device. False, with nothing left
// behind, when it cannot be written.
bool WriteStickThumbnail(const QImage& frame, const QString& path);

// The frame of `source` that the video list shows (the one the thumbnail
// command grabs), made by the encoder of `workFolder` into `framePath`, which is
// removed afterwards. A null image when the source gives none or `control` stopped
// the run.
QImage GrabThumbnailFrame(const QString& workFolder, const QString& source,
                          const QString& framePath, RunControl* control);
