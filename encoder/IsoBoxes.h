#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The boxes of an MP4 (ISO base media) file, read from their bytes. Every reader stops at
// the first box whose size does not fit, so a damaged index yields less, never more.
namespace IsoBoxes {

struct Box
{
    std::string_view type;
    std::span<const unsigned char> content;
};

// The boxes that follow each other in the bytes.
std::vector<Box> boxesIn(std::span<const unsigned char> bytes);

// The content of the first child box of that type; empty when there is none.
std::span<const unsigned char> child(std::span<const unsigned char> parent, std::string_view type);

// The kind of track a handler box names ("vide", "soun"); empty when the box is too short.
std::string_view handlerType(std::span<const unsigned char> handler);

// The time scale of a movie or media header: version 0 has 32-bit times, version 1 64-bit
// ones; 0 when the header is too short.
std::uint64_t timeScale(std::span<const unsigned char> header);

// The content of the file's "moov" box, found by walking the top-level boxes by their
// sizes; empty when the file has none, it is implausibly large or cannot be read.
std::vector<unsigned char> readMovieIndex(const std::string& path);

} // namespace IsoBoxes
