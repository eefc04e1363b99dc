#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The PSP profile box (uuid "PROF", right after the file type box) declares the video bit
// rate twice, as a maximum and as an average, in the video profile entry "VPRF". FFmpeg
// fills in its own value; the encoder's callers ask for a fixed one.

// Where the two 32-bit big-endian video rate fields start, found in the first bytes of
// the file; nothing when the bytes hold no such box.
std::optional<std::size_t> profileVideoRateOffset(std::span<const unsigned char> head);

// Writes kbitPerSecond into both video rate fields of the file's profile box. Returns an
// empty string, or what went wrong.
std::string setProfileVideoRate(const std::string& path, std::uint32_t kbitPerSecond);
