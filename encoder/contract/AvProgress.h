#pragma once

// av's progress report: given kOption, av writes on its standard output, and nowhere
// else, one line per report, "time=<seconds converted> duration=<seconds of the source>"
// (three decimals; the duration is left out when the source's headers do not tell it).
namespace AvProgress {

inline constexpr char kOption[] = "-progress";
inline constexpr char kTimeKey[] = "time=";
inline constexpr char kDurationKey[] = "duration=";

} // namespace AvProgress
