#include "SourceProbe.h"

#include "TextNumbers.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::optional<double> number(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ratio(const std::string& text)
{
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return number(text);
    const auto numerator = number(text.substr(0, slash));
    const auto denominator = number(text.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0)
        return std::nullopt;
    return *numerator / *denominator;
}

struct StreamFacts
{
    std::string type;
    std::string meanRate;
    std::string duration;
    std::string frameCount;
    bool coverPicture = false;
};

std::optional<double> pictureLength(const StreamFacts& stream, bool countedFrames)
{
    std::optional<double> length = number(stream.duration);
    if (!countedFrames)
        return length;
    const auto frames = number(stream.frameCount);
    const auto rate = ratio(stream.meanRate);
    if (frames && rate && *rate > 0 && *frames > 0) {
        const double counted = *frames / *rate;
        if (!length || counted > *length)
            length = counted;
    }
    return length;
}

} // namespace

std::vector<std::string> streamListArguments(const std::string& inputUrl)
{
    return {"-v",  "error",   "-show_entries", "stream=codec_type:stream_disposition=attached_pic",
            "-of", "csv=p=0", inputUrl};
}

SourceStreams parseStreamList(const std::string& listing)
{
    SourceStreams streams;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const auto comma = line.find(',');
        const std::string type = line.substr(0, comma);
        const bool coverPicture = comma != std::string::npos && line.substr(comma + 1) == "1";
        streams.picture = streams.picture || (type == "video" && !coverPicture);
        streams.sound = streams.sound || type == "audio";
    }
    return streams;
}

std::vector<std::string> frameCountArguments(const std::string& inputUrl)
{
    return {"-v",
            "error",
            "-select_streams",
            "v:0",
            "-count_frames",
            "-show_entries",
            "stream=nb_read_frames",
            "-of",
            "csv=p=0",
            inputUrl};
}

std::optional<int> parseFrameCount(const std::string& listing)
{
    // The count is the first column of the first line: for a turned picture stream ffprobe
    // adds a column for its side data.
    const std::string firstLine = listing.substr(0, listing.find('\n'));
    const auto count = wholeNumber<int>(firstLine.substr(0, firstLine.find(',')));
    return count && *count > 0 ? count : std::nullopt;
}

std::vector<std::string> declaredLengthArguments(const std::string& inputUrl)
{
    return {
        "-v",
        "error",
        "-show_entries",
        "format=format_name,duration:stream=codec_type,avg_frame_rate,duration,nb_frames:stream_"
        "disposition=attached_pic",
        "-of",
        "default=noprint_wrappers=1",
        inputUrl};
}

DeclaredLengths parseDeclaredLengths(const std::string& listing)
{
    std::vector<StreamFacts> streams;
    bool countedFrames = false;
    bool inFormat = false;
    std::optional<double> containerLength;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "format_name")
            countedFrames = value == "avi";
        // The container's length comes after its streams, in a section of its own.
        if (key == "duration" && (streams.empty() || inFormat))
            containerLength = number(value);
        if (key == "format_name")
            inFormat = true;
        if (key == "codec_type")
            streams.push_back({value, {}, {}, {}, false});
        if (streams.empty() || inFormat)
            continue;
        StreamFacts& stream = streams.back();
        if (key == "avg_frame_rate")
            stream.meanRate = value;
        else if (key == "duration")
            stream.duration = value;
        else if (key == "nb_frames")
            stream.frameCount = value;
        else if (key == "DISPOSITION:attached_pic")
            stream.coverPicture = value == "1";
    }

    DeclaredLengths lengths;
    bool pictureFound = false;
    bool soundFound = false;
    for (const StreamFacts& stream : streams) {
        if (stream.type == "video" && !stream.coverPicture && !pictureFound) {
            pictureFound = true;
            lengths.picture = pictureLength(stream, countedFrames);
        } else if (stream.type == "audio" && !soundFound) {
            soundFound = true;
            lengths.sound = number(stream.duration);
        }
    }
    if (!lengths.picture && !lengths.sound)
        lengths.picture = containerLength;
    return lengths;
}
