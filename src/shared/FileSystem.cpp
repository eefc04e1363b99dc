/*
 * Writes a bundled resource out as an executable file, and deletes what a path or a wildcard
 * pattern names. SaveResourceToFile copies the Qt resource in 64 KiB chunks into a QSaveFile.
 * ShellDeleteFolder splits its argument at the last slash and, for a pattern, removes each
 * matching entry of that folder through RemoveEntry.
 */
#include "FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool SaveResourceToFile(const QString& resourceType, const QString& resourceName,
                        const QString& filePath)
{
    QFile resource(QStringLiteral(":/%1/%2").arg(resourceType.toLower(), resourceName.toLower()));
    if (filePath.isEmpty() || !resource.open(QIODevice::ReadOnly))
        return false;

    // The new file replaces the old one only once it is complete, so a failed
    // write never leaves a truncated program behind.
    QSaveFile target(filePath);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!resource.atEnd()) {
        const QByteArray chunk = resource.read(kChunk);
        // An empty read before atEnd is a read error and a short write is a write error;
        // cancelWriting discards the new data and leaves the old file in place.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    // Returning without commit leaves the old file untouched, since QSaveFile drops uncommitted
    // data.
    if (!target.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    return target.commit();
}

static bool RemoveEntry(const QFileInfo& entry)
{
    // A link to a folder fails the second test, so QFile::remove deletes only the link.
    if (entry.isDir() && !entry.isSymLink())
        return QDir(entry.absoluteFilePath()).removeRecursively();
    return QFile::remove(entry.absoluteFilePath());
}

void ShellDeleteFolder(const QString& pathOrPattern)
{
    if (pathOrPattern.isEmpty() || QDir::isRelativePath(pathOrPattern))
        return;

    const int lastSeparator = pathOrPattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = pathOrPattern.left(lastSeparator + 1);
    QString pattern = pathOrPattern.mid(lastSeparator + 1);
    const bool isPattern = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    if (!isPattern) {
        const QFileInfo entry(pathOrPattern);
        // exists() is false for a dangling link, so the link test lets such a link be removed too.
        if (entry.exists() || entry.isSymLink())
            RemoveEntry(entry);
        return;
    }

    // "*.*" names every entry, with or without a dot in its name.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A failed removal is ignored, and the other entries are still removed.
    for (const QFileInfo& entry : entries)
        RemoveEntry(entry);
}
