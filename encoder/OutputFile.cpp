#include "OutputFile.h"

#include "FilePaths.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string temporarySibling(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    // The name keeps its extension (FFmpeg may pick the format by it) and its frame number
    // pattern; the process id keeps runs in the same folder apart.
    return folder + ".av-" + std::to_string(getpid()) + "-" + name;
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

OutputFile::OutputFile(std::string finalPath, bool pictureSequence)
    : m_finalPath(std::move(finalPath)), m_temporaryPath(temporarySibling(m_finalPath)),
      m_pictureSequence(pictureSequence)
{
}

OutputFile::~OutputFile()
{
    if (!m_committed)
        removeTemporaryFiles();
}

std::string OutputFile::temporaryFirstFile() const
{
    return m_pictureSequence ? frameFileName(m_temporaryPath, 1) : m_temporaryPath;
}

bool OutputFile::hasContent() const
{
    struct stat info;
    return stat(temporaryFirstFile().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size > 0;
}

bool OutputFile::isSameFileAs(const std::string& path) const
{
    const std::string target = m_pictureSequence ? frameFileName(m_finalPath, 1) : m_finalPath;
    struct stat output;
    struct stat other;
    if (stat(target.c_str(), &output) != 0 || stat(path.c_str(), &other) != 0)
        return false;
    return output.st_dev == other.st_dev && output.st_ino == other.st_ino;
}

bool OutputFile::commit()
{
    if (!m_pictureSequence) {
        m_committed = std::rename(m_temporaryPath.c_str(), m_finalPath.c_str()) == 0;
        return m_committed;
    }
    for (int number = 1; fileExists(frameFileName(m_temporaryPath, number)); ++number) {
        const std::string written = frameFileName(m_temporaryPath, number);
        if (std::rename(written.c_str(), frameFileName(m_finalPath, number).c_str()) != 0)
            return false;
        // A name without a frame number holds one picture only.
        if (frameFileName(m_temporaryPath, number + 1) == written)
            break;
    }
    m_committed = true;
    return true;
}

void OutputFile::removeTemporaryFiles() const
{
    if (!m_pictureSequence) {
        std::remove(m_temporaryPath.c_str());
        return;
    }
    for (int number = 1;; ++number) {
        const std::string written = frameFileName(m_temporaryPath, number);
        if (std::remove(written.c_str()) != 0 ||
            frameFileName(m_temporaryPath, number + 1) == written)
            break;
    }
}
