#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct ConversionOutcome;

// The lines a conversion from the command line writes on standard error: one
// per file with its result. On a terminal the line of the file being
// converted is written first and rewritten in place as it goes on; elsewhere
// (a log, a pipe) only the finished lines are written. Quiet keeps only the
// lines of files that failed.
class TProgressLines
{
public:
    using Writer = std::function<void(const QByteArray&)>;

    TProgressLines(Writer write, bool terminal, bool quiet, int fileCount);

    void Started(const QString& source, const QString& output);
    void Ended(const ConversionOutcome& outcome);
    // The run under way was stopped: its line says so.
    void Stopped();
    // Text that follows the lines (the report); ends the open line first.
    void Write(const QString& text);

    // The source whose conversion has started and not ended; empty when none.
    const QString& Current() const { return m_current; }

private:
    QString Head() const;
    void Rewrite(const QString& line);
    void Finish(const QString& line, bool failed);

    Writer m_write;
    bool m_terminal;
    bool m_quiet;
    int m_fileCount;
    int m_number = 0; // of the file last started, from 1
    QString m_current;
    bool m_lineOpen = false;
};
