/*
 * Turns the encoder's progress lines into figures for the job and the status line. The tracker is
 * fed StartFile, UpdateFile and FinishFile as each file runs, and SetDuration or PassBy as
 * durations become known; it weighs each file by its duration, keeps a whole-job fraction that
 * never falls, and estimates the time left from the rate since measuring began. Each public
 * tracker method takes one mutex and Progress hands out a copy, so the text functions work on a
 * snapshot.
 */
#include "JobProgress.h"

#include "AvProgress.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// How much of each new estimate of the time left is taken into the one shown.
constexpr double kSmoothing = 0.2;
// A file's fraction stays below this until its run has ended well: its output is not
// there yet.
constexpr double kBelowDone = 0.999;

const QString kSeparator = QStringLiteral(" \u00b7 ");

// A non-number, infinity or negative value counts as no number.
std::optional<double> NumberAfter(const QByteArray& word, const QByteArray& key)
{
    if (!word.startsWith(key))
        return std::nullopt;
    bool ok = false;
    const double value = word.mid(key.size()).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

std::optional<TEncoderProgressLine> ParseEncoderProgressLine(const QByteArray& line)
{
    // The time must be the first word; a duration is read only from the second, and further words
    // are ignored.
    const QList<QByteArray> words = line.trimmed().split(' ');
    const std::optional<double> time = NumberAfter(words.value(0), AvProgress::kTimeKey);
    if (!time)
        return std::nullopt;
    TEncoderProgressLine parsed;
    parsed.Time = *time;
    if (words.size() > 1) {
        parsed.Duration = NumberAfter(words.at(1), AvProgress::kDurationKey);
        // A zero duration is dropped like an unreadable one, as UpdateFile divides by it.
        if (!parsed.Duration || *parsed.Duration <= 0)
            parsed.Duration.reset();
    }
    return parsed;
}

int TJobProgress::Percent() const
{
    if (Finished && Fraction >= 1)
        return 100;
    // Floored and held at 99 otherwise: 0.9995 shows 99, and a stopped job never shows 100.
    return std::min(99, int(std::floor(Fraction * 100)));
}

QString TimeLeftText(qint64 seconds)
{
    if (seconds < 0)
        return {};
    if (seconds < 10)
        return QStringLiteral("a few seconds left");
    if (seconds < 60) {
        // Rounds to the nearest 5, at most 55: 12 gives 10, 13 gives 15, 58 gives 55.
        const qint64 rounded = std::min<qint64>(55, (seconds + 2) / 5 * 5);
        return QStringLiteral("about %1 s left").arg(rounded);
    }
    // Rounds to the nearest minute: 89 s gives 1 min, 90 s gives 2 min, 3629 s gives 60 min, shown
    // as 1 h 0 min.
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QStringLiteral("about %1 min left").arg(minutes);
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

QString ProgressHeadText(const TJobProgress& progress)
{
    return QStringLiteral("Generating %1 ...").arg(FileNameOf(progress.OutputPath));
}

QString ProgressFiguresText(const TJobProgress& progress, TProgressDetail detail)
{
    QStringList figures;
    if (detail == TProgressDetail::NameOnly)
        return {};
    if (detail != TProgressDetail::NoPosition)
        figures << QStringLiteral("%1 of %2").arg(progress.Current + 1).arg(progress.FileCount());
    figures << QStringLiteral("%1 %").arg(progress.Percent());
    if (detail == TProgressDetail::Full && progress.SecondsLeft)
        figures << TimeLeftText(*progress.SecondsLeft);
    return figures.join(kSeparator);
}

QString ProgressStatusText(const TJobProgress& progress, TProgressDetail detail)
{
    const QString figures = ProgressFiguresText(progress, detail);
    return figures.isEmpty() ? ProgressHeadText(progress)
                             : ProgressHeadText(progress) + QLatin1Char(' ') + figures;
}

TJobProgressTracker::TJobProgressTracker(const QStringList& sources)
    : m_durations(size_t(sources.size()))
{
    for (const QString& source : sources)
        m_progress.Files.push_back({source, TFileProgressState::Waiting, {}, 0});
}

void TJobProgressTracker::SetDuration(int index, double seconds)
{
    const std::lock_guard lock(m_mutex);
    // A passed-by file holds 0.0 and keeps it, while an unknown slot compares unequal to 0.0 and
    // takes the duration; a later call replaces an earlier duration.
    if (index >= 0 && index < int(m_durations.size()) && seconds > 0 && std::isfinite(seconds) &&
        m_durations[size_t(index)] != 0.0)
        m_durations[size_t(index)] = seconds;
}

void TJobProgressTracker::PassBy(int index)
{
    const std::lock_guard lock(m_mutex);
    if (index >= 0 && index < int(m_durations.size()))
        m_durations[size_t(index)] = 0.0;
}

void TJobProgressTracker::StartFile(int index, const QString& outputPath, qint64 now)
{
    const std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_progress.FileCount())
        return;
    m_progress.Current = index;
    m_progress.OutputPath = outputPath;
    m_progress.Files[size_t(index)].State = TFileProgressState::Converting;
    m_progress.Files[size_t(index)].Percent = 0;
    m_fileFraction = 0;
    Recompute(now);
}

void TJobProgressTracker::UpdateFile(const TEncoderProgressLine& line, qint64 now)
{
    const std::lock_guard lock(m_mutex);
    const int index = m_progress.Current;
    if (index < 0 || m_progress.Files[size_t(index)].State != TFileProgressState::Converting)
        return;
    // The duration found for the whole job is the one its weights use; the encoder's own
    // stands in while that is not known.
    const std::optional<double> duration =
        m_durations[size_t(index)] ? m_durations[size_t(index)] : line.Duration;
    if (!duration)
        return;
    // A second pass over the same file (a damaged source cut to length) starts again at 0.
    m_fileFraction = std::max(m_fileFraction, std::clamp(line.Time / *duration, 0.0, kBelowDone));
    m_progress.Files[size_t(index)].Percent = int(m_fileFraction * 100);
    Recompute(now);
}

void TJobProgressTracker::FinishFile(int index, TFileProgressState state, const QString& reason,
                                     qint64 now)
{
    const std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_progress.FileCount())
        return;
    TFileProgress& file = m_progress.Files[size_t(index)];
    file.State = state;
    file.Reason = reason;
    // A stopped file keeps its percent and leaves the job fraction as it was.
    if (state == TFileProgressState::Stopped)
        return;
    file.Percent = 100;
    // A file may end without having started (no output folder).
    if (index >= m_progress.Current) {
        m_progress.Current = index;
        m_fileFraction = 1;
    }
    Recompute(now);
}

void TJobProgressTracker::FinishJob(bool stopped)
{
    const std::lock_guard lock(m_mutex);
    m_progress.Finished = true;
    m_progress.SecondsLeft.reset();
    if (!stopped)
        m_progress.Fraction = 1;
}

TJobProgress TJobProgressTracker::Progress() const
{
    const std::lock_guard lock(m_mutex);
    return m_progress;
}

double TJobProgressTracker::WeightOf(int index) const
{
    if (const std::optional<double>& duration = m_durations[size_t(index)])
        return *duration;
    double known = 0;
    int count = 0;
    for (const std::optional<double>& duration : m_durations) {
        if (duration) {
            known += *duration;
            ++count;
        }
    }
    // Example: known 60 and 120 give an unknown file 90; with none known every file weighs 1. The
    // caller holds the mutex.
    return count > 0 ? known / count : 1.0;
}

void TJobProgressTracker::Recompute(qint64 now)
{
    double total = 0;
    double done = 0;
    // Example: weights 60, 90 and 120 with file 1 half done give (60 + 45) / 270, about 0.39.
    for (int i = 0; i < m_progress.FileCount(); ++i) {
        const double weight = WeightOf(i);
        total += weight;
        if (i < m_progress.Current)
            done += weight;
        else if (i == m_progress.Current)
            done += weight * m_fileFraction;
    }
    if (total <= 0)
        return;
    // Weights change as durations become known; what the user has seen is never taken back.
    const double fraction = std::min(done / total, kBelowDone);
    m_progress.Fraction = std::max(m_progress.Fraction, fraction);

    // Measuring starts at the first nonzero fraction and never moves, so each estimate uses the
    // mean rate since then.
    if (!m_measuredSince) {
        if (m_progress.Fraction > 0) {
            m_measuredSince = now;
            m_fractionThen = m_progress.Fraction;
        }
        return;
    }
    const qint64 measured = now - *m_measuredSince;
    const double gained = m_progress.Fraction - m_fractionThen;
    if (measured < kEstimateAfterMilliseconds || gained <= 0)
        return;
    // Example: 10000 ms for a gain from 0.1 to 0.3, with 0.7 left, gives 35000 ms.
    const double estimate = double(measured) * (1 - m_progress.Fraction) / gained;
    if (!m_smoothedLeft) {
        m_smoothedLeft = estimate;
    } else {
        // Time passes between estimates: the shown time counts down, then leans a little
        // towards the new estimate.
        const double predicted = std::max(0.0, *m_smoothedLeft - double(now - m_smoothedAt));
        // Example: 40000 ms set 2000 ms ago predicts 38000; a new estimate of 35000 gives 38000 -
        // 600 = 37400 ms, shown as 37 s.
        m_smoothedLeft = predicted + kSmoothing * (estimate - predicted);
    }
    m_smoothedAt = now;
    m_progress.SecondsLeft = qint64(std::llround(*m_smoothedLeft / 1000));
}
