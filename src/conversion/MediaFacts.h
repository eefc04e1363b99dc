#pragma once

#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// What the list tells about a video besides its picture, and what a job weighs it by.
struct TMediaFacts
{
    std::optional<double> Duration; // seconds
    QSize FrameSize;                // empty when the file holds no picture
    qint64 FileSize = -1;           // bytes; -1 when the file cannot be read
};

// Asks ffprobe for the duration and frame size of `path`, reading its headers only: a
// fraction of a second even for a long file. Returns what could be found, with no duration
// and no frame size when ffprobe is missing, fails, or `stop` is set meanwhile (the probe
// then ends at once). Any thread.
TMediaFacts ProbeMediaFacts(const QString& path, const std::atomic_bool* stop = nullptr);

// The facts as the parts of a tooltip: "1:05", "640 x 480", "12.3 MB".
QString DurationText(double seconds);
QString FileSizeText(qint64 bytes);

// The facts of the videos in the list, found in the background: asking never waits.
class TMediaFactsCache
{
public:
    TMediaFactsCache();
    // Ends the probes under way; they finish by themselves without it.
    ~TMediaFactsCache();
    TMediaFactsCache(const TMediaFactsCache&) = delete;
    TMediaFactsCache& operator=(const TMediaFactsCache&) = delete;

    // What was found for `path`; nothing while it is not known yet.
    std::optional<TMediaFacts> Find(const QString& path) const;
    // Starts finding the facts of `path` on a thread of the global pool, once per path.
    void Request(const QString& path);

private:
    struct TState;
    std::shared_ptr<TState> m_state;
};
