#include "ProgressLines.h"

#include "ConversionJob.h"
#include "JobProgress.h"

#include <QFileInfo>

#include <algorithm>
#include <cwchar>

namespace {

// Back to the line's start, and the rest of the line cleared.
constexpr char kRewind[] = "\r\x1b[K";

// Between the figures, as the window's status line has it.
const QString kSeparator = QStringLiteral(" \u00b7 ");
const QString kEllipsis = QStringLiteral("\u2026");

// How many columns a terminal gives a character: two for the wide ones of East Asian
// scripts, none for combining marks. One when the locale cannot tell.
int ColumnsOf(char32_t character)
{
    const int columns = ::wcwidth(static_cast<wchar_t>(character));
    return columns < 0 ? 1 : columns;
}

int ColumnsOf(const QString& text)
{
    int columns = 0;
    for (const char32_t character : text.toUcs4())
        columns += ColumnsOf(character);
    return columns;
}

// The first characters of `text` that fit in `columns`, or its last ones.
QString Fitting(const QString& text, int columns, bool fromEnd)
{
    QList<uint> characters = text.toUcs4();
    QList<uint> kept;
    int used = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const uint character = characters[fromEnd ? characters.size() - 1 - i : i];
        used += ColumnsOf(character);
        if (used > columns)
            break;
        kept.append(character);
    }
    if (fromEnd)
        std::reverse(kept.begin(), kept.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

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

QString TProgressLines::RunningLine(const QString& figures) const
{
    const QString prefix = QStringLiteral("[%1/%2] ").arg(m_number).arg(m_fileCount);
    const QString name = QFileInfo(m_current).fileName();
    const QString suffix = figures.isEmpty() ? QStringLiteral(": converting...")
                                             : QStringLiteral(": converting... ") + figures;
    const int columns = m_columns ? m_columns() : 0;
    // The last column stays free: some terminals wrap as soon as it is written.
    const int room = columns - 1;
    if (columns <= 0 || ColumnsOf(prefix + name + suffix) <= room)
        return prefix + name + suffix;
    // The name gives way first, keeping its start and its end.
    const int nameRoom = room - ColumnsOf(prefix) - ColumnsOf(suffix);
    if (nameRoom >= 8) {
        const int left = (nameRoom - 1) / 2;
        return prefix + Fitting(name, left, false) + kEllipsis +
               Fitting(name, nameRoom - 1 - left, true) + suffix;
    }
    return Fitting(prefix + name + suffix, room, false);
}

void TProgressLines::Started(const QString& source, const QString& output)
{
    ++m_number;
    m_current = source;
    m_output = output;
    m_figures.clear();
    m_rewroteAt.reset();
    if (m_terminal && !m_quiet)
        Rewrite(RunningLine({}));
}

qint64 TProgressLines::Progress(const TJobProgress& progress, qint64 now)
{
    if (!m_terminal || m_quiet || m_current.isEmpty())
        return 0;
    // A picture taken before this file started, or after it ended, says nothing about it.
    if (progress.OutputPath != m_output || progress.Current < 0 ||
        progress.Current >= progress.FileCount())
        return 0;
    const TFileProgress& file = progress.Files[size_t(progress.Current)];
    if (file.State != TFileProgressState::Converting)
        return 0;
    QString figures = QStringLiteral("%1 %").arg(file.Percent);
    if (progress.SecondsLeft)
        figures += kSeparator + TimeLeftText(*progress.SecondsLeft);
    if (figures == m_figures)
        return 0;
    if (m_rewroteAt && now - *m_rewroteAt < kRewriteIntervalMilliseconds)
        return kRewriteIntervalMilliseconds - (now - *m_rewroteAt);
    m_figures = figures;
    m_rewroteAt = now;
    Rewrite(RunningLine(figures));
    return 0;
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
    m_output.clear();
}

void TProgressLines::Stopped()
{
    if (m_current.isEmpty())
        return;
    Finish(Head() + QLatin1String(": stopped; its unfinished output was removed"), true);
    m_current.clear();
    m_output.clear();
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
