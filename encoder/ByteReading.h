#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The fixed fields of media file headers, read from their bytes.

// Whether `tag` stands at `at`; false when the bytes end before it.
bool hasTag(std::span<const unsigned char> bytes, std::size_t at, std::string_view tag);

// A big-endian whole number of `size` bytes (at most 8) at `at`; the caller checks the bounds.
std::uint64_t bigEndian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size);

// A little-endian whole number of `size` bytes (at most 8) at `at`; the caller checks the
// bounds.
std::uint64_t littleEndian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size);

// Whether the first bytes of a file are those of an MP4 or QuickTime file: a box that such
// files start with (a QuickTime file may start with its preview or a box of its own kind).
bool isIsoMediaFile(std::span<const unsigned char> head);
