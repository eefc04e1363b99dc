#include "VideoFiles.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool HasVideoExtension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return std::any_of(
        kVideoExtensions.cbegin(), kVideoExtensions.cend(),
        [&suffix](const char* extension) { return suffix == QLatin1String(extension); });
}

QStringList VideosInFolder(const QString& folder)
{
    const QDir dir(folder);
    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (HasVideoExtension(name))
            names << name;
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths << dir.absoluteFilePath(name);
    return paths;
}
