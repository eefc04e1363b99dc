#pragma once

#include <QString>

class RunControl;

// The length of `source` in seconds as its headers give it (ffprobe, run in `workFolder`,
// reads no pictures, so this costs a fraction of a second); negative when ffprobe is
// missing, cannot read the file, finds no length in it, or `control` stopped it.
double ProbeLengthSeconds(const QString& workFolder, const QString& source,
                          RunControl* control = nullptr);
