#pragma once

#include <optional>
#include <string>
#include <vector>

// What a source holds: a picture stream that is not a cover picture, a sound stream.
struct SourceStreams
{
    bool picture = false;
    bool sound = false;
};

// The arguments that make ffprobe list a source's streams as lines of
// "type,cover picture flag".
std::vector<std::string> streamListArguments(const std::string& inputUrl);

SourceStreams parseStreamList(const std::string& listing);

// The arguments that make ffprobe decode the source's first picture stream and print how
// many pictures it holds.
std::vector<std::string> frameCountArguments(const std::string& inputUrl);

// The count printed by ffprobe; nothing for a source without pictures.
std::optional<int> parseFrameCount(const std::string& listing);
