#pragma once

#include "LegacyCommandLine.h"

#include <string>
#include <vector>

// Today's FFmpeg arguments for a legacy request. Paths are absolute; FFmpeg gets them as
// file URLs. Every run is quiet, never reads standard input and replaces its output.

enum class Sound
{
    FirstTrack,
    Silence
};

// A movie: the source's first picture stream that is not a cover picture, then its first
// audio stream, or a silent track as long as the picture for a source without sound.
std::vector<std::string> movieArguments(const LegacyRequest& request, const std::string& input,
                                        const std::string& output, Sound sound);

// Pictures as asked, from the source's first picture stream.
std::vector<std::string> pictureArguments(const LegacyRequest& request, const std::string& input,
                                          const std::string& output);

// The last picture (number lastFrame, counted from 0) of the source's first picture
// stream, for a source that ends before the time asked.
std::vector<std::string> lastPictureArguments(const LegacyRequest& request,
                                              const std::string& input, const std::string& output,
                                              int lastFrame);
