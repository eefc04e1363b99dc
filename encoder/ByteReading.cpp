/*
 * Reads tags and whole numbers at offsets of a byte span, and tells an MP4 or QuickTime head by
 * its first box type.
 */
#include "ByteReading.h"

#include <algorithm>
#include <array>
#include <cstring>

bool hasTag(std::span<const unsigned char> bytes, std::size_t at, std::string_view tag)
{
    // Checking at first keeps the subtraction from wrapping round; a tag exactly filling the tail
    // matches.
    return at <= bytes.size() && tag.size() <= bytes.size() - at &&
           std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

std::uint64_t bigEndian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

std::uint64_t littleEndian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    // Walks from the last byte down, so bytes 01 02 give 513 where bigEndian gives 258.
    for (std::size_t i = size; i > 0; --i)
        value = value << 8 | bytes[at + i - 1];
    return value;
}

bool isIsoMediaFile(std::span<const unsigned char> head)
{
    constexpr std::array<std::string_view, 8> firstBoxes{"ftyp", "moov", "mdat", "free",
                                                         "skip", "wide", "pnot", "uuid"};
    // A box type follows its four-byte size, hence offset 4.
    return std::any_of(firstBoxes.begin(), firstBoxes.end(),
                       [&](std::string_view box) { return hasTag(head, 4, box); });
}
