/*
 * Turns FFmpeg's error lines into what av shows: addresses and repeat notices go, and the paths av
 * handed FFmpeg become the user's own names, taken from the PathNames list the caller passes in.
 */
#include "FfmpegMessages.h"

#include <algorithm>
#include <cctype>

std::optional<std::string> withoutNoise(std::string line)
{
    const auto text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.compare(text, 22, "Last message repeated ") == 0)
        return std::nullopt;
    // Every "[name @ 0x…]" of the line, nested prefixes included.
    for (auto at = line.find(" @ 0x"); at != std::string::npos; at = line.find(" @ 0x", at)) {
        auto end = at + 5;
        while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])))
            ++end;
        // Only hex digits closed by "]" are cut, and the "]" stays; the search then resumes at
        // that "]", so a nested prefix later in the line is caught too.
        if (end < line.size() && line[end] == ']')
            line.erase(at, end - at);
        else
            at = end;
    }
    return line;
}

std::string withUserPaths(std::string line, const PathNames& names)
{
    for (const auto& [given, user] : names) {
        // An empty name would be found at every position and never end the loop.
        if (given.empty())
            continue;
        // Searching on after the inserted name keeps a user name that contains the given one from
        // being replaced again and again.
        for (auto at = line.find(given); at != std::string::npos;
             at = line.find(given, at + user.size()))
            line.replace(at, given.size(), user);
    }
    return line;
}

std::string bareReason(const std::string& line, const PathNames& names)
{
    std::string reason = line;
    if (reason.starts_with('[')) {
        const auto end = reason.find("] ");
        if (end != std::string::npos)
            reason.erase(0, end + 2);
    }
    for (const auto& [given, user] : names) {
        // A line led by the file's own path loses that path outright, and no other path in the
        // rest of it is replaced.
        if (!given.empty() && reason.starts_with(given + ": "))
            return reason.substr(given.size() + 2);
    }
    return withUserPaths(reason, names);
}

bool isAboutFile(const std::vector<std::string>& lines, const std::string& name)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(name + ": "); });
}
