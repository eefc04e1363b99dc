/*
 * Fits a running job's status into two lines of a given pixel width. The head line falls back to
 * the output file's name, elided in the middle only when it is still too wide.
 */
#include "StatusLine.h"

#include <QFontMetrics>

namespace {

bool Fits(const QFontMetrics& metrics, const QString& text, int room)
{
    return metrics.horizontalAdvance(text) <= room;
}

} // namespace

TProgressStatusLines FitProgressStatus(const TJobProgress& progress, const QFontMetrics& metrics,
                                       int room)
{
    TProgressStatusLines lines;
    lines.First = ProgressHeadText(progress);
    if (!Fits(metrics, lines.First, room)) {
        const QString name =
            progress.OutputPath.mid(progress.OutputPath.lastIndexOf(QLatin1Char('/')) + 1);
        lines.First = metrics.elidedText(name, Qt::ElideMiddle, room);
    }
    // The forms are tried from most to least detailed. When none fits, the last and shortest one
    // is kept even though it is wider than room.
    for (const TProgressDetail detail :
         {TProgressDetail::Full, TProgressDetail::NoTimeLeft, TProgressDetail::NoPosition}) {
        lines.Second = ProgressFiguresText(progress, detail);
        if (Fits(metrics, lines.Second, room))
            break;
    }
    return lines;
}
