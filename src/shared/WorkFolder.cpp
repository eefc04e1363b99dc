#include "WorkFolder.h"

#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace {

// A copy's folder is "copy-<id>" and its lock the file "copy-<id>.lock" beside it.
constexpr char kCopyPrefix[] = "copy-";
constexpr char kLockSuffix[] = ".lock";

// Opens `path` without following a link and takes its lock without waiting;
// -1 when the file is missing or another copy holds the lock.
int TakeLock(const QString& path, int extraFlags)
{
    const int file = ::open(QFile::encodeName(path).constData(),
                            O_RDWR | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
    if (file < 0)
        return -1;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return -1;
    }
    return file;
}

void RemoveFolder(const QString& folder)
{
    // Links inside are removed, never followed.
    ShellDeleteFolder(IncludeTrailingSeparator(folder) + QLatin1String("*"));
    QDir().rmdir(folder);
}

} // namespace

void RemoveFoldersOfEndedCopies(const QString& userFolder)
{
    if (userFolder.isEmpty() || QDir::isRelativePath(userFolder))
        return;
    const QString base = IncludeTrailingSeparator(userFolder);
    const QDir dir(base);
    const QString lockSuffix = QLatin1String(kLockSuffix);
    // A copy makes its lock before its folder and removes its folder before its
    // lock, so a folder without a lock is always a left-over.
    const QStringList folders =
        dir.entryList({QLatin1String(kCopyPrefix) + QLatin1Char('*')},
                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& folder : folders) {
        if (!QFileInfo::exists(base + folder + lockSuffix))
            RemoveFolder(base + folder);
    }
    const QStringList locks = dir.entryList(
        {QLatin1String(kCopyPrefix) + QLatin1Char('*') + lockSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& lockName : locks) {
        const int lock = TakeLock(base + lockName, 0);
        if (lock < 0)
            continue; // that copy runs
        RemoveFolder(base + lockName.chopped(lockSuffix.size()));
        QFile::remove(base + lockName);
        ::close(lock);
    }
}

CopyWorkFolder::CopyWorkFolder(const QString& userFolder)
{
    if (userFolder.isEmpty() || QDir::isRelativePath(userFolder))
        return;
    const QString base = IncludeTrailingSeparator(userFolder);
    RemoveFoldersOfEndedCopies(base);
    for (int attempt = 0; attempt < 16 && m_lock < 0; ++attempt) {
        const QString id = QLatin1String(kCopyPrefix) +
                           QString::number(QRandomGenerator::system()->generate64(), 36);
        // The lock is taken under a name nobody looks at and only then given
        // its own, so that no other copy sees it unlocked.
        const QString newLock = base + QLatin1String(".new-") + id;
        const int lock = TakeLock(newLock, O_CREAT | O_EXCL);
        if (lock < 0)
            continue;
        const QString lockPath = base + id + QLatin1String(kLockSuffix);
        if (::rename(QFile::encodeName(newLock).constData(),
                     QFile::encodeName(lockPath).constData()) != 0 ||
            ::mkdir(QFile::encodeName(base + id).constData(), 0700) != 0) {
            QFile::remove(newLock);
            QFile::remove(lockPath);
            ::close(lock);
            continue;
        }
        m_lock = lock;
        m_lockPath = lockPath;
        m_path = base + id + QLatin1Char('/');
    }
}

CopyWorkFolder::~CopyWorkFolder()
{
    if (m_lock < 0)
        return;
    RemoveFolder(m_path);
    QFile::remove(m_lockPath);
    ::close(m_lock);
}
