#include "Prerequisites.h"

#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

namespace {

bool IsSetAndNotEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt takes "-platform name" and "--platform name" from the command line.
bool ChoosesPlatform(int argc, const char* const* argv)
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "-platform") == 0 ||
            std::strcmp(argv[index], "--platform") == 0)
            return true;
    }
    return false;
}

QString NamesInProse(const QStringList& names)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.first(names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") +
           names.last();
}

} // namespace

QStringList MissingMediaTools()
{
    QStringList missing;
    for (const QString& tool : kMediaTools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    return missing;
}

QString MissingMediaToolsMessage(const QStringList& missing)
{
    if (missing.isEmpty())
        return QString();
    const QString what =
        missing.size() == 1
            ? QStringLiteral("the program %1, which is").arg(missing.first())
            : QStringLiteral("the programs %1, which are").arg(NamesInProse(missing));
    return QStringLiteral("Kestrom Tovenar converts videos with FFmpeg, but %1 not installed "
                          "(not found on the PATH).\n\n"
                          "Install the package \"%2\", for example with:\n"
                          "    sudo apt-get install %2\n"
                          "then try again.")
        .arg(what, QLatin1String(kMediaToolsPackage));
}

QString MissingDisplayMessage(int argc, const char* const* argv)
{
    if (IsSetAndNotEmpty("DISPLAY") || IsSetAndNotEmpty("WAYLAND_DISPLAY") ||
        IsSetAndNotEmpty("QT_QPA_PLATFORM") || ChoosesPlatform(argc, argv))
        return QString();
    return QStringLiteral(
        "Kestrom Tovenar is a desktop program and needs a graphical display, but none was found "
        "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start it from a desktop session, or on a machine without a display run it under a "
        "virtual X server:\n"
        "    xvfb-run -a tovenar\n"
        "(the package \"xvfb\" brings xvfb-run).");
}

QString MissingDisplayMessage()
{
    return MissingDisplayMessage(0, nullptr);
}
