#pragma once

#include "LegacyCommandLine.h"

#include <string>

// A long source converted faster than one FFmpeg run does it: FFmpeg's one run keeps
// barely more than one core busy, as only the decoder has threads. The source is split by
// time just after its keyframes, read from its own index, into one part per core; the
// parts' pictures are encoded at once, each in its own FFmpeg, while another encodes the
// whole sound; the parts are then joined without encoding again. Every part picks exactly
// the pictures the whole run would; each starts with a few pictures that only let the
// encoder's rate control settle, dropped at the join, which gets a keyframe.
//
// Anything unusual (a short source, a source without an index or without sound, a
// request for a part of the source, any complaint of FFmpeg, a part that holds other than
// what it should) leaves the work to the one-run conversion, whose result and messages it
// then is. Environment: AV_SPLIT_FROM_SECONDS, the shortest source split (default 20),
// and AV_SPLIT_PARTS, the number of parts (default one per core, at least 2).

// Converts into `output` (av's temporary file); true when the file is written and holds
// what the one run would. Removes every file it made otherwise. Throws StopRequested.
bool convertInParts(const LegacyRequest& request, const std::string& ffmpeg,
                    const std::string& input, const std::string& output);
