/*
 * Plans and takes a job's output names and tidies what its runs leave behind. PlanOutputs gives
 * the names, ClaimOutput makes each as an empty file before its run so that nothing else gets it,
 * and ReleaseClaim removes that file again when the run wrote nothing into it. When no name can be
 * had, ClaimErrorReason and OutputFailureReason turn the system error and the output folder's
 * state into plain words.
 */
#include "JobOutputFiles.h"

#include "JobReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Less room than this on the output's disk counts as a full disk.
constexpr unsigned long long kFullDiskBytes = 64 * 1024;

QString FolderOf(const QString& path)
{
    // Keeps everything up to and including the last "/"; a path with none gives an empty folder.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Creates `path` empty; errno tells why not.
bool CreateExclusively(const QString& path)
{
    // O_EXCL fails with EEXIST when anything already has the name, which ClaimOutput's loop tests;
    // the file is closed at once, as only its existence matters.
    const int file = ::open(QFile::encodeName(path).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

QString ClaimErrorReason(int error, const QString& output)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QString::fromLatin1(kDiskFullReason);
    case ENAMETOOLONG:
        return QStringLiteral("the name of its output is too long for the file system");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("the output folder cannot be written to");
    default: {
        // Any other error asks the folder's state first, then falls back to the system's text for
        // the error.
        const QString reason = OutputFailureReason(output);
        return reason.isEmpty() ? QString::fromLocal8Bit(::strerror(error)) : reason;
    }
    }
}

} // namespace

std::vector<PlannedOutput> PlanOutputs(const QStringList& sources, const QString& outputFolder)
{
    if (!outputFolder.isEmpty())
        return OutputNames(sources, outputFolder).Plan(ExistingFilePolicy::KeepAndRename);
    std::vector<PlannedOutput> plan;
    // Without a folder no path is built: each source gets its .mp4 name and an empty output path.
    const OutputNames names(sources, QStringLiteral("/"));
    for (const QString& source : names.Sources())
        plan.push_back({source, QString(), OutputNames::Mp4Name(source), false});
    return plan;
}

OutputClaim ClaimOutput(const PlannedOutput& planned, const std::vector<PlannedOutput>& plan)
{
    // A replacement is written over the existing file and not marked claimed, so ReleaseClaim
    // never removes it.
    if (planned.Replaces)
        return {planned.Output, false, {}};
    if (CreateExclusively(planned.Output))
        return {planned.Output, true, {}};
    // Something took the planned name since it was planned: the next free name
    // of its series that no other output of the job is to get.
    const QString folder = FolderOf(planned.Output);
    // The loop runs only while the last attempt failed because the name exists; any other errno
    // ends it and becomes the reason, and a first failure other than EEXIST skips it.
    for (int number = 2; errno == EEXIST; ++number) {
        const QString name = OutputNames::NumberedName(planned.PlainName, number);
        const bool plannedForAnother =
            std::any_of(plan.cbegin(), plan.cend(), [&](const PlannedOutput& other) {
                return other.FileName().compare(name, Qt::CaseInsensitive) == 0;
            });
        if (plannedForAnother) {
            // No create was tried for this number, so errno is set again to keep the loop going.
            errno = EEXIST;
            continue;
        }
        if (CreateExclusively(folder + name))
            return {folder + name, true, {}};
    }
    return {{}, false, ClaimErrorReason(errno, planned.Output)};
}

void ReleaseClaim(const OutputClaim& claim)
{
    // Only a file this run made and that is still empty is removed, so a written output stays.
    if (claim.Claimed && QFileInfo(claim.Output).size() == 0)
        QFile::remove(claim.Output);
}

QString OutputFailureReason(const QString& output)
{
    const QString folder = FolderOf(output);
    if (folder.isEmpty())
        return {};
    if (!QFileInfo(folder).isDir())
        return QString::fromLatin1(kOutputFolderGoneReason);
    struct statvfs disk;
    // The room counted is what an unprivileged process may use; when statvfs fails, no reason is
    // given.
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kFullDiskBytes)
        return QString::fromLatin1(kDiskFullReason);
    return {};
}

void RemoveStatisticsFiles(const QString& workFolder)
{
    if (workFolder.isEmpty())
        return;
    const QDir folder(workFolder);
    for (const QString& name :
         folder.entryList({QStringLiteral("vstats_*.log")}, QDir::Files | QDir::Hidden))
        QFile::remove(workFolder + name);
}
