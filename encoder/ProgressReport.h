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
// the standard error that carries av's messages. The time reported never goes back, even
// when a conversion in parts gives way to the one run, which starts again from the beginning.
class ProgressReport
{
public:
    // The file descriptor FFmpeg writes its report to.
    static constexpr int ffmpegDescriptor = 3;

    // Reads one FFmpeg's report, handed over in pieces as a pipe or a file gives them, and
    // keeps the time converted as of the last block that ended.
    class Reader
    {
    public:
        // Takes the next piece; true when it ended at least one block.
        bool add(std::string_view chunk);
        double time() const { return m_time; }

    private:
        bool takeLine(std::string_view line);

        std::string m_partial;
        double m_time = 0;
    };

    explicit ProgressReport(std::optional<double> duration) : m_duration(duration) {}

    // Global options that make FFmpeg write its report to ffmpegDescriptor.
    static std::vector<std::string> ffmpegArguments();

    // The line av writes for a time converted, with its line end.
    static std::string line(double time, std::optional<double> duration);

    // Takes the next piece of FFmpeg's report and writes a line for every block it ends.
    void add(std::string_view chunk);

    // Writes a line for a time converted, found otherwise (the parts of a conversion).
    void report(double time);

    std::optional<double> duration() const { return m_duration; }

    // The lines written so far are handed here instead of to standard output (for tests).
    void setWriter(void (*writer)(const std::string&)) { m_writer = writer; }

private:
    std::optional<double> m_duration;
    Reader m_reader;
    double m_reported = 0;
    void (*m_writer)(const std::string&) = nullptr;
};
