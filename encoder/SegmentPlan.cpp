#include "SegmentPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

// How far after a keyframe the source is opened at most: FFmpeg seeks to the keyframe at
// or before the time it is given, so a time a little late still finds it, while one a
// little early (the index rounds) would find the keyframe before.
constexpr double seekPastKeyframe = 0.05;

} // namespace

std::optional<FrameRate> parseFrameRate(const std::string& text)
{
    // Digits, at most one point, more digits: a decimal fraction read exactly.
    long long numerator = 0;
    long long denominator = 1;
    bool point = false;
    bool digits = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (numerator > 100'000'000)
                return std::nullopt;
            numerator = numerator * 10 + (c - '0');
            if (point)
                denominator *= 10;
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || numerator == 0)
        return std::nullopt;
    const long long divisor = std::gcd(numerator, denominator);
    return FrameRate{numerator / divisor, denominator / divisor};
}

std::vector<Segment> planSegments(const std::vector<double>& keyframeTimes, double length,
                                  FrameRate rate, const SplitRules& rules)
{
    const double fps = rate.value();
    if (rules.parts < 2 || fps <= 0 || length <= 0 || rules.warmUp < 1)
        return {};
    const int pictures = static_cast<int>(std::floor(length * fps));
    std::vector<Segment> segments(1);
    for (int part = 1; part < rules.parts; ++part) {
        const int ideal = static_cast<int>(std::lround(double(pictures) * part / rules.parts));
        int join = ideal;
        const int interval = rules.keyframeInterval;
        const int nearest =
            interval > 0 ? static_cast<int>(std::lround(double(ideal) / interval)) * interval : 0;
        if (nearest > 0 && std::abs(nearest - ideal) <= std::lround(fps)) {
            // Onto a multiple of the keyframe interval when that is less than a second away.
            join = nearest;
        } else {
            // Else just after the source keyframe that puts it nearest: the part then
            // decodes only its warm-up pictures twice.
            int best = -1;
            for (const double keyframe : keyframeTimes) {
                const int candidate =
                    static_cast<int>(std::floor((keyframe + seekPastKeyframe) * fps)) + 3 +
                    rules.warmUp;
                if (keyframe > 0 &&
                    (best < 0 || std::abs(candidate - ideal) < std::abs(best - ideal)))
                    best = candidate;
            }
            if (best > 0)
                join = best;
        }
        const int firstEncoded = join - rules.warmUp;
        // The first picture the decoder can give is the keyframe's; the one before the
        // first encoded picture must already come from it, so no picture of the part
        // depends on what was not decoded.
        const double latestStart = (firstEncoded - 2) / fps;
        const auto after = std::upper_bound(keyframeTimes.begin(), keyframeTimes.end(),
                                            latestStart - seekPastKeyframe);
        if (after == keyframeTimes.begin())
            return {};
        const double keyframe = *std::prev(after);
        double seek = keyframe + seekPastKeyframe;
        if (after != keyframeTimes.end())
            seek = std::min(seek, keyframe + (*after - keyframe) / 2);
        seek = std::min(seek, latestStart);
        const Segment& previous = segments.back();
        if (keyframe <= 0 || firstEncoded <= previous.keptFrom ||
            (previous.seekSeconds && seek <= *previous.seekSeconds))
            return {};
        segments.back().end = join;
        segments.push_back({seek, firstEncoded, join, std::nullopt});
    }
    if (segments.back().keptFrom >= pictures - rules.warmUp)
        return {};
    return segments;
}
