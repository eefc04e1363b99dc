#include "Mp4TrackLengths.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// An index larger than this is no index av has written.
constexpr std::uint64_t largestIndex = 64 * 1024 * 1024;

std::uint64_t bigEndian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

struct Box
{
    std::string_view type;
    std::span<const unsigned char> content;
};

// The boxes that follow each other in the bytes; stops at the first malformed one.
std::vector<Box> boxesIn(std::span<const unsigned char> bytes)
{
    std::vector<Box> boxes;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = bigEndian(bytes, at, 4);
        std::size_t header = 8;
        if (size == 1 && at + 16 <= bytes.size()) {
            size = bigEndian(bytes, at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = bytes.size() - at;
        }
        if (size < header || size > bytes.size() - at)
            break;
        const auto type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        boxes.push_back({std::string_view(type, 4),
                         bytes.subspan(at + header, static_cast<std::size_t>(size) - header)});
        at += static_cast<std::size_t>(size);
    }
    return boxes;
}

std::span<const unsigned char> child(std::span<const unsigned char> parent, std::string_view type)
{
    for (const Box& box : boxesIn(parent)) {
        if (box.type == type)
            return box.content;
    }
    return {};
}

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
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    if (!file)
        return {};
    // Walks the top-level boxes by their sizes; the media data between them is skipped.
    std::uint64_t at = 0;
    unsigned char header[16];
    while (std::fseek(file.get(), static_cast<long>(at), SEEK_SET) == 0 &&
           std::fread(header, 1, 8, file.get()) == 8) {
        std::uint64_t size = bigEndian(header, 0, 4);
        std::uint64_t headerSize = 8;
        if (size == 1) {
            if (std::fread(header + 8, 1, 8, file.get()) != 8)
                return {};
            size = bigEndian(header, 8, 8);
            headerSize = 16;
        }
        if (size < headerSize)
            return {};
        if (std::memcmp(header + 4, "moov", 4) == 0) {
            if (size - headerSize > largestIndex)
                return {};
            std::vector<unsigned char> movie(static_cast<std::size_t>(size - headerSize));
            if (std::fread(movie.data(), 1, movie.size(), file.get()) != movie.size())
                return {};
            TrackLengths lengths = trackLengthsFromIndex(movie);
            lengths.indexed = true;
            return lengths;
        }
        at += size;
    }
    return {};
}
