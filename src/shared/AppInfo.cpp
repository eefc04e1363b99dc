#include "AppInfo.h"

#include <SimpleIni.h>

#include <QFile>

TApplicationInfo AppInfo;

namespace {

QString ReadValue(const CSimpleIniA& ini, const char* key, const char* fallback)
{
    const char* value = ini.GetValue("ApplicationInfo", key, nullptr);
    if (value == nullptr)
        return QString::fromUtf8(fallback);
    return QString::fromUtf8(value).left(kMaxConfigValueLength);
}

} // namespace

TApplicationInfo ReadApplicationInfo(const QString& iniPath)
{
    // The case-insensitive flavour, as INI files on the desktop are written by hand.
    CSimpleIniA ini(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false);
    QFile file(iniPath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray contents = file.readAll();
        // An unreadable or malformed file counts as missing: every value takes its default.
        if (ini.LoadData(contents.constData(), size_t(contents.size())) < 0)
            ini.Reset();
    }
    return {ReadValue(ini, "Homepage", kDefaultHomepage),
            ReadValue(ini, "HelpFile", kDefaultHelpFile)};
}
