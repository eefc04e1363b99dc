#pragma once

#include "ConversionFrontEnd.h"

#include <QObject>

class TProgressLines;

// The conversion job's front end on a terminal (or a log): the job's calls,
// made on its worker thread, are handed to the application's thread, which
// writes the progress lines. Nothing is asked and nothing is opened: there is
// nobody to answer, and the report is written once the job has ended.
class TTerminalFrontEnd final : public QObject, public IConversionFrontEnd
{
    Q_OBJECT

public:
    explicit TTerminalFrontEnd(TProgressLines& lines) : m_lines(lines) {}

    // The window's status line and box have no place here; the lines tell the same.
    void ShowStatus(const QString& text) override { Q_UNUSED(text); }
    void ShowInfoBox(const QString& text) override { Q_UNUSED(text); }
    bool AskOpenDestination(const QString& question) override
    {
        Q_UNUSED(question);
        return false;
    }
    void OpenDestination() override {}
    void JobEnded() override {}

    void FileStarted(const QString& source, const QString& output) override;
    void FileEnded(const ConversionOutcome& outcome) override;

private:
    TProgressLines& m_lines;
};
