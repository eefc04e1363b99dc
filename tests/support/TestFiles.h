#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Small file helpers shared by the suites that work on real folders.
namespace TestFiles {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file, creating its folder first.
inline void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(contents);
}

// Every file, folder and link below `folder`, hidden ones included.
inline QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

// Every file, folder and link below `root`, hidden ones included, relative to it and sorted.
inline QStringList tree(const QString& root)
{
    QStringList entries;
    for (const QString& entry : entriesBelow(root))
        entries << QDir(root).relativeFilePath(entry);
    entries.sort();
    return entries;
}

} // namespace TestFiles
