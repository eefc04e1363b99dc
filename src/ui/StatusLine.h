#pragma once

#include "JobProgress.h"

#include <QString>

class QFontMetrics;

// The status line of a running job in two lines that fit `room` pixels: the first says
// which file is being made ("Generating clip.mp4 ..."), the second how far the job is
// ("3 of 50 · 43 % · about 2 min left"). Where room is short the figures lose the time
// left, then the position; the first line loses "Generating" before the file name is
// shortened, which happens only when the name alone is wider than the line.
struct TProgressStatusLines
{
    QString First;
    QString Second;
};
TProgressStatusLines FitProgressStatus(const TJobProgress& progress, const QFontMetrics& metrics,
                                       int room);
