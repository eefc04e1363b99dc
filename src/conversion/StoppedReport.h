#pragma once

#include "ConversionJob.h"

#include <QString>

#include <vector>

inline constexpr char kStoppedText[] = "Stopped: %1 of %2 videos converted.";

// The report of a job the user stopped: "Stopped: N of M videos converted." where M counts
// every file of the job, followed by the lines of the usual report for the files handled.
QString StoppedReportHeadline(const std::vector<ConversionOutcome>& outcomes, int fileCount);
QString StoppedReportText(const std::vector<ConversionOutcome>& outcomes, int fileCount);
