#pragma once

#include <string>
#include <vector>

// Carries out one legacy encoder command line (the arguments after the program name) with
// FFmpeg from the PATH and returns the exit status: 0 when the output was written, 2 for
// a command line that cannot be read, 127 when FFmpeg is missing, else another non-zero
// status. Every failure ends with one line "av: <reason>" on standard error.
int runAv(const std::vector<std::string>& arguments);
