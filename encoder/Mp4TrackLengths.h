#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

// How long the picture and the sound of an MP4 file last, in seconds, as its index (the
// "moov" box) says: each track's presentation length, edits included.
struct TrackLengths
{
    std::optional<double> picture;
    std::optional<double> sound;
    // Whether the file has an index at all: one without a picture track has none.
    bool indexed = false;
};

// Reads the lengths from the bytes of a "moov" box's content.
TrackLengths trackLengthsFromIndex(std::span<const unsigned char> movie);

// Finds the index of the file and reads the lengths; nothing known when the file has
// none or cannot be read.
TrackLengths readTrackLengths(const std::string& path);
