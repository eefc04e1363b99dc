/*
 * Writes the end-of-job report and turns the encoder's last message into a reason a user can read.
 * ReportText puts the headline first, then the outcomes in groups: memory-stick lines, failures,
 * renamed outputs and warnings, each line headed by the source's display name.
 */
#include "JobReport.h"

#include "AvMessages.h"
#include "PathChecks.h"
#include "StickPlan.h"

#include <algorithm>

namespace {

QString Line(const QString& source, const QString& text)
{
    QString plain = text;
    // A reason never splits its line, whatever a name in it holds.
    for (QChar& c : plain) {
        // Control characters such as newlines and tabs become spaces, so each entry stays one line
        // of the report.
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return DisplayFileName(source) + QLatin1String(": ") + plain;
}

} // namespace

QString ReportHeadline(const std::vector<ConversionOutcome>& outcomes)
{
    // Every outcome not converted counts as failed; the headline gets that count and the total.
    const auto failed = std::count_if(outcomes.cbegin(), outcomes.cend(),
                                      [](const ConversionOutcome& o) { return !o.Converted; });
    if (failed == 0)
        return QString::fromLatin1(kCompletedText);
    return QString::fromLatin1(kCompletedWithErrorsText)
        .arg(failed)
        .arg(static_cast<qsizetype>(outcomes.size()));
}

QString ReportText(const std::vector<ConversionOutcome>& outcomes)
{
    QStringList lines{ReportHeadline(outcomes)};
    for (const ConversionOutcome& outcome : outcomes) {
        if (outcome.Converted && outcome.OnMemoryStick)
            lines << StickReportLine(outcome.Output, outcome.Source);
    }
    for (const ConversionOutcome& outcome : outcomes) {
        if (!outcome.Converted)
            lines << Line(outcome.Source, outcome.Reason);
    }
    for (const ConversionOutcome& outcome : outcomes) {
        // A non-empty PlainName marks an output written under another name than planned; the line
        // names both.
        if (outcome.Converted && !outcome.PlainName.isEmpty())
            lines << Line(outcome.Source, QString::fromLatin1(kRenamedText)
                                              .arg(DisplayFileName(outcome.Output),
                                                   DisplayFileName(outcome.PlainName)));
    }
    for (const ConversionOutcome& outcome : outcomes) {
        for (const QString& warning : outcome.Warnings) {
            // Warnings carrying the encoder's prefix lose it; others are shown whole.
            const QString text = warning.startsWith(QLatin1String(AvMessages::kPrefix))
                                     ? warning.mid(int(sizeof(AvMessages::kPrefix)) - 1)
                                     : warning;
            lines << Line(outcome.Source, text);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString PlainFailureReason(const QString& lastLine, int status, const QStringList& sourcePaths,
                           const QString& output)
{
    // A disk-full message anywhere in the line wins over every other reading.
    if (lastLine.contains(QLatin1String(AvMessages::kNoSpaceText)))
        return QString::fromLatin1(kDiskFullReason);
    // Without the encoder's prefix the line is not shown; only the exit status is given.
    if (!lastLine.startsWith(QLatin1String(AvMessages::kPrefix)))
        return QString::fromLatin1(kFailedReason).arg(status);
    QString reason = lastLine.mid(int(sizeof(AvMessages::kPrefix)) - 1);
    // The longest form first, so that a shorter one inside it is not replaced alone.
    QStringList paths = sourcePaths;
    // Example: with /m/clip and /m/clip.avi, replacing the shorter first would leave "the
    // source.avi".
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& path : std::as_const(paths)) {
        if (!path.isEmpty())
            reason.replace(path, QLatin1String("the source"));
    }
    if (!output.isEmpty())
        reason.replace(output, QLatin1String("the output"));
    return reason;
}
