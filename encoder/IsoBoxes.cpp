/*
 * Finds the movie index ("moov") of an MP4 file by hopping over the top-level boxes on disk, then
 * lets callers walk its nested boxes in memory. Every Box and span returned points into the bytes
 * passed in, so those bytes must outlive them.
 */
#include "IsoBoxes.h"

#include "ByteReading.h"

#include <cstdio>
#include <memory>

namespace IsoBoxes {

namespace {

// An index larger than this belongs to no file av converts.
constexpr std::uint64_t largestIndex = 64 * 1024 * 1024;

} // namespace

std::vector<Box> boxesIn(std::span<const unsigned char> bytes)
{
    std::vector<Box> boxes;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = bigEndian(bytes, at, 4);
        std::size_t header = 8;
        // Size 1 means a 64-bit size follows the type, which makes a 16-byte header. Without room
        // for it, the size stays 1, which is below the 8-byte header, and the walk stops.
        if (size == 1 && at + 16 <= bytes.size()) {
            size = bigEndian(bytes, at + 8, 8);
            header = 16;
        } else if (size == 0) {
            // Size 0 runs the box to the end of the bytes given.
            size = bytes.size() - at;
        }
        // The size is compared with the bytes that remain, so a huge size cannot wrap the sum.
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

std::string_view handlerType(std::span<const unsigned char> handler)
{
    if (handler.size() < 12)
        return {};
    // A handler box is a full box: 4 bytes of version and flags, 4 reserved bytes, then the type.
    return std::string_view(reinterpret_cast<const char*>(handler.data() + 8), 4);
}

std::uint64_t timeScale(std::span<const unsigned char> header)
{
    if (header.size() < 4)
        return 0;
    // Version 1 puts two 64-bit times before the scale (4 + 8 + 8 = 20); version 0 puts two 32-bit
    // ones there (4 + 4 + 4 = 12).
    const std::size_t at = header[0] == 1 ? 20 : 12;
    return header.size() >= at + 4 ? bigEndian(header, at, 4) : 0;
}

std::vector<unsigned char> readMovieIndex(const std::string& path)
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
        // This also ends the walk at a size-0 box, which reaches to the end of the file.
        if (size < headerSize)
            return {};
        if (hasTag(header, 4, "moov")) {
            if (size - headerSize > largestIndex)
                return {};
            std::vector<unsigned char> movie(static_cast<std::size_t>(size - headerSize));
            // The file position is right after the box header, so the content is read straight
            // from there.
            if (std::fread(movie.data(), 1, movie.size(), file.get()) != movie.size())
                return {};
            return movie;
        }
        at += size;
    }
    return {};
}

} // namespace IsoBoxes
