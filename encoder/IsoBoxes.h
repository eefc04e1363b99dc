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

// A big-endian number of `size` bytes at `at`; the caller checks the bounds.
std::uint64_t bigEndian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size);

// The boxes that follow each other in the bytes.
std::vector<Box> boxesIn(std::span<const unsigned char> bytes);

// The content of the first child box of that type; empty when there is none.
std::span<const unsigned char> child(std::span<const unsigned char> parent, std::string_view type);

// The content of the file's "moov" box, found by walking the top-level boxes by their
// sizes; empty when the file has none, it is implausibly large or cannot be read.
std::vector<unsigned char> readMovieIndex(const std::string& path);

} // namespace IsoBoxes
