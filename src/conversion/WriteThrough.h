#pragma once

#include <QString>
#include <QStringList>

// Forces what was written to `path` (a file or a folder) out of the system's
// caches onto the device, so that pulling a removable drive out afterwards
// loses none of it. False when the file cannot be opened or the device
// reports an error.
bool SyncToDevice(const QString& path);

// Syncs every file of `files`, then each folder that holds one, so that their
// names reach the device as well as their data. False when any of them fails.
bool SyncFilesAndFolders(const QStringList& files);
