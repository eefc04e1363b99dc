/*
 * Plans a stick job without touching the stick: each source's length from the caller, the room
 * check, then one free video name per source.
 */
#include "StickPlan.h"

#include "MemoryStick.h"
#include "StickRoom.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <vector>

TStickPlan PlanStickJob(const QString& root, const QStringList& sources, int videoKbps,
                        int audioKbps, qint64 freeBytes,
                        const std::function<double(const QString&)>& lengthOf)
{
    TStickPlan plan;
    plan.VideoFolder = StickVideoFolder(root);
    std::vector<TStickVideo> videos;
    videos.reserve(static_cast<size_t>(sources.size()));
    for (const QString& source : sources)
        videos.push_back({source, lengthOf(source)});
    plan.Refusal = StickRoomRefusal(videos, videoKbps, audioKbps, freeBytes);
    if (!plan.Refusal.isEmpty())
        return plan;

    const QStringList names =
        NextStickVideoNames(plan.VideoFolder, static_cast<int>(sources.size()));
    // Too few free numbers refuses the whole job rather than name only some outputs.
    if (names.size() < sources.size()) {
        plan.Refusal = QString::fromLatin1(kNoNumbersMessage);
        return plan;
    }
    for (const QString& name : names)
        plan.Outputs << plan.VideoFolder + name;
    return plan;
}

qint64 FreeBytesAt(const QString& folder)
{
    // The video folder may not exist yet: its stick does.
    QFileInfo existing(folder);
    // Walks up to the nearest existing parent: a missing MP_ROOT/100MNV01 gives MP_ROOT, then the
    // stick's root.
    while (!existing.exists() && !existing.isRoot() && !existing.filePath().isEmpty())
        existing = QFileInfo(existing.absolutePath());
    const QStorageInfo volume(existing.absoluteFilePath());
    // An unreadable volume counts as 0 bytes, which refuses any job with a source, since each
    // needs at least kBytesPerVideo.
    return volume.isValid() ? std::max<qint64>(volume.bytesAvailable(), 0) : 0;
}

QString StickReportLine(const QString& output, const QString& source)
{
    return QFileInfo(output).fileName() + QStringLiteral(" \u2190 ") + QFileInfo(source).fileName();
}
