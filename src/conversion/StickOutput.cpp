#include "StickOutput.h"

#include "AvMessages.h"
#include "MediaLength.h"
#include "MemoryStick.h"
#include "RunProcess.h"
#include "StickRoom.h"
#include "StickThumbnail.h"
#include "WriteThrough.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool StickOutput::Applies(const QString& outputFolder)
{
    return !StickRootOf(outputFolder).isEmpty();
}

StickOutput::StickOutput(const QString& outputFolder, const QString& workFolder)
    : m_root(StickRootOf(outputFolder)), m_workFolder(workFolder)
{
}

bool StickOutput::Plan(const QStringList& sources, int videoKbps, int audioKbps,
                       RunControl& control)
{
    m_plan = PlanStickJob(m_root, sources, videoKbps, audioKbps, FreeBytesAt(m_root),
                          [this, &control](const QString& source) {
                              return ProbeLengthSeconds(m_workFolder, source, &control);
                          });
    return m_plan.Refusal.isEmpty();
}

bool StickOutput::MakeVideoFolder() const
{
    // The new folders' names reach the device too, from the stick's root down.
    return QDir().mkpath(m_plan.VideoFolder) && SyncToDevice(m_root) &&
           SyncToDevice(QFileInfo(QDir::cleanPath(m_plan.VideoFolder)).absolutePath()) &&
           SyncToDevice(m_plan.VideoFolder);
}

QString StickOutput::Finish(const QString& source, const QString& output, RunControl& control) const
{
    const QString thumbnail = StickThumbnailPath(output);
    const QString frameFile =
        m_workFolder + QStringLiteral("stick-frame-%1.jpg").arg(QCoreApplication::applicationPid());
    const QImage frame = GrabThumbnailFrame(m_workFolder, source, frameFile, &control);
    QString reason;
    if (control.IsStopped())
        // A stopped job leaves no video behind without its own picture.
        reason = QString::fromLatin1(kStickStoppedReason);
    else if (!WriteStickThumbnail(frame, thumbnail))
        reason = FreeBytesAt(m_plan.VideoFolder) < kBytesPerVideo
                     ? QString::fromLatin1(kStickFullReason)
                     : QString::fromLatin1(kStickThumbnailReason);
    else if (!SyncFilesAndFolders({output, thumbnail}))
        reason = QString::fromLatin1(kStickSyncReason);
    if (!reason.isEmpty()) {
        // A video the report does not name must not stay behind half there.
        QFile::remove(output);
        QFile::remove(thumbnail);
        SyncToDevice(m_plan.VideoFolder);
    }
    return reason;
}

bool StickOutput::IsFull(const QString& logFileName) const
{
    if (FreeBytesAt(m_plan.VideoFolder) < kBytesPerVideo)
        return true;
    // The encoder removes what it wrote before it ends, so the room is back by
    // now: its messages tell why it failed.
    return !LogLinesStartingWith(m_workFolder, logFileName, QString())
                .filter(QString::fromLatin1(AvMessages::kNoSpaceText), Qt::CaseInsensitive)
                .isEmpty();
}
