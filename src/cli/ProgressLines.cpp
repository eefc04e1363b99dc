#include "ProgressLines.h"

#include "ConversionJob.h"

#include <QFileInfo>

namespace {

// Back to the line's start, and the rest of the line cleared.
constexpr char kRewind[] = "\r\x1b[K";

} // namespace

TProgressLines::TProgressLines(Writer write, bool terminal, bool quiet, int fileCount)
    : m_write(std::move(write)), m_terminal(terminal), m_quiet(quiet), m_fileCount(fileCount)
{
}

QString TProgressLines::Head() const
{
    return QStringLiteral("[%1/%2] %3")
        .arg(m_number)
        .arg(m_fileCount)
        .arg(QFileInfo(m_current).fileName());
}

void TProgressLines::Started(const QString& source, const QString& output)
{
    Q_UNUSED(output);
    ++m_number;
    m_current = source;
    if (m_terminal && !m_quiet)
        Rewrite(Head() + QLatin1String(": converting..."));
}

void TProgressLines::Ended(const ConversionOutcome& outcome)
{
    if (outcome.Source != m_current) { // a file refused before its run began
        ++m_number;
        m_current = outcome.Source;
    }
    if (outcome.Converted) {
        QString line = Head() + QLatin1String(": converted to ") + outcome.Output;
        if (!outcome.Warnings.isEmpty())
            line += QLatin1String(", with warnings");
        Finish(line, false);
    } else {
        Finish(Head() + QLatin1String(": not converted: ") + outcome.Reason, true);
    }
    m_current.clear();
}

void TProgressLines::Stopped()
{
    if (m_current.isEmpty())
        return;
    Finish(Head() + QLatin1String(": stopped; its unfinished output was removed"), true);
    m_current.clear();
}

void TProgressLines::Write(const QString& text)
{
    if (m_lineOpen) {
        m_write(kRewind);
        m_lineOpen = false;
    }
    if (!text.isEmpty())
        m_write(text.toUtf8());
}

void TProgressLines::Rewrite(const QString& line)
{
    m_write(kRewind + line.toUtf8());
    m_lineOpen = true;
}

void TProgressLines::Finish(const QString& line, bool failed)
{
    if (m_quiet && !failed)
        return;
    if (m_lineOpen) {
        m_write(kRewind);
        m_lineOpen = false;
    }
    m_write(line.toUtf8() + '\n');
}
