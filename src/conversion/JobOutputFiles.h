#pragma once

#include "OutputNames.h"

#include <QString>
#include <QStringList>

#include <vector>

// The files a job writes besides its outputs' contents: the claim on each
// output name, and what a run leaves in the work folder.

// The outputs of `sources` in `outputFolder` when nobody was asked about files
// already there: those are kept. With no folder, every output is empty.
std::vector<PlannedOutput> PlanOutputs(const QStringList& sources, const QString& outputFolder);

// An output name taken for one run.
struct OutputClaim
{
    QString Output;       // the path to write; empty when no name could be had
    bool Claimed = false; // the job made the (empty) file there, so it is this run's own
    QString Reason;       // why no name could be had, in plain words
};

// Makes the planned output exclusively, empty, so that no other copy of the
// program or other job writes the same name; when something took the planned
// name since it was planned, the next free numbered name that is not one of
// `plan`'s. A planned replacement of a file already there is not claimed.
OutputClaim ClaimOutput(const PlannedOutput& planned, const std::vector<PlannedOutput>& plan);

// Removes the empty file of a claim that was never used.
void ReleaseClaim(const OutputClaim& claim);

// Plain words for what kept a run from writing `output`, when the output
// folder tells: it is gone, or its disk is full. Empty otherwise.
QString OutputFailureReason(const QString& output);

// Removes the statistics files ("vstats_*.log") that encoder runs leave in
// `workFolder`.
void RemoveStatisticsFiles(const QString& workFolder);
