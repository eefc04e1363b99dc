#pragma once

#include <string>

// av writes its output under a hidden name in the output's folder and renames it into
// place only when it is complete. Every name one run of av makes there starts with
// ".av-<its process id>-", then a few random letters: a hidden file for a movie, a hidden
// folder holding the pictures of a picture sequence. av removes them itself when it fails
// or is asked to stop; whoever kills it outright removes what starts with its prefix.
namespace AvTemporaryNames {

inline constexpr char kPrefix[] = ".av-";

// What every temporary name of the run of av with that process id starts with.
inline std::string RunPrefix(long long processId)
{
    return kPrefix + std::to_string(processId) + "-";
}

} // namespace AvTemporaryNames
