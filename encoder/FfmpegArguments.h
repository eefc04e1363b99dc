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

// The pieces the lines above are made of, for the conversion split into parts
// (PartArguments), so that every part picks, scales and encodes pictures and sound
// exactly as the whole run does.

// The options every run starts with.
std::vector<std::string> quietRunStart();

// The picture options, after the filter chain given (see videoFilters).
void addPictureOptions(std::vector<std::string>& arguments, const LegacyRequest& request,
                       const std::string& filters);

void addSoundOptions(std::vector<std::string>& arguments, const LegacyRequest& request);

// The title, the format and the statistics file.
void addFileOptions(std::vector<std::string>& arguments, const LegacyRequest& request);
