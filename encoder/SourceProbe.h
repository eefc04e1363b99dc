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

// How long the source says its picture and its sound last, in seconds, read from its
// headers and index without decoding anything.
struct DeclaredLengths
{
    std::optional<double> picture;
    std::optional<double> sound;
};

// The arguments that make ffprobe list the container's name and length and each stream's
// type,
// length, frame count, mean frame rate and cover picture flag, as "key=value" lines.
std::vector<std::string> declaredLengthArguments(const std::string& inputUrl);

// The lengths of the first picture stream that is not a cover picture and of the first
// sound stream. A picture stream lasts as long as its own length says; in an AVI file, as
// its frame count at its mean rate says when that is longer: an AVI file cut short keeps
// the frame count of its header while its length is guessed from what is left. Other
// containers may count pictures that are never shown (before an edited start), so there
// the length alone counts. When no stream knows its length (Matroska), the container's
// length stands for the picture's.
DeclaredLengths parseDeclaredLengths(const std::string& listing);
