#pragma once

#include "EncoderCommands.h"
#include "WorkFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <signal.h>

// Reads what the stand-in encoder (stand_in_encoder.sh, carried by a suite as the
// resource ":/exefile/av" through standinencoder.qrc) wrote about its runs.
namespace StandInEncoder {

struct Run
{
    qint64 ProcessId = 0;
    QString Folder;
    QStringList Arguments;
    bool Ended = false;
};

inline QString LogPath()
{
    return WorkFolder + QLatin1String("stand-in.log");
}

// Writes the stand-in as the work folder's "av.exe".
inline void Install()
{
    QFile::remove(EncoderProgram(WorkFolder));
    QVERIFY(EnsureEncoder(WorkFolder));
}

inline QStringList LogLines()
{
    QFile log(LogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The runs in the order they began.
inline QList<Run> Runs()
{
    QList<Run> runs;
    for (const QString& line : LogLines()) {
        if (line.startsWith(QLatin1String("begin "))) {
            const QString rest = line.mid(6);
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            runs.append({rest.left(blank).toLongLong(), rest.mid(blank + 1), {}, false});
        } else if (line.startsWith(QLatin1String("arg ")) && !runs.isEmpty()) {
            runs.last().Arguments << line.mid(4);
        } else if (line.startsWith(QLatin1String("end "))) {
            for (Run& run : runs) {
                if (run.ProcessId == line.mid(4).toLongLong())
                    run.Ended = true;
            }
        }
    }
    return runs;
}

// True when every run ended before the next one began.
inline bool RanOneAfterAnother()
{
    qint64 running = 0;
    for (const QString& line : LogLines()) {
        if (line.startsWith(QLatin1String("begin "))) {
            if (running != 0)
                return false;
            running = line.mid(6).section(QLatin1Char(' '), 0, 0).toLongLong();
        } else if (line.startsWith(QLatin1String("end "))) {
            if (line.mid(4).toLongLong() != running)
                return false;
            running = 0;
        }
    }
    return true;
}

// The process ids of the stand-in runs and of the helpers they started.
inline QList<qint64> ProcessIds()
{
    QList<qint64> ids;
    for (const QString& line : LogLines()) {
        if (line.startsWith(QLatin1String("begin ")) || line.startsWith(QLatin1String("helper ")))
            ids << line.section(QLatin1Char(' '), 1, 1).toLongLong();
    }
    return ids;
}

// A process that exists and is not a zombie waiting for its parent.
inline bool IsAlive(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

} // namespace StandInEncoder
