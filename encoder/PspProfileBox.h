#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The PSP profile box (uuid "PROF", right after the file type box) declares the video bit
// rate twice, as a maximum and as an average, in the video profile entry "VPRF". FFmpeg
// fills in its own value; the encoder's callers ask for a fixed one.

// Where the two 32-bit big-endian rate fields of the profile entry of that type ("VPRF"
// video, "APRF" audio) start; nothing when the bytes hold no such box or entry.
std::optional<std::size_t> profileRateOffset(std::span<const unsigned char> head,
                                             std::string_view entryType);

// Where the two 32-bit big-endian video rate fields start, found in the first bytes of
// the file; nothing when the bytes hold no such box.
std::optional<std::size_t> profileVideoRateOffset(std::span<const unsigned char> head);

// Writes kbitPerSecond into both video rate fields of the file's profile box. Returns an
// empty string, or what went wrong.
std::string setProfileVideoRate(const std::string& path, std::uint32_t kbitPerSecond);

// The same for the audio profile entry "APRF", which FFmpeg fills from the stream's
// nominal rate: a copied stream has only its measured one.
std::string setProfileAudioRate(const std::string& path, std::uint32_t kbitPerSecond);
