#pragma once

#include "ConversionFrontEnd.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <mutex>

class TProgressLines;

// The conversion job's front end on a terminal (or a log): the job's calls,
// made on its worker thread, are handed to the application's thread, which
// writes the progress lines. Nothing is asked and nothing is opened: there is
// nobody to answer. What the job puts in its boxes (the report, or why it
// would not start) is kept, to be written once the job has ended.
class TTerminalFrontEnd final : public QObject, public IConversionFrontEnd
{
    Q_OBJECT

public:
    explicit TTerminalFrontEnd(TProgressLines& lines);

    // The window's status line and box have no place here; the lines tell the same.
    void ShowStatus(const QString& text) override { Q_UNUSED(text); }
    void ShowInfoBox(const QString& text) override;
    bool AskOpenDestination(const QString& question) override
    {
        Q_UNUSED(question);
        return false;
    }
    void OpenDestination() override {}
    void JobEnded() override {}

    // The worker never waits for the terminal: one call is on its way to the
    // application's thread at a time, and it takes the newest picture when it runs.
    void ShowProgress(const TJobProgress& progress) override;
    void FileStarted(const QString& source, const QString& output) override;
    void FileEnded(const ConversionOutcome& outcome) override;

    // The texts of the job's boxes, in order; read on the application's thread.
    const QStringList& BoxTexts() const { return m_boxTexts; }

private:
    // Application's thread: hands the newest picture to the lines, or, when they
    // were rewritten too recently, comes back for it once they may be again.
    void ShowLatestProgress();

    TProgressLines& m_lines;
    QStringList m_boxTexts;
    QElapsedTimer m_clock;
    QTimer m_rewriteTimer;
    std::mutex m_progressMutex;
    TJobProgress m_latestProgress;
    bool m_progressPosted = false;
};
