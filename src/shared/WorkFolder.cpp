#include "WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

QString WorkFolder;

QString IncludeTrailingSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetTempFolder()
{
    // Qt gives no location when the runtime folder is missing, foreign or
    // open to others; "/" must not stand in for it.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return location.isEmpty() ? QString() : IncludeTrailingSeparator(location);
}

QString ShortPathName(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    if (path.endsWith(QLatin1Char('/')))
        canonical = IncludeTrailingSeparator(canonical);
    return canonical;
}

bool IsPrivateFolder(const QString& path)
{
    QString withoutSeparator = path;
    while (withoutSeparator.size() > 1 && withoutSeparator.endsWith(QLatin1Char('/')))
        withoutSeparator.chop(1);
    const QFileInfo info(withoutSeparator);
    if (!info.exists() || info.isSymLink() || !info.isDir())
        return false;
    if (info.ownerId() != ::getuid())
        return false;
    return !(info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

QString PrepareWorkFolder(const QString& tempFolder)
{
    if (tempFolder.isEmpty() || QDir::isRelativePath(tempFolder))
        return {};
    const QString folder = IncludeTrailingSeparator(tempFolder) + QLatin1String(kWorkFolderName);
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) {
        if (!QDir().mkpath(folder))
            return {};
        // Only the owner may put files where we later run a program from.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!IsPrivateFolder(folder))
        return {};
    return ShortPathName(folder);
}
