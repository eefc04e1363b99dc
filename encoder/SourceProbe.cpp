#include "SourceProbe.h"

#include <sstream>

std::vector<std::string> streamListArguments(const std::string& inputUrl)
{
    return {"-v",           "error",
            "-show_entries", "stream=index,codec_type:stream_disposition=attached_pic",
            "-of",          "csv=p=0",
            inputUrl};
}

SourceStreams parseStreamList(const std::string& listing)
{
    SourceStreams streams;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string index;
        std::string type;
        std::string coverPicture;
        if (!std::getline(fields, index, ',') || !std::getline(fields, type, ','))
            continue;
        std::getline(fields, coverPicture, ',');
        int number = 0;
        try {
            number = std::stoi(index);
        } catch (const std::exception&) {
            continue;
        }
        if (type == "video" && coverPicture != "1" && !streams.video)
            streams.video = number;
        else if (type == "audio" && !streams.audio)
            streams.audio = number;
    }
    return streams;
}
