#include "AppInfo.h"

#include <SimpleIni.h>

#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

TApplicationInfo AppInfo;

namespace {

QString ReadValue(const CSimpleIniA& ini, const char* key, const char* fallback)
{
    const char* value = ini.GetValue("ApplicationInfo", key, nullptr);
    if (value == nullptr)
        return QString::fromUtf8(fallback);
    return QString::fromUtf8(value).left(kMaxConfigValueLength);
}

// The contents of `path` when it is a regular file of at most kMaxConfigFileSize
// bytes; nothing otherwise. A pipe or a device there never blocks the start:
// the file is opened without waiting and looked at before anything is read.
QByteArray ReadSmallRegularFile(const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QByteArray contents;
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size <= kMaxConfigFileSize) {
        QFile file;
        if (file.open(descriptor, QIODevice::ReadOnly))
            contents = file.read(kMaxConfigFileSize);
    }
    ::close(descriptor);
    return contents;
}

// Only a web address may go to the browser: anything else (a local file, a
// program's URL scheme) gives the default page.
QString CheckedHomepage(const QString& value)
{
    if (value.isEmpty())
        return QString::fromLatin1(kDefaultHomepage);
    const QUrl address(value, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (address.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !address.host().isEmpty())
        return value;
    std::fprintf(stderr,
                 "tovenar: config.ini: Homepage is not an http:// or https:// address; "
                 "using %s\n",
                 kDefaultHomepage);
    return QString::fromLatin1(kDefaultHomepage);
}

} // namespace

TApplicationInfo ReadApplicationInfo(const QString& iniPath)
{
    // The case-insensitive flavour, as INI files on the desktop are written by hand.
    CSimpleIniA ini(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false);
    const QByteArray contents = ReadSmallRegularFile(iniPath);
    // An unreadable or malformed file counts as missing: every value takes its default.
    if (!contents.isEmpty() && ini.LoadData(contents.constData(), size_t(contents.size())) < 0)
        ini.Reset();
    return {CheckedHomepage(ReadValue(ini, "Homepage", kDefaultHomepage)),
            ReadValue(ini, "HelpFile", kDefaultHelpFile)};
}
