#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// FFmpeg's error lines as av passes them on: with the paths the user gave instead of the
// file URLs and hidden names av hands to FFmpeg.

// Every path av gave FFmpeg, with the one the user knows it by.
using PathNames = std::vector<std::pair<std::string, std::string>>;

// The line without what means nothing to a user: the memory address in FFmpeg's prefix
// ("[SWR @ 0x55d0c0e4c5c0] " becomes "[SWR] "); nothing for its "Last message repeated
// 3 times", which counts lines av shows once anyway.
std::optional<std::string> withoutNoise(std::string line);

// The line with each path given to FFmpeg replaced by the user's name for it.
std::string withUserPaths(std::string line, const PathNames& names);

// The line without FFmpeg's "[mov,mp4 @ 0x55d0c0e4c5c0] " prefix, whose address is noise,
// and without a leading "<path>: " naming the file the line is about.
std::string bareReason(const std::string& line, const PathNames& names);

// Whether a line says that FFmpeg could not open or read the file given to it under
// that name ("<name>: <reason>").
bool isAboutFile(const std::vector<std::string>& lines, const std::string& name);
