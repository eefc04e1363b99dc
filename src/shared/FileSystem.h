#pragma once

#include <QString>

// Writes the application resource ":/<type>/<name>" (both matched in lower
// case) byte for byte to `filePath`, replacing an older file, and makes it
// executable by the user. False on any failure; nothing is raised.
bool SaveResourceToFile(const QString& resourceType, const QString& resourceName,
                        const QString& filePath);

// Silently deletes what `pathOrPattern` names. A pattern whose last component
// holds a wildcard ("*.*", "*") deletes every matching entry of its folder,
// subfolders with their contents, and keeps the folder itself. Links are
// removed, never followed. Empty and relative paths are refused, so a missing
// work folder can never make this act on the current directory.
void ShellDeleteFolder(const QString& pathOrPattern);
