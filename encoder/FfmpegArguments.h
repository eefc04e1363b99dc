#pragma once

#include "LegacyCommandLine.h"
#include "SourceProbe.h"

#include <string>
#include <vector>

// Today's FFmpeg arguments for a legacy request. Paths are absolute; FFmpeg gets them as
// file URLs. Every run is quiet, never reads standard input and replaces its output.

// A movie: the source's first picture stream and its first audio stream, mapped in that
// order, or a silent track as long as the picture when the source has no audio.
std::vector<std::string> movieArguments(const LegacyRequest& request, const std::string& input,
                                        const std::string& output, int videoStream,
                                        std::optional<int> audioStream);

// Pictures as asked, from the source's first picture stream.
std::vector<std::string> pictureArguments(const LegacyRequest& request, const std::string& input,
                                          const std::string& output);

// The last picture (number lastFrame, counted from 0) of the source's first picture
// stream, for a source that ends before the time asked.
std::vector<std::string> lastPictureArguments(const LegacyRequest& request,
                                              const std::string& input,
                                              const std::string& output, int lastFrame);
