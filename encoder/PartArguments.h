#pragma once

#include "LegacyCommandLine.h"
#include "SegmentPlan.h"

#include <string>
#include <vector>

// FFmpeg's arguments for a conversion split by time into parts (see PartConversion).
// Paths are absolute; FFmpeg gets them as file URLs.

// One part's pictures, encoded alone into an MP4 file: the source is read on its own
// clock from just after a keyframe, the pictures are chosen by time on the same grid as
// the whole run's, and the warm-up pictures come before a forced keyframe at the join.
std::vector<std::string> partArguments(const LegacyRequest& request, const std::string& input,
                                       const std::string& output, const Segment& segment,
                                       bool firstPart);

// The whole sound, encoded once into an MP4 file, so that its start (the encoder's
// priming, kept as an edit) stays as the whole run writes it.
std::vector<std::string> soundArguments(const LegacyRequest& request, const std::string& input,
                                        const std::string& output);

// The parts, listed in a concat file, and the sound put together without encoding again
// into the output format asked for, with its title.
std::vector<std::string> joinArguments(const LegacyRequest& request, const std::string& partList,
                                       const std::string& sound, const std::string& output);

// The concat list of the parts: each part's file, where its kept pictures start and how
// long they last, written out exactly so that no join moves a picture.
std::string partList(const std::vector<std::string>& files, const std::vector<Segment>& segments,
                     const std::vector<int>& encodedPictures, FrameRate rate);
