#pragma once

#include <string>
#include <sys/types.h>

// The file (or numbered picture files) that av is asked to write. FFmpeg writes under a
// hidden temporary name in the same folder; only a finished result is renamed into place,
// so a failed run leaves nothing of its own behind and an older file of that name stays.
//
// The hidden name is short (any output name the file system takes works) and random, and
// it is made by av itself without following or replacing anything already there: a file
// for a movie, which FFmpeg reaches through av's open descriptor when the format is
// known, and a private folder for the pictures of a sequence.
class OutputFile
{
public:
    // Nothing is made yet.
    OutputFile(std::string finalPath, bool pictureSequence);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes the hidden file or folder. FFmpeg needs the output's name to pick a format
    // when none is given; otherwise it gets the open file. Returns 0, or errno.
    int create(bool formatGiven);

    const std::string& finalPath() const { return m_finalPath; }
    // The path FFmpeg and av write to: "/proc/self/fd/<n>", the hidden file, or the
    // pattern of the pictures inside the hidden folder.
    const std::string& temporaryPath() const { return m_temporaryPath; }
    // The open hidden file that a child must keep, or -1.
    int descriptor() const { return m_descriptor; }
    bool hasContent() const;
    // Whether what FFmpeg writes still has its hidden name: false once someone removed it,
    // or its folder.
    bool isStillNamed() const;
    // True when the output, as it is now, is the same file as the one given.
    bool isSameFileAs(const std::string& path) const;
    // Whether any picture written would take the place of that file.
    bool wouldReplace(const std::string& path) const;
    // Moves what FFmpeg wrote into place; false (with errno set) when that fails.
    bool commit();

private:
    // The one file FFmpeg writes first: the hidden file, or the first picture's file.
    std::string temporaryFirstFile() const;
    // The pictures written, as hidden and final names, in their order.
    template <typename Visit> bool forEachPicture(Visit visit) const;
    bool isStillOurFile() const;
    void removeTemporaryFiles() const;

    std::string m_finalPath;
    bool m_pictureSequence;
    // The hidden file or folder itself, by its name in the output's folder.
    std::string m_hiddenPath;
    std::string m_temporaryPath;
    int m_descriptor = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_committed = false;
};
