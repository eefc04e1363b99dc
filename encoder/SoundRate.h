#pragma once

#include <optional>
#include <string>
#include <vector>

// The rate a film's sound gets when the request asks for the source's own ("-ar 0"): the
// source's rate where it is one the application offers (24000, 44100 or 48000 Hz), else
// 44100 Hz, also for a source without sound or whose rate is unknown.
int keptSampleRate(std::optional<int> sourceRate);

// The arguments that make ffprobe print the rate of the source's first sound stream, from
// its headers and the few packets FFmpeg looks at to know its streams, not the whole file.
std::vector<std::string> soundRateArguments(const std::string& inputUrl);

// The rate ffprobe printed; nothing for a source without sound.
std::optional<int> parseSoundRate(const std::string& listing);
