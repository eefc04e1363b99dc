#include "SourceProbe.h"

#include <charconv>
#include <sstream>

namespace {

std::optional<int> wholeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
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
    std::string firstLine = listing.substr(0, listing.find('\n'));
    const auto count = wholeNumber(firstLine);
    return count && *count > 0 ? count : std::nullopt;
}
