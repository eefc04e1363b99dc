#include "OutputFile.h"

#include "AvTemporaryNames.h"
#include "FilePaths.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Letters enough that nobody guesses the name, few enough to keep it short.
constexpr std::size_t randomLetters = 10;
// A longer "extension" is part of the name, not a file type.
constexpr std::size_t longestExtension = 16;
constexpr int attempts = 20;

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/') + 1);
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The output's extension with its point, kept because FFmpeg picks a format or a picture
// codec by it; empty when it would be no file type.
std::string extensionOf(const std::string& path)
{
    const std::string name = nameOf(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > longestExtension)
        return {};
    const std::string extension = name.substr(dot);
    for (std::size_t i = 1; i < extension.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(extension[i]);
        if (!(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            return {};
    }
    return extension;
}

std::string randomName()
{
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, randomLetters> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count > 0)
            filled += static_cast<std::size_t>(count);
        else if (errno != EINTR)
            break;
    }
    std::string name = AvTemporaryNames::RunPrefix(getpid());
    for (const unsigned char byte : bytes)
        name += letters[byte % (sizeof letters - 1)];
    return name;
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first;
    struct stat second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

OutputFile::OutputFile(std::string finalPath, bool pictureSequence)
    : m_finalPath(std::move(finalPath)), m_pictureSequence(pictureSequence)
{
}

OutputFile::~OutputFile()
{
    if (!m_committed)
        removeTemporaryFiles();
    if (m_descriptor >= 0)
        close(m_descriptor);
}

int OutputFile::create(bool formatGiven)
{
    const std::string folder = folderOf(m_finalPath);
    const std::string extension = extensionOf(m_finalPath);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (m_pictureSequence) {
            const std::string hidden = folder + randomName();
            if (mkdir(hidden.c_str(), 0700) != 0) {
                if (errno == EEXIST)
                    continue;
                return errno;
            }
            m_hiddenPath = hidden;
            // The pictures keep the output's numbering, so that FFmpeg numbers them as
            // it would, under short names.
            const bool numbered = frameFileName(m_finalPath, 1) != m_finalPath;
            m_temporaryPath = hidden + (numbered ? "/%d" : "/1") + extension;
            return 0;
        }
        const std::string hidden = folder + randomName() + extension;
        // Never through a link, never over anything already there.
        const int file =
            open(hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        struct stat info;
        fstat(file, &info);
        m_descriptor = file;
        m_device = info.st_dev;
        m_inode = info.st_ino;
        m_hiddenPath = hidden;
        // Through the descriptor FFmpeg writes into this very file, whatever happens to
        // its name meanwhile; by name it still finds the file av made.
        m_temporaryPath = formatGiven ? "/proc/self/fd/" + std::to_string(file) : hidden;
        return 0;
    }
    return EEXIST;
}

std::string OutputFile::temporaryFirstFile() const
{
    return m_pictureSequence ? frameFileName(m_temporaryPath, 1) : m_temporaryPath;
}

bool OutputFile::hasContent() const
{
    struct stat info;
    if (m_descriptor >= 0)
        return fstat(m_descriptor, &info) == 0 && info.st_size > 0;
    return !m_temporaryPath.empty() && lstat(temporaryFirstFile().c_str(), &info) == 0 &&
           S_ISREG(info.st_mode) && info.st_size > 0;
}

bool OutputFile::isStillNamed() const
{
    struct stat info;
    if (m_descriptor >= 0)
        return fstat(m_descriptor, &info) == 0 && info.st_nlink > 0;
    return lstat(m_hiddenPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool OutputFile::isSameFileAs(const std::string& path) const
{
    return sameFile(m_pictureSequence ? frameFileName(m_finalPath, 1) : m_finalPath, path);
}

template <typename Visit> bool OutputFile::forEachPicture(Visit visit) const
{
    for (int number = 1; fileExists(frameFileName(m_temporaryPath, number)); ++number) {
        const std::string written = frameFileName(m_temporaryPath, number);
        if (!visit(written, frameFileName(m_finalPath, number)))
            return false;
        // A name without a frame number holds one picture only.
        if (frameFileName(m_temporaryPath, number + 1) == written)
            break;
    }
    return true;
}

bool OutputFile::wouldReplace(const std::string& path) const
{
    if (!m_pictureSequence)
        return isSameFileAs(path);
    return !forEachPicture(
        [&](const std::string&, const std::string& final) { return !sameFile(final, path); });
}

bool OutputFile::isStillOurFile() const
{
    struct stat info;
    if (lstat(m_hiddenPath.c_str(), &info) != 0)
        return false;
    if (info.st_dev == m_device && info.st_ino == m_inode)
        return true;
    errno = EEXIST;
    return false;
}

bool OutputFile::commit()
{
    if (!m_pictureSequence) {
        // A name taken away from av (its folder removed, say) gives nothing to rename.
        m_committed =
            isStillOurFile() && std::rename(m_hiddenPath.c_str(), m_finalPath.c_str()) == 0;
        return m_committed;
    }
    if (!forEachPicture([](const std::string& written, const std::string& final) {
            return std::rename(written.c_str(), final.c_str()) == 0;
        }))
        return false;
    rmdir(m_hiddenPath.c_str());
    m_committed = true;
    return true;
}

void OutputFile::removeTemporaryFiles() const
{
    if (m_hiddenPath.empty())
        return;
    if (!m_pictureSequence) {
        if (isStillOurFile())
            unlink(m_hiddenPath.c_str());
        return;
    }
    // Whatever FFmpeg left in the private folder, a failed pattern's stray names included.
    if (DIR* folder = opendir(m_hiddenPath.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                unlinkat(dirfd(folder), name.c_str(), 0);
        }
        closedir(folder);
    }
    rmdir(m_hiddenPath.c_str());
}
