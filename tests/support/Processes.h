#pragma once

#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "TestFiles.h"

// What the suites that start real programs see of the running processes, from /proc.
namespace Processes {

// The live processes whose command line names `text`, by process id.
inline QStringList Naming(const QString& text)
{
    QStringList found;
    const QByteArray wanted = text.toUtf8();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        if (entry.toLongLong() > 0 &&
            TestFiles::readAll("/proc/" + entry + "/cmdline").contains(wanted))
            found << entry;
    }
    return found;
}

// The process ids of the children of a process, with their program names.
inline QList<QPair<qint64, QString>> ChildrenOf(qint64 parent)
{
    QList<QPair<qint64, QString>> children;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its ")".
        const QString stat = QString::fromUtf8(TestFiles::readAll("/proc/" + entry + "/stat"));
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QStringList rest = stat.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == parent)
            children.append({pid, stat.mid(open + 1, close - open - 1)});
    }
    return children;
}

// The state letter of a process ("T" when stopped), or 0 when it is gone.
inline char State(qint64 pid)
{
    const QByteArray stat = TestFiles::readAll("/proc/" + QString::number(pid) + "/stat");
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

} // namespace Processes
