#include "TerminalFrontEnd.h"

#include "ConversionJob.h"
#include "ProgressLines.h"

void TTerminalFrontEnd::FileStarted(const QString& source, const QString& output)
{
    QMetaObject::invokeMethod(
        this, [this, source, output] { m_lines.Started(source, output); }, Qt::QueuedConnection);
}

void TTerminalFrontEnd::FileEnded(const ConversionOutcome& outcome)
{
    QMetaObject::invokeMethod(
        this, [this, outcome] { m_lines.Ended(outcome); }, Qt::QueuedConnection);
}

void TTerminalFrontEnd::ShowInfoBox(const QString& text)
{
    QMetaObject::invokeMethod(
        this, [this, text] { m_boxTexts << text; }, Qt::QueuedConnection);
}
