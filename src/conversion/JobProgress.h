#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>
#include <vector>

// How far a conversion job is, worked out from the encoder's progress report and the
// sources' durations, in a form every front end (the window, a terminal) can show.

// One line of the encoder's progress report: "time=<s> duration=<s>", the duration left out
// when the encoder cannot tell it (av writes these on its standard output when run with
// -progress; README, "How far a conversion is").
struct TEncoderProgressLine
{
    double Time = 0;
    std::optional<double> Duration;
};
// Nothing for a line that is no progress report.
std::optional<TEncoderProgressLine> ParseEncoderProgressLine(const QByteArray& line);

// What became of one file of a job, as the list shows it.
enum class TFileProgressState
{
    Waiting,
    Converting,
    Converted,
    ConvertedWithWarning,
    Failed,
    Stopped, // its run was stopped by the user; nothing of it is kept
};

struct TFileProgress
{
    QString Source;
    TFileProgressState State = TFileProgressState::Waiting;
    QString Reason;  // why it failed, or its first warning
    int Percent = 0; // how far it is while converting
};

// A picture of a running job, taken at one moment.
struct TJobProgress
{
    std::vector<TFileProgress> Files;  // in list order
    int Current = -1;                  // the file being converted; -1 before the first
    QString OutputPath;                // where the current file is written
    double Fraction = 0;               // the whole job, 0 to 1; never goes back
    std::optional<qint64> SecondsLeft; // once it can be estimated
    bool Finished = false;             // every file handled, or the job stopped

    int FileCount() const { return int(Files.size()); }
    // The whole job in whole percent; 100 only once it has finished.
    int Percent() const;
};

// How much of the status line a text may take, from all of it down to the file name alone.
enum class TProgressDetail
{
    Full,       // Generating clip.mp4 ... 3 of 50 · 43 % · about 2 min left
    NoTimeLeft, // Generating clip.mp4 ... 3 of 50 · 43 %
    NoPosition, // Generating clip.mp4 ... 43 %
    NameOnly,   // Generating clip.mp4 ...
};

// The status line for a running job: "Generating <output file name> ..." followed by the
// figures that `detail` keeps.
QString ProgressStatusText(const TJobProgress& progress,
                           TProgressDetail detail = TProgressDetail::Full);
// Its two parts: "Generating clip.mp4 ..." and "3 of 50 · 43 % · about 2 min left".
QString ProgressHeadText(const TJobProgress& progress);
QString ProgressFiguresText(const TJobProgress& progress, TProgressDetail detail);
// "about 2 min left" and the like; empty for a negative time.
QString TimeLeftText(qint64 seconds);

// Follows a job as it goes. Each file counts by its duration; a file whose duration is not
// known (yet) counts as much as the mean of the known ones. The time left is estimated once
// the job has made measured progress for a few seconds, and smoothed so that it does not
// jump about. Thread-safe: durations may come from another thread than the progress.
class TJobProgressTracker
{
public:
    // How long progress must have been measured before a time left is shown.
    static constexpr qint64 kEstimateAfterMilliseconds = 3000;

    explicit TJobProgressTracker(const QStringList& sources = {});

    void SetDuration(int index, double seconds);
    // A file known before the job not to convert: it weighs nothing, whatever its length.
    void PassBy(int index);
    // `now` is any steady clock in milliseconds; the tracker only takes differences.
    void StartFile(int index, const QString& outputPath, qint64 now);
    void UpdateFile(const TEncoderProgressLine& line, qint64 now);
    void FinishFile(int index, TFileProgressState state, const QString& reason, qint64 now);
    // Every file has been handled: the job is full. A stopped job keeps where it was.
    void FinishJob(bool stopped);

    TJobProgress Progress() const;

private:
    double WeightOf(int index) const;
    void Recompute(qint64 now);

    mutable std::mutex m_mutex;
    TJobProgress m_progress;
    std::vector<std::optional<double>> m_durations;
    double m_fileFraction = 0;
    // Where measuring started, and the smoothed estimate with the time it was made.
    std::optional<qint64> m_measuredSince;
    double m_fractionThen = 0;
    std::optional<double> m_smoothedLeft;
    qint64 m_smoothedAt = 0;
};
