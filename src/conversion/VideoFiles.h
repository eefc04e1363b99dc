#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The file name extensions of the videos the program converts (AVI, MPEG,
// MP4, 3GP, QuickTime), in lower case, without the full stop.
inline constexpr std::array<const char*, 8> kVideoExtensions{"avi", "mpg", "mpeg", "mp4",
                                                             "m4v", "3gp", "mov",  "qt"};

// True when the file name ends in one of kVideoExtensions, in any case.
bool HasVideoExtension(const QString& fileName);

// The videos directly inside `folder` (not in its subfolders), by their
// extension, as full paths in the order a person reads the names ("Part 2"
// before "Part 10"). Other files, hidden files and folders are left out.
QStringList VideosInFolder(const QString& folder);
