/*
 * Reads a source's declared lengths from its first aviHeadSize bytes. For a regular file, those
 * bytes decide whether the MP4 track reader runs on the whole file or the AVI main header alone
 * gives the picture length. Anything else leaves both lengths unknown.
 */
#include "HeaderLengths.h"

#include "ByteReading.h"
#include "Mp4TrackLengths.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "RIFF", size, "AVI ", "LIST", size, "hdrl", "avih", size, then the main header.
constexpr std::size_t mainHeader = 32;
constexpr std::size_t microsecondsPerFrame = mainHeader;
// Total frames is the fifth 32-bit field of the main header, 16 bytes after its start, and the
// head must reach past it.
constexpr std::size_t totalFrames = mainHeader + 16;
constexpr std::size_t aviHeadSize = totalFrames + 4;

} // namespace

std::optional<double> aviPictureLength(std::span<const unsigned char> head)
{
    if (head.size() < aviHeadSize || !hasTag(head, 0, "RIFF") || !hasTag(head, 8, "AVI ") ||
        !hasTag(head, 12, "LIST") || !hasTag(head, 20, "hdrl") || !hasTag(head, 24, "avih"))
        return std::nullopt;
    const std::uint32_t frameTime = std::uint32_t(littleEndian(head, microsecondsPerFrame, 4));
    const std::uint32_t frames = std::uint32_t(littleEndian(head, totalFrames, 4));
    // A zero field gives no length rather than a length of 0 seconds.
    if (frameTime == 0 || frames == 0)
        return std::nullopt;
    // The product is taken in double, so it never overflows 32 bits: 250 frames of 40000 µs give
    // 250 × 40000 / 1e6 = 10 seconds.
    return double(frames) * frameTime / 1e6;
}

DeclaredLengths lengthsInHeaders(const std::string& path)
{
    DeclaredLengths lengths;
    // Reading from a pipe would take from FFmpeg what it has to convert.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return lengths;
    std::array<unsigned char, aviHeadSize> head{};
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return lengths;
    ssize_t count = 0;
    do {
        // One read, repeated only when a signal interrupts it. A failed or short read leaves fewer
        // bytes, and aviPictureLength gives nothing for fewer bytes than its header needs.
        count = read(file, head.data(), head.size());
    } while (count < 0 && errno == EINTR);
    close(file);
    const std::span<const unsigned char> bytes(head.data(), count > 0 ? std::size_t(count) : 0);
    if (isIsoMediaFile(bytes)) {
        const TrackLengths tracks = readTrackLengths(path);
        lengths.picture = tracks.picture;
        lengths.sound = tracks.sound;
    } else {
        lengths.picture = aviPictureLength(bytes);
    }
    return lengths;
}
