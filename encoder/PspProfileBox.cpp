/*
 * Finds the rate fields of the PSP profile box in the first 4096 bytes of an MP4 file and
 * overwrites them in place. profileRateOffset requires an "ftyp" box first, takes the box that
 * follows it by the ftyp's size, checks that it is a "uuid" box with "PROF", and walks its entries
 * by their sizes to the one of the wanted type. setProfileRate reads the head with pread, asks for
 * that offset and writes the same rate into both fields with pwrite, giving back a message instead
 * of throwing.
 */
#include "PspProfileBox.h"

#include "ByteReading.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

// The profile box is a few hundred bytes long and comes second in the file.
constexpr std::size_t headSize = 4096;
constexpr std::size_t uuidHeaderSize = 24;      // size, "uuid", "PROF", 12 bytes of id
constexpr std::size_t profileEntriesStart = 32; // then version and flags, entry count
// size, "VPRF" or "APRF", 4 words, then the two rates
constexpr std::size_t rateInEntry = 28;
constexpr std::size_t ratesEnd = rateInEntry + 8;

} // namespace

std::optional<std::size_t> profileRateOffset(std::span<const unsigned char> head,
                                             std::string_view entryType)
{
    // The first box must be the file type box, its tag 4 bytes in.
    if (head.size() < 8 || !hasTag(head, 4, "ftyp"))
        return std::nullopt;
    // The first box's size is where the next box starts: a 24-byte ftyp puts the profile box at
    // 24.
    const std::size_t profile = bigEndian(head, 0, 4);
    // The 24 header bytes must lie within the head before the "uuid" and "PROF" tags are read.
    if (profile + uuidHeaderSize > head.size() || !hasTag(head, profile + 4, "uuid") ||
        !hasTag(head, profile + 8, "PROF"))
        return std::nullopt;
    const std::size_t profileEnd = profile + bigEndian(head, profile, 4);
    if (profileEnd > head.size())
        return std::nullopt;
    // Entries start 32 bytes in, after the 24-byte header, version and flags, and the entry count;
    // the count is not used, and the entries are walked by their sizes up to the box's end.
    for (std::size_t entry = profile + profileEntriesStart; entry + 8 <= profileEnd;) {
        const std::size_t entrySize = bigEndian(head, entry, 4);
        // A size under 8 would stop the walk from moving on, and an entry past the box's end
        // rejects the box.
        if (entrySize < 8 || entry + entrySize > profileEnd)
            return std::nullopt;
        if (hasTag(head, entry + 4, entryType))
            return entrySize >= ratesEnd ? std::optional<std::size_t>(entry + rateInEntry)
                                         : std::nullopt;
        entry += entrySize;
    }
    return std::nullopt;
}

std::optional<std::size_t> profileVideoRateOffset(std::span<const unsigned char> head)
{
    return profileRateOffset(head, "VPRF");
}

namespace {

std::string setProfileRate(const std::string& path, std::string_view entryType,
                           std::uint32_t kbitPerSecond)
{
    const int file = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0)
        return std::strerror(errno);
    std::array<unsigned char, headSize> head{};
    // A file shorter than the head gives fewer bytes, and the span is cut to what was read.
    const ssize_t read = pread(file, head.data(), head.size(), 0);
    const auto offset =
        read > 0
            ? profileRateOffset(std::span(head).first(static_cast<std::size_t>(read)), entryType)
            : std::nullopt;
    std::string problem;
    if (!offset) {
        problem = "the output holds no PSP profile box";
    } else {
        std::array<unsigned char, 8> rates{};
        // The same value fills both fields, big-endian: 768 kbit/s is written as 00 00 03 00,
        // twice.
        for (std::size_t i = 0; i < rates.size(); i += 4) {
            rates[i] = static_cast<unsigned char>(kbitPerSecond >> 24);
            rates[i + 1] = static_cast<unsigned char>(kbitPerSecond >> 16);
            rates[i + 2] = static_cast<unsigned char>(kbitPerSecond >> 8);
            rates[i + 3] = static_cast<unsigned char>(kbitPerSecond);
        }
        const ssize_t written =
            pwrite(file, rates.data(), rates.size(), static_cast<off_t>(*offset));
        // A short write is reported on its own, since errno does not explain it.
        if (written < 0)
            problem = std::strerror(errno);
        else if (written != static_cast<ssize_t>(rates.size()))
            problem = "the PSP profile box could not be written";
    }
    // The file is closed on every path after a successful open; close's error is reported only
    // when nothing went wrong earlier.
    if (close(file) != 0 && problem.empty())
        problem = std::strerror(errno);
    return problem;
}

} // namespace

std::string setProfileVideoRate(const std::string& path, std::uint32_t kbitPerSecond)
{
    return setProfileRate(path, "VPRF", kbitPerSecond);
}

std::string setProfileAudioRate(const std::string& path, std::uint32_t kbitPerSecond)
{
    return setProfileRate(path, "APRF", kbitPerSecond);
}
