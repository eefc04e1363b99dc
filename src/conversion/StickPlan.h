#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A job whose output folder is a Memory Stick's root, planned before the
// first run: the name each video gets where the PSP looks, or why nothing
// may start.
struct TStickPlan
{
    QString VideoFolder; // the stick's MP_ROOT/100MNV01/, which may not exist yet
    QStringList Outputs; // per source, in list order: VideoFolder + "M4Vnnnnn.MP4"
    QString Refusal;     // when not empty, the job starts nothing and says this
};

// Plans `sources` for the stick at `root`, which has `freeBytes` free, at the
// given bit rates (kbit/s); `lengthOf` gives a source's length in seconds
// (negative when unknown: such a source is counted as empty, and the job
// stops cleanly should the stick fill up). Changes nothing on the stick.
TStickPlan PlanStickJob(const QString& root, const QStringList& sources, int videoKbps,
                        int audioKbps, qint64 freeBytes,
                        const std::function<double(const QString&)>& lengthOf);

// The free room of the file system that holds `folder` (or its nearest
// existing parent), in bytes; 0 when it cannot be told.
qint64 FreeBytesAt(const QString& folder);

// The report line of a video that went to the stick: "M4V00012.MP4 ← Holiday.avi".
QString StickReportLine(const QString& output, const QString& source);
