#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that cannot be carried out as written; av ends with status 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What an encoder command line in the old syntax asks for. The old encoder applied every
// option to the output wherever it stood; only a seek placed before -i moved the input.
// Values are kept in the old units: kbit/s for the bit rates, Hz, percent for the volume.
struct LegacyRequest
{
    std::string input;
    std::string output;
    std::optional<std::string> inputSeek;
    std::optional<std::string> outputSeek;
    std::optional<std::string> duration;
    std::optional<int> videoFrames;
    bool bitExact = false;
    bool fourMotionVectors = false;
    std::optional<std::string> videoCodec;
    std::optional<std::string> audioCodec;
    std::optional<std::string> format;
    std::optional<int> keyframeInterval;
    std::optional<std::string> frameSize;
    std::optional<std::string> frameRate;
    std::optional<int> videoKbps;
    std::optional<int> audioKbps;
    std::optional<std::string> aspect;
    std::optional<int> channels;
    // Hz; sameRateAsSource asks for the source's own rate.
    std::optional<int> sampleRate;
    std::optional<std::string> title;
    std::optional<int> volumePercent;
    std::optional<int> muxVideoKbps;
    bool videoStats = false;
};

// The sample rate "-ar 0": the source's own rate where the PSP film may keep it.
inline constexpr int sameRateAsSource = 0;

// Reads the arguments that follow the program name. Throws UsageError with a one-line
// message naming the problem.
LegacyRequest parseLegacyCommandLine(const std::vector<std::string>& arguments);
