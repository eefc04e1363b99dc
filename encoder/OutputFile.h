#pragma once

#include <string>

// The file (or numbered picture files) that av is asked to write. FFmpeg writes under a
// hidden temporary name in the same folder; only a finished result is renamed into place,
// so a failed run leaves nothing of its own behind and an older file of that name stays.
class OutputFile
{
public:
    OutputFile(std::string finalPath, bool pictureSequence);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The name FFmpeg writes to, a pattern for a picture sequence.
    const std::string& temporaryPath() const { return m_temporaryPath; }
    bool hasContent() const;
    // True when the output, as it is now, is the same file as the one given.
    bool isSameFileAs(const std::string& path) const;
    // Moves what FFmpeg wrote into place; false (with errno set) when a rename fails.
    bool commit();

private:
    // The one file FFmpeg writes first: the temporary file, or the first frame's file.
    std::string temporaryFirstFile() const;
    void removeTemporaryFiles() const;

    std::string m_finalPath;
    std::string m_temporaryPath;
    bool m_pictureSequence;
    bool m_committed = false;
};
