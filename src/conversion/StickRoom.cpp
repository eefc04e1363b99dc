/*
 * Estimates each output's size from its length and bit rates, and words a refusal when one output
 * passes the FAT32 file limit or all of them together pass the free room.
 */
#include "StickRoom.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGigabyte = 1e9;
constexpr double kMegabyte = 1e6;

} // namespace

qint64 EstimatedOutputBytes(double seconds, int videoKbps, int audioKbps)
{
    // NaN, infinite, zero or negative lengths give 0 s, so an unknown source still costs
    // kBytesPerVideo.
    const double length = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // kbit/s are 125 bytes a second.
    const double streams = length * (std::max(videoKbps, 0) + std::max(audioKbps, 0)) * 125;
    // E.g. 60 s at 768 + 128 kbit/s: 60 × 896 × 125 = 6,720,000 bytes, × 1.02 = 6,854,400, plus
    // 65,536 = 6,919,936.
    return static_cast<qint64>(std::ceil(streams * (100 + kContainerPercent) / 100)) +
           kBytesPerVideo;
}

QString ApproximateSize(qint64 bytes, bool roundUp, bool inGigabytes)
{
    const double unit = inGigabytes ? kGigabyte : kMegabyte;
    // Counted in tenths of the unit: 1,234,000,000 bytes in GB is 12.34 tenths, giving 1.3 GB
    // rounded up and 1.2 GB rounded down.
    const double tenths = static_cast<double>(std::max<qint64>(bytes, 0)) * 10 / unit;
    const double rounded = (roundUp ? std::ceil(tenths) : std::floor(tenths)) / 10;
    return QString::number(rounded, 'f', 1) +
           (inGigabytes ? QLatin1String(" GB") : QLatin1String(" MB"));
}

QString StickRoomRefusal(const std::vector<TStickVideo>& videos, int videoKbps, int audioKbps,
                         qint64 freeBytes)
{
    QStringList tooLarge;
    qint64 needed = 0;
    for (const TStickVideo& video : videos) {
        const qint64 bytes = EstimatedOutputBytes(video.Seconds, videoKbps, audioKbps);
        if (bytes > kLargestStickFile)
            tooLarge << QString::fromLatin1(kTooLargeMessage)
                            .arg(QFileInfo(video.Source).fileName(),
                                 ApproximateSize(bytes, true, true));
        needed += bytes;
    }
    // Too-large files win over the room message, even when the total would not fit either.
    if (!tooLarge.isEmpty())
        return tooLarge.join(QLatin1Char('\n'));
    if (needed <= freeBytes)
        return {};
    // Both figures in one unit, so they can be compared at a glance.
    const bool inGigabytes = std::max(needed, freeBytes) >= kGigabyte;
    return QString::fromLatin1(kNoRoomMessage)
        .arg(ApproximateSize(needed, true, inGigabytes),
             ApproximateSize(freeBytes, false, inGigabytes));
}
