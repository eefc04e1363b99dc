#include "ProgressReport.h"

#include "AvProgress.h"

#include <cerrno>
#include <charconv>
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
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::optional<long long> wholeNumber(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::string> ProgressReport::ffmpegArguments()
{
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
    for (const char c : chunk) {
        if (c == '\n') {
            takeLine(m_partial);
            m_partial.clear();
        } else if (m_partial.size() < 256) {
            m_partial += c;
        }
    }
}

void ProgressReport::takeLine(std::string_view line)
{
    constexpr std::string_view timeKey = "out_time_us=";
    constexpr std::string_view endKey = "progress=";
    if (line.substr(0, timeKey.size()) == timeKey) {
        // "N/A" before the first picture is out.
        if (const auto microseconds = wholeNumber(line.substr(timeKey.size()));
            microseconds && *microseconds >= 0)
            m_time = double(*microseconds) / 1e6;
    } else if (line.substr(0, endKey.size()) == endKey) {
        (m_writer ? m_writer : writeToStandardOutput)(ProgressReport::line(m_time, m_duration));
    }
}
