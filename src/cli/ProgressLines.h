#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct ConversionOutcome;
struct TJobProgress;

// The lines a conversion from the command line writes on standard error: one
// per file with its result. On a terminal the line of the file being
// converted is written first and rewritten in place as it goes on, with its
// percent and the job's time left; elsewhere (a log, a pipe) only the finished
// lines are written. Quiet keeps only the lines of files that failed.
class TProgressLines
{
public:
    using Writer = std::function<void(const QByteArray&)>;

    // The least time between two rewrites of the running file's line, so that a
    // terminal (or a slow SSH link) is not flooded.
    static constexpr qint64 kRewriteIntervalMilliseconds = 200;

    TProgressLines(Writer write, bool terminal, bool quiet, int fileCount);

    // The terminal's width in columns, asked before each rewrite (it may change);
    // 0 when unknown. The running file's line is kept within it, so that going
    // back to the line's start reaches all of it.
    void SetColumns(std::function<int()> columns) { m_columns = std::move(columns); }

    void Started(const QString& source, const QString& output);
    // How far the job is (`now` in milliseconds of any steady clock). Rewrites the
    // running file's line when its figures have changed. Returns 0, or how many
    // milliseconds to wait before the newest picture can be shown, when the line
    // was rewritten too recently.
    qint64 Progress(const TJobProgress& progress, qint64 now);
    void Ended(const ConversionOutcome& outcome);
    // The run under way was stopped: its line says so.
    void Stopped();
    // Text that follows the lines (the report); ends the open line first.
    void Write(const QString& text);

    // The source whose conversion has started and not ended; empty when none.
    const QString& Current() const { return m_current; }

private:
    QString Head() const;
    QString RunningLine(const QString& figures) const;
    void Rewrite(const QString& line);
    void Finish(const QString& line, bool failed);

    Writer m_write;
    bool m_terminal;
    bool m_quiet;
    int m_fileCount;
    std::function<int()> m_columns;
    int m_number = 0; // of the file last started, from 1
    QString m_current;
    QString m_output; // of the running file
    bool m_lineOpen = false;
    // What the running file's line shows after its name, and when it was last rewritten.
    QString m_figures;
    std::optional<qint64> m_rewroteAt;
};
