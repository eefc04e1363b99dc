/*
 * Builds a stopped job's report from the usual one, swapping its first line for a headline that
 * counts converted outcomes against every file.
 */
#include "StoppedReport.h"

#include <algorithm>

QString StoppedReportHeadline(const std::vector<ConversionOutcome>& outcomes, int fileCount)
{
    const auto converted = std::count_if(outcomes.cbegin(), outcomes.cend(),
                                         [](const ConversionOutcome& o) { return o.Converted; });
    // E.g. 3 converted outcomes of a 10-file job give "Stopped: 3 of 10 videos converted."
    return QString::fromLatin1(kStoppedText).arg(converted).arg(fileCount);
}

QString StoppedReportText(const std::vector<ConversionOutcome>& outcomes, int fileCount)
{
    // The usual report without its own headline.
    QStringList lines = ReportText(outcomes).split(QLatin1Char('\n'));
    lines.removeFirst();
    lines.prepend(StoppedReportHeadline(outcomes, fileCount));
    return lines.join(QLatin1Char('\n'));
}
