#pragma once

#include "StickPlan.h"

#include <QString>
#include <QStringList>

class RunControl;

// Reasons in the report of a job that went to a Memory Stick.
inline constexpr char kStickFullReason[] = "the Memory Stick is full";
inline constexpr char kStickFullSkippedReason[] = "not converted: the Memory Stick is full";
inline constexpr char kNoVideoFolderReason[] =
    "the folder MP_ROOT/100MNV01 could not be made on the Memory Stick";
inline constexpr char kStickThumbnailReason[] =
    "its picture for the PSP's video list could not be written";
inline constexpr char kStickSyncReason[] = "it could not be written through to the Memory Stick";
inline constexpr char kStickStoppedReason[] = "the job was stopped";

// A job's output folder when it is a Memory Stick's root: where each video
// goes, the .THM beside it, and what is written through to the device.
class StickOutput
{
public:
    // True when `outputFolder` is a Memory Stick's root or its MP_ROOT, so
    // that the job goes where the PSP looks.
    static bool Applies(const QString& outputFolder);

    // `workFolder`: where the encoder and ffprobe run and leave their logs and frames.
    StickOutput(const QString& outputFolder, const QString& workFolder);

    // Before the first run: measures the sources (their lengths from their
    // headers) and the stick's free room, and names every output. False, with
    // Refusal() saying why, when nothing may start; also false once `control`
    // has been stopped, which cuts the measuring short.
    bool Plan(const QStringList& sources, int videoKbps, int audioKbps, RunControl& control);
    const QString& Refusal() const { return m_plan.Refusal; }
    // The output of the source at `index` of the planned list.
    QString Output(qsizetype index) const { return m_plan.Outputs.value(index); }

    // Makes MP_ROOT/100MNV01 when it is missing; false when it cannot.
    bool MakeVideoFolder() const;

    // After `output` was converted from `source`: writes its .THM from the
    // frame the video list shows, then syncs both files and their folder. An
    // empty text when all went well; else the reason, and neither file is left.
    QString Finish(const QString& source, const QString& output, RunControl& control) const;

    // After a failed run: true when the stick has no room left, so that the
    // job stops rather than fail on every file that follows. `logFileName`
    // holds the encoder's messages of that run.
    bool IsFull(const QString& logFileName) const;

private:
    QString m_root;
    QString m_workFolder;
    TStickPlan m_plan;
};
