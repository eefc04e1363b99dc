/*
 * Reads how long the first picture track and the first sound track of an MP4 last, in seconds,
 * from its "moov" index. Each "trak" box's header duration is divided by the movie header's time
 * scale, and its handler type says which kind of track it is.
 */
#include "Mp4TrackLengths.h"

#include "ByteReading.h"
#include "IsoBoxes.h"

#include <cstdint>
#include <string_view>

namespace {

using IsoBoxes::Box;
using IsoBoxes::boxesIn;
using IsoBoxes::child;
using IsoBoxes::handlerType;
using IsoBoxes::timeScale;

std::optional<std::uint64_t> trackDuration(std::span<const unsigned char> header)
{
    if (header.size() < 4)
        return std::nullopt;
    const bool wide = header[0] == 1;
    // In a version 1 track header the times are 64-bit, so the duration sits at byte 28 and takes
    // 8 bytes. Otherwise it is at byte 20 and takes 4, so a version 0 header needs 24 bytes.
    const std::size_t at = wide ? 28 : 20;
    const std::size_t size = wide ? 8 : 4;
    if (header.size() < at + size)
        return std::nullopt;
    return bigEndian(header, at, size);
}

} // namespace

TrackLengths trackLengthsFromIndex(std::span<const unsigned char> movie)
{
    TrackLengths lengths;
    const std::uint64_t scale = timeScale(child(movie, "mvhd"));
    // A zero scale would divide by zero, so nothing is known.
    if (scale == 0)
        return lengths;
    for (const Box& box : boxesIn(movie)) {
        if (box.type != "trak")
            continue;
        const auto duration = trackDuration(child(box.content, "tkhd"));
        if (!duration)
            continue;
        const double seconds = double(*duration) / double(scale);
        const std::string_view handler = handlerType(child(child(box.content, "mdia"), "hdlr"));
        // Later tracks of a kind already found are ignored.
        if (handler == "vide" && !lengths.picture)
            lengths.picture = seconds;
        else if (handler == "soun" && !lengths.sound)
            lengths.sound = seconds;
    }
    return lengths;
}

TrackLengths readTrackLengths(const std::string& path)
{
    const std::vector<unsigned char> movie = IsoBoxes::readMovieIndex(path);
    if (movie.empty())
        return {};
    TrackLengths lengths = trackLengthsFromIndex(movie);
    // Marked indexed even when no track gave a length.
    lengths.indexed = true;
    return lengths;
}
