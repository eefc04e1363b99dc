#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The largest file FAT32, the Memory Stick's file system, can hold: 4 GiB - 1.
inline constexpr qint64 kLargestStickFile = 4294967295LL;

// What MP4 adds to the streams (its index grows with the length) and the
// .THM beside each video: a share of the streams and a little per video.
inline constexpr int kContainerPercent = 2;
inline constexpr qint64 kBytesPerVideo = 64 * 1024;

inline constexpr char kNoRoomMessage[] =
    "These videos need about %1; the Memory Stick has %2 free.";
inline constexpr char kTooLargeMessage[] =
    "%1 would become a file of about %2, more than the 4 GB a file on the Memory Stick can hold.";
inline constexpr char kNoNumbersMessage[] =
    "The Memory Stick's video folder MP_ROOT/100MNV01 has no free video numbers left.";

// The size an output of `seconds` takes at the given bit rates (kbit/s):
// the streams plus the container's share and the per-video allowance.
// A negative or unknown length counts as 0 seconds.
qint64 EstimatedOutputBytes(double seconds, int videoKbps, int audioKbps);

// One source of a job as the room check sees it.
struct TStickVideo
{
    QString Source;      // its path; the messages use its file name
    double Seconds = -1; // its length; negative when unknown
};

// Why a job of `videos` at the given bit rates cannot go to a Memory Stick
// with `freeBytes` free: every video whose output would pass 4 GB, by name,
// one per line; else, when all of them together need more than is free, how
// much they need and how much there is. Empty when they fit.
QString StickRoomRefusal(const std::vector<TStickVideo>& videos, int videoKbps, int audioKbps,
                         qint64 freeBytes);

// "1.3 GB" or "420.5 MB" (decimal units, as sticks are sold), one decimal,
// rounded up when `roundUp`, else down, so that a need never looks smaller and
// free room never larger than it is.
QString ApproximateSize(qint64 bytes, bool roundUp, bool inGigabytes);
