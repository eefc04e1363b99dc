#pragma once

#include <optional>
#include <string>
#include <vector>

// How a long conversion is split by time into parts that run at once. Pictures are
// counted on the output's own frame grid (picture n is shown at n / rate seconds), so each
// part picks exactly the pictures the whole run would.

// A frame rate as a fraction, read from the decimal text FFmpeg is given ("29.97").
struct FrameRate
{
    long long numerator = 0;
    long long denominator = 1;
    double value() const { return double(numerator) / double(denominator); }
};
std::optional<FrameRate> parseFrameRate(const std::string& text);

struct Segment
{
    // Where the source is opened: just after the keyframe its decoding starts from.
    // Nothing for the first part, which reads from the start.
    std::optional<double> seekSeconds;
    // The first picture encoded: the part's warm-up pictures, which let the encoder's
    // rate control settle, come before the picture the part is kept from.
    int firstEncoded = 0;
    int keptFrom = 0;
    // The picture after the part's last; nothing for the last part, which runs to the end.
    std::optional<int> end;

    int warmUp() const { return keptFrom - firstEncoded; }
};

struct SplitRules
{
    int parts = 2;
    // Pictures encoded before each join and then dropped.
    int warmUp = 30;
    // The keyframe interval asked for: a join near a multiple of it moves onto it, so that
    // no two keyframes come a few pictures apart.
    int keyframeInterval = 300;
};

// The parts for a picture track of `length` seconds with keyframes shown at
// `keyframeTimes` (seconds, in order), converted at `rate`; an empty list when the track
// cannot be split that way (too short, too few keyframes).
std::vector<Segment> planSegments(const std::vector<double>& keyframeTimes, double length,
                                  FrameRate rate, const SplitRules& rules);
