#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// What the index of an MP4, QuickTime or 3GP file says about its first picture track,
// read by av itself instead of starting ffprobe: where a conversion may be split, and
// what a converted part holds.
struct PictureIndex
{
    // Pictures in the track.
    int pictureCount = 0;
    // When each keyframe is shown, in seconds on FFmpeg's clock for the file (edits
    // applied), in the order they are shown.
    std::vector<double> keyframeTimes;
    // The numbers, from 0 in stored order, of the keyframes.
    std::vector<int> keyframeNumbers;
    // When the first picture is shown, and how long the track lasts, in seconds.
    double firstTime = 0;
    double length = 0;
    // Whether the file also holds a sound track.
    bool hasSound = false;
};

// Reads the index from the content of a "moov" box; nothing when it holds no picture
// track or the track's tables do not agree with each other.
std::optional<PictureIndex> pictureIndexFromMovie(std::span<const unsigned char> movie);

// Reads the index of a file; nothing for a file that is no MP4 family file or has no
// readable index.
std::optional<PictureIndex> readPictureIndex(const std::string& path);
