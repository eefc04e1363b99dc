#include "MemoryStick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The device a path lies on; 0 when it cannot be told.
dev_t DeviceOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

QString WithTrailingSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

bool IsMemoryStick(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // Listed rather than looked up by name: a folder on another file system
    // than FAT may hold the marks in lower case.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                    QDir::System | QDir::NoDotAndDotDot);
    const dev_t device = DeviceOf(folder);
    return std::any_of(entries.cbegin(), entries.cend(), [device](const QFileInfo& entry) {
        const QString name = entry.fileName().toUpper();
        // A drive mounted at a folder named PSP makes the folder around it no stick.
        if (entry.isDir())
            return (name == QLatin1String("PSP") || name == QLatin1String("MP_ROOT")) &&
                   DeviceOf(entry.filePath()) == device;
        return name == QLatin1String("MEMSTICK.IND") || name == QLatin1String("MSTK_PRO.IND");
    });
}

QString StickRootOf(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    if (IsMemoryStick(folder))
        return WithTrailingSlash(folder);
    // Someone who picks MP_ROOT or its video folder means the stick.
    const QString path = QDir::cleanPath(folder);
    const int marker = path.lastIndexOf(QLatin1String("/MP_ROOT"), -1, Qt::CaseInsensitive);
    if (marker < 0)
        return {};
    const QString rest = path.mid(marker + 8);
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        return {};
    const QString root = marker == 0 ? QStringLiteral("/") : path.left(marker);
    return IsMemoryStick(root) ? WithTrailingSlash(root) : QString();
}

QString StickVideoFolder(const QString& root)
{
    return WithTrailingSlash(root) + QLatin1String(kStickVideoFolder) + QLatin1Char('/');
}

std::vector<TMountedStick> MountedMemorySticks()
{
    // A stick is a local drive; looking into a server's folders could keep the window waiting.
    static const QList<QByteArray> remote{"nfs",   "nfs4", "cifs",       "smb3",
                                          "smbfs", "9p",   "fuse.sshfs", "afs"};
    std::vector<TMountedStick> sticks;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly() ||
            remote.contains(volume.fileSystemType()))
            continue;
        const QString root = volume.rootPath();
        // The system's own root holds no stick, whatever folders it has.
        if (root == QLatin1String("/") || !IsMemoryStick(root))
            continue;
        sticks.push_back(
            {WithTrailingSlash(root), volume.name(), volume.bytesAvailable(), volume.bytesTotal()});
    }
    return sticks;
}

QStringList NextStickVideoNames(const QString& videoFolder, int count)
{
    static const QRegularExpression numbered(QStringLiteral("^M4V(\\d{5})\\."),
                                             QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    const QStringList entries = QDir(videoFolder)
                                    .entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                               QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = numbered.match(entry);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    QStringList names;
    for (int number = highest + 1; number <= kHighestStickVideoNumber && names.size() < count;
         ++number)
        names << QLatin1String(kStickVideoPrefix) +
                     QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) +
                     QLatin1String(kStickVideoExtension);
    return names;
}

QString StickThumbnailPath(const QString& videoPath)
{
    const int dot = videoPath.lastIndexOf(QLatin1Char('.'));
    const int slash = videoPath.lastIndexOf(QLatin1Char('/'));
    const QString stem = dot > slash ? videoPath.left(dot) : videoPath;
    return stem + QLatin1String(kStickThumbnailExtension);
}
