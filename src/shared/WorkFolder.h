#pragma once

#include <QString>

// The private folder that holds the encoder and everything it leaves behind
// apart from the finished videos. Absolute, in short form, ending in "/";
// empty when no safe folder could be had. Set once when the main window is
// created.
extern QString WorkFolder;

// Name of the work folder inside the temporary folder.
inline constexpr char kWorkFolderName[] = "Tovenar/";

// Appends "/" unless the text already ends in one.
QString IncludeTrailingSeparator(const QString& path);

// The user's private temporary folder, ending in "/": the per-user runtime
// location, which Qt checks to be owned by the user and closed to others.
// A shared /tmp is never used as it is: another user could plant a program
// there that we would then run. Empty when Qt finds no such folder.
QString GetTempFolder();

// The short form of a path: its absolute canonical form, with a trailing "/"
// kept; the empty string for a path that does not exist.
QString ShortPathName(const QString& path);

// True for a real directory (not a link) owned by this user and not writable
// by group or others: a folder in which it is safe to write a program and run it.
bool IsPrivateFolder(const QString& path);

// Creates `tempFolder` + "Tovenar/" with every missing parent and returns its
// short form, or the empty string when the folder cannot be created or is not
// private to this user.
QString PrepareWorkFolder(const QString& tempFolder);

// Where this running copy of the program keeps its files: a folder of its own
// inside the per-user work folder, so that two copies never touch each other's
// encoder, logs or frames. A lock held for the copy's whole life tells the
// others it is in use; the system drops the lock however the copy ends, even
// killed, so a later start can tell a left-over folder from a live one.
class CopyWorkFolder
{
public:
    // Makes "copy-<random>/" inside `userFolder` (the per-user work folder as
    // PrepareWorkFolder gives it), locks it, and removes the folders of copies
    // that no longer run. Path() is empty when `userFolder` is empty or
    // nothing could be made there.
    explicit CopyWorkFolder(const QString& userFolder);
    // Removes the folder with everything in it, then its lock.
    ~CopyWorkFolder();
    CopyWorkFolder(const CopyWorkFolder&) = delete;
    CopyWorkFolder& operator=(const CopyWorkFolder&) = delete;

    // Absolute, ending in "/"; empty when there is none.
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    QString m_lockPath;
    int m_lock = -1;
};

// Removes the folders that copies of the program left in `userFolder` when
// they ended without removing them (killed, crashed); folders of copies that
// run are left alone.
void RemoveFoldersOfEndedCopies(const QString& userFolder);
