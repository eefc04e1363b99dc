/*
 * Turns a system error number into one sentence about the output file or its folder, and replaces
 * control characters so that a name cannot break that line. writeProblem finds the folder with
 * folderPart and, for ENOTDIR and ENOENT, looks at the file system again with stat to say which
 * part is wrong.
 */
#include "PlainReasons.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

std::string folderPart(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a.mp4" gives "/", "dir/a.mp4" gives "dir", and "a.mp4" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string writeProblem(int error, const std::string& output)
{
    const std::string folder = folderPart(output);
    switch (error) {
    case ENOSPC:
        return "cannot write " + output + ": the disk is full";
    case EDQUOT:
        return "cannot write " + output + ": the disk quota is used up";
    case EROFS:
        return "cannot write " + output + ": the disk is read-only";
    case ENAMETOOLONG:
        return "cannot write " + output + ": the name is longer than the system allows";
    case EACCES:
    case EPERM:
        return "cannot write in " + folder + ": permission denied";
    case ENOTDIR:
        // Walks up from the folder towards "." or "/" and names the first part that exists but is
        // no folder: for "x/y/a.mp4" with x a file, stat fails on "x/y" and then finds "x".
        for (std::string part = folder; part != "." && part != "/"; part = folderPart(part)) {
            struct stat info;
            if (stat(part.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
                return "cannot write " + output + ": " + part + " is a file, not a folder";
        }
        return "cannot write " + output + ": its folder is a file, not a folder";
    case ENOENT: {
        struct stat info;
        if (stat(folder.c_str(), &info) != 0)
            return "the output folder " + folder + " does not exist";
        // The folder is there now but went away during the run, or was replaced.
        return "cannot write " + output + ": the output folder was removed during the conversion";
    }
    default:
        return "cannot write " + output + ": " + std::strerror(error);
    }
}

std::string oneLine(std::string text)
{
    for (char& c : text) {
        // The unsigned cast keeps bytes of 0x80 and above, such as UTF-8 letters, as they are.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return text;
}
