#pragma once

#include <string>
#include <vector>

// What av can tell about a source that FFmpeg would not open, to say in plain words why
// it is refused.
struct SourceFile
{
    enum class State
    {
        Missing,
        Folder,
        NotReadable,
        Empty,
        Present
    };
    State state = State::Missing;
    // The first bytes, for a file that is present.
    std::vector<unsigned char> head;
};

SourceFile inspectSource(const std::string& path);

// Whether the first bytes are those of a known film, sound or container format.
bool looksLikeMediaFile(const std::vector<unsigned char>& head);

// Why the source cannot be converted, for the user: FFmpeg's own reasons only help to
// tell a damaged film from a file that is no film at all.
std::string unreadableSourceReason(const SourceFile& source,
                                   const std::vector<std::string>& ffmpegReasons);
