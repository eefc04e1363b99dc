/*
 * Pushes written data and folder entries out to the device. SyncToDevice opens a path read-only
 * and calls fsync on it; SyncFilesAndFolders applies it to each file and then once to each
 * distinct parent folder.
 */
#include "WriteThrough.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool SyncToDevice(const QString& path)
{
    // A folder opens only for reading; fsync on it writes its entries through.
    int descriptor = -1;
    // Retried while a signal interrupts the open, so a signal alone never counts as a failure.
    do
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool SyncFilesAndFolders(const QStringList& files)
{
    bool synced = true;
    QStringList folders;
    for (const QString& file : files) {
        // The sync comes before the && so that one failure still lets every later file be synced.
        synced = SyncToDevice(file) && synced;
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& folder : std::as_const(folders))
        synced = SyncToDevice(folder) && synced;
    return synced;
}
