/*
 * Runs ffprobe on a file to learn its duration and the frame size of its picture stream, turns
 * durations and byte counts into short display texts, and caches probe results gathered on the
 * global thread pool. The cache's state sits in a shared block held both by the cache and by each
 * queued task, so a task that ends after the cache is destroyed still writes into live memory. The
 * destructor only raises the stop flag, which the probe's poll loop checks. Request marks a path
 * as asked before it starts a task, and Find gives nothing until that task has stored its result.
 */
#include "MediaFacts.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>

#include <cmath>
#include <mutex>

namespace {

// How long a probe may take before it counts as failed: a file on a slow share.
constexpr int kProbeLimitMilliseconds = 10000;
// A stop or the time limit is noticed within this many milliseconds of being due.
constexpr int kPollMilliseconds = 50;

} // namespace

TMediaFacts ProbeMediaFacts(const QString& path, const std::atomic_bool* stop)
{
    TMediaFacts facts;
    const QFileInfo info(path);
    if (info.isFile())
        facts.FileSize = info.size();
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // The file size is filled in first, so a machine without ffprobe still gets the size.
    if (ffprobe.isEmpty() || !info.isFile())
        return facts;

    QProcess probe;
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(ffprobe,
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration:stream=codec_type,width,height"),
                 QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"),
                 QStringLiteral("file:") + info.absoluteFilePath()},
                QIODevice::ReadOnly);
    if (!probe.waitForStarted(kProbeLimitMilliseconds))
        return facts;
    int waited = 0;
    // The limit is counted in whole polls: 10000 / 50 gives 200 unfinished waits before the probe
    // is killed.
    while (!probe.waitForFinished(kPollMilliseconds)) {
        waited += kPollMilliseconds;
        if ((stop && *stop) || waited >= kProbeLimitMilliseconds) {
            probe.kill();
            // The killed process is waited for before the QProcess object goes out of scope.
            probe.waitForFinished(-1);
            return facts;
        }
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return facts;

    // A width or height counts only after a "codec_type=video" line. Once both sides are positive,
    // later streams leave the size alone.
    bool inPictureStream = false;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("codec_type=")) {
            inPictureStream = trimmed == "codec_type=video";
        } else if (trimmed.startsWith("width=") && inPictureStream && facts.FrameSize.isEmpty()) {
            facts.FrameSize.setWidth(trimmed.mid(6).toInt());
        } else if (trimmed.startsWith("height=") && inPictureStream &&
                   facts.FrameSize.height() <= 0) {
            facts.FrameSize.setHeight(trimmed.mid(7).toInt());
        } else if (trimmed.startsWith("duration=")) {
            bool ok = false;
            const double seconds = trimmed.mid(9).toDouble(&ok);
            // "N/A" fails the conversion, and a zero, negative or infinite value is dropped as
            // well, so Duration stays unset.
            if (ok && seconds > 0 && std::isfinite(seconds))
                facts.Duration = seconds;
        }
    }
    // A size with only one positive side becomes an empty QSize, which means no picture.
    if (facts.FrameSize.width() <= 0 || facts.FrameSize.height() <= 0)
        facts.FrameSize = QSize();
    return facts;
}

QString DurationText(double seconds)
{
    // Rounds to whole seconds first: 65.4 gives "1:05" and 3725 gives "1:02:05". Minutes carry no
    // leading zero while hours are absent.
    const qint64 whole = qint64(std::llround(seconds));
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 rest = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString FileSizeText(qint64 bytes)
{
    // -1 marks an unreadable file, and it gets an empty text.
    if (bytes < 0)
        return {};
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1000 * 1000)
        return QStringLiteral("%1 kB").arg(double(bytes) / 1000, 0, 'f', 0);
    if (bytes < qint64(1000) * 1000 * 1000)
        return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(double(bytes) / 1e9, 0, 'f', 2);
}

// Found and Asked are read and written only under Mutex. Stop is atomic, so the probes read it
// without the lock.
struct TMediaFactsCache::TState
{
    std::mutex Mutex;
    QHash<QString, TMediaFacts> Found;
    QSet<QString> Asked;
    std::atomic_bool Stop{false};
};

TMediaFactsCache::TMediaFactsCache() : m_state(std::make_shared<TState>()) {}

TMediaFactsCache::~TMediaFactsCache()
{
    // Does not wait for running probes. Each one sees the flag within one poll and stores its
    // partial facts in the shared state.
    m_state->Stop = true;
}

std::optional<TMediaFacts> TMediaFactsCache::Find(const QString& path) const
{
    const std::lock_guard lock(m_state->Mutex);
    const auto found = m_state->Found.constFind(path);
    if (found == m_state->Found.cend())
        return std::nullopt;
    return *found;
}

void TMediaFactsCache::Request(const QString& path)
{
    {
        const std::lock_guard lock(m_state->Mutex);
        if (m_state->Asked.contains(path))
            return;
        // Marking under the lock means two racing calls start one probe. A path stays asked, so a
        // failed probe is not retried.
        m_state->Asked.insert(path);
    }
    // The task holds the state, not this object, which may be gone when it ends.
    QThreadPool::globalInstance()->start([state = m_state, path] {
        // The probe runs without the lock, so Find never waits for ffprobe.
        const TMediaFacts facts = ProbeMediaFacts(path, &state->Stop);
        const std::lock_guard lock(state->Mutex);
        state->Found.insert(path, facts);
    });
}
