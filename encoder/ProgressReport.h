#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How far a conversion is, for a caller that asks for it with -progress. FFmpeg writes its
// own progress report (blocks of "key=value" lines, each block ending in "progress=continue"
// or "progress=end") to file descriptor 3; av reads it and writes one line per block on its
// standard output:
//
//     time=<seconds converted> duration=<seconds the source lasts>
//
// both with three decimals; " duration=..." is left out when av cannot tell the source's
// length from its headers. FFmpeg reports four times a second. Nothing else ever goes to
// standard output while progress is reported, so a caller can read it line by line beside
// the standard error that carries av's messages.
class ProgressReport
{
public:
    // The file descriptor FFmpeg writes its report to.
    static constexpr int ffmpegDescriptor = 3;

    explicit ProgressReport(std::optional<double> duration) : m_duration(duration) {}

    // Global options that make FFmpeg write its report to ffmpegDescriptor.
    static std::vector<std::string> ffmpegArguments();

    // The line av writes for a time converted, with its line end.
    static std::string line(double time, std::optional<double> duration);

    // Takes the next piece of FFmpeg's report and writes a line for every block it ends.
    void add(std::string_view chunk);

    // The lines written so far are handed here instead of to standard output (for tests).
    void setWriter(void (*writer)(const std::string&)) { m_writer = writer; }

private:
    void takeLine(std::string_view line);

    std::optional<double> m_duration;
    std::string m_partial;
    double m_time = 0;
    void (*m_writer)(const std::string&) = nullptr;
};
