#pragma once

#include "JobSettings.h"
#include "OutputNames.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The one conversion job of the window, reused by every job: the settings, and the files
// with what is already known about them.
class TWorkThreadInfo : public TJobSettings
{
public:
    // The sources in list order; a copy, so editing the list does not change a running job.
    std::unique_ptr<QStringList> FileList;
    // The outputs of FileList as decided before the job (after the question
    // about files already in the output folder); empty: the job decides them,
    // keeping such files. Handed over and cleared like FileList.
    std::vector<PlannedOutput> PlannedOutputs;
    // Sources of the list already known not to convert, with the reason: the job reports
    // them without running the encoder.
    QHash<QString, QString> Refused;
};
