#include "FfmpegMessages.h"

#include <algorithm>

std::string withUserPaths(std::string line, const PathNames& names)
{
    for (const auto& [given, user] : names) {
        if (given.empty())
            continue;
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
