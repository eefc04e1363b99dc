#pragma once

#include "LegacyCommandLine.h"

class ProgressReport;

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
// and AV_SPLIT_PARTS, the number of parts (default one per usable core; one core, or 0 or
// 1, keeps the one run).

// Where the joined file goes: av's hidden output, by a path FFmpeg can open, and the open
// file a child must keep for that path to work (or -1).
struct PartOutput
{
    std::string path;
    int descriptor = -1;
};

// Converts into the output; true when the file is written and holds what the one run would.
// Otherwise empties the output and removes every file it made. The parts are made in a
// private folder beside the output, named as every temporary name of this run of av is, so
// that whoever kills av outright finds them. With `progress`, says there how far the parts
// are together, as the one run's report would. Throws StopRequested.
bool convertInParts(const LegacyRequest& request, const std::string& ffmpeg,
                    const std::string& input, const PartOutput& output,
                    ProgressReport* progress = nullptr);
