#pragma once

#include <optional>
#include <string>
#include <vector>

// The streams of a source that a movie output takes, by their index in the source: the
// first picture stream that is not a cover picture, and the first audio stream.
struct SourceStreams
{
    std::optional<int> video;
    std::optional<int> audio;
};

// The arguments that make ffprobe list a source's streams as lines of
// "index,type,cover picture flag".
std::vector<std::string> streamListArguments(const std::string& inputUrl);

SourceStreams parseStreamList(const std::string& listing);

// The arguments that make ffprobe decode the source's first picture stream and print how
// many pictures it holds.
std::vector<std::string> frameCountArguments(const std::string& inputUrl);

// The count printed by ffprobe; nothing for a source without pictures.
std::optional<int> parseFrameCount(const std::string& listing);
