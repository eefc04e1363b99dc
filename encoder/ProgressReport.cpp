/*
 * Turns FFmpeg's progress blocks into av's one-line reports. ProgressReport::add cuts each piece
 * at its line ends, so that every block that ends gets its own line. Reader keeps the unfinished
 * line and the latest out_time_us, and report writes the highest time so far, through the test
 * writer or to standard output.
 */
#include "ProgressReport.h"

#include "AvProgress.h"
#include "TextNumbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

void writeToStandardOutput(const std::string& text)
{
    // Unbuffered, so that each report leaves at once; a reader that went away costs nothing.
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes, or any error other than EINTR, drops the rest of the report, as when
        // the reader has closed its end.
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::vector<std::string> ProgressReport::ffmpegArguments()
{
    // A stats period of 0.25 s makes FFmpeg write four blocks a second.
    return {"-progress", "pipe:" + std::to_string(ffmpegDescriptor), "-stats_period", "0.25"};
}

std::string ProgressReport::line(double time, std::optional<double> duration)
{
    char text[96];
    if (duration)
        std::snprintf(text, sizeof text, "%s%.3f %s%.3f\n", AvProgress::kTimeKey, time,
                      AvProgress::kDurationKey, *duration);
    else
        std::snprintf(text, sizeof text, "%s%.3f\n", AvProgress::kTimeKey, time);
    return text;
}

void ProgressReport::add(std::string_view chunk)
{
    // FFmpeg's own blocks come four times a second: one line each.
    for (std::size_t end = chunk.find('\n'); end != std::string_view::npos;
         end = chunk.find('\n')) {
        // Feeding one line at a time lets each ended block be reported with the time it carried,
        // not only with the last time in the piece.
        if (m_reader.add(chunk.substr(0, end + 1)))
            report(m_reader.time());
        chunk.remove_prefix(end + 1);
    }
    // The tail without a line end waits in the reader's partial line.
    m_reader.add(chunk);
}

void ProgressReport::report(double time)
{
    // Keeping the maximum stops the reported time from going back when a run starts again from the
    // beginning.
    m_reported = std::max(m_reported, time);
    (m_writer ? m_writer : writeToStandardOutput)(ProgressReport::line(m_reported, m_duration));
}

bool ProgressReport::Reader::add(std::string_view chunk)
{
    bool ended = false;
    for (const char c : chunk) {
        if (c == '\n') {
            // takeLine comes first, so that it runs on every line even after a block has already
            // ended.
            ended = takeLine(m_partial) || ended;
            m_partial.clear();
        } else if (m_partial.size() < 256) {
            m_partial += c;
        }
    }
    return ended;
}

bool ProgressReport::Reader::takeLine(std::string_view line)
{
    constexpr std::string_view timeKey = "out_time_us=";
    constexpr std::string_view endKey = "progress=";
    if (line.substr(0, timeKey.size()) == timeKey) {
        // "N/A" before the first picture is out.
        if (const auto microseconds = wholeNumber<long long>(line.substr(timeKey.size()));
            microseconds && *microseconds >= 0)
            m_time = double(*microseconds) / 1e6;
        return false;
    }
    // Any "progress=" line ends a block, whether it says continue or end.
    return line.substr(0, endKey.size()) == endKey;
}
