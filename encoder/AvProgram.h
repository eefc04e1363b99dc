#pragma once

#include <string>
#include <vector>

// Carries out one legacy encoder command line (the arguments after the program name) with
// FFmpeg from the PATH and returns the exit status: 0 when the output was written, 2 for
// a command line that cannot be read, 127 when FFmpeg is missing, 128 plus the signal
// when a stop signal ended the run, else another non-zero status. Every failure ends with
// one line "av: <reason>" on standard error, naming files as the command line did; a
// damaged source converted as far as it could be read ends with a line that begins
// "av: warning:". Nothing of a failed or stopped run is left behind.
int runAv(const std::vector<std::string>& arguments);
