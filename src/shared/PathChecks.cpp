/*
 * Path helpers built on stat rather than on opening files: they resolve the typed output folder,
 * test whether two paths name one file, give the reason a path is not a regular file, and make
 * file names fit for messages.
 */
#include "PathChecks.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

QString ResolveOutputFolder(const QString& typed, const QString& homeFolder)
{
    if (typed.isEmpty())
        return {};
    QString path = typed;
    // With home "/home/u", "~/Videos" gives "/home/u/Videos/" and "clips" gives "/home/u/clips/".
    if (path == QLatin1String("~"))
        path = homeFolder;
    else if (path.startsWith(QLatin1String("~/")))
        path = homeFolder + path.mid(1);
    else if (QDir::isRelativePath(path))
        path = homeFolder + QLatin1Char('/') + path;
    path = QDir::cleanPath(path);
    // cleanPath drops a trailing slash except on "/", so the slash is added back here.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    // stat follows links, so a link and its target compare as equal; if either path is missing the
    // result is false.
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QString NotRegularFileReason(const QString& path)
{
    struct stat info;
    // stat follows links, so a dangling link reports "does not exist".
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("does not exist");
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("is a folder");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("is a named pipe");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("is a socket");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("is a device");
    return QStringLiteral("is not a file");
}

QString DisplayFileName(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (QChar& c : name) {
        // Other_Control covers characters such as "\n" and "\t"; the two Unicode separators have
        // their own categories, so they are tested separately.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    return name;
}
