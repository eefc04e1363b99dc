#include "Mp4TrackLengths.h"

#include "IsoBoxes.h"

#include <cstdint>
#include <string_view>

namespace {

using IsoBoxes::bigEndian;
using IsoBoxes::Box;
using IsoBoxes::boxesIn;
using IsoBoxes::child;

// The time scale of the movie header: version 0 has 32-bit times, version 1 64-bit ones.
std::uint64_t movieTimeScale(std::span<const unsigned char> header)
{
    if (header.size() < 4)
        return 0;
    const std::size_t at = header[0] == 1 ? 20 : 12;
    return header.size() >= at + 4 ? bigEndian(header, at, 4) : 0;
}

std::optional<std::uint64_t> trackDuration(std::span<const unsigned char> header)
{
    if (header.size() < 4)
        return std::nullopt;
    const bool wide = header[0] == 1;
    const std::size_t at = wide ? 28 : 20;
    const std::size_t size = wide ? 8 : 4;
    if (header.size() < at + size)
        return std::nullopt;
    return bigEndian(header, at, size);
}

std::string_view handlerType(std::span<const unsigned char> handler)
{
    if (handler.size() < 12)
        return {};
    return std::string_view(reinterpret_cast<const char*>(handler.data() + 8), 4);
}

} // namespace

TrackLengths trackLengthsFromIndex(std::span<const unsigned char> movie)
{
    TrackLengths lengths;
    const std::uint64_t timeScale = movieTimeScale(child(movie, "mvhd"));
    if (timeScale == 0)
        return lengths;
    for (const Box& box : boxesIn(movie)) {
        if (box.type != "trak")
            continue;
        const auto duration = trackDuration(child(box.content, "tkhd"));
        if (!duration)
            continue;
        const double seconds = double(*duration) / double(timeScale);
        const std::string_view handler = handlerType(child(child(box.content, "mdia"), "hdlr"));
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
    lengths.indexed = true;
    return lengths;
}
