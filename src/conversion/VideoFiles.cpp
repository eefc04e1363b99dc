/*
 * Finds the videos of one folder by their extension and sorts them in natural order.
 * VideosInFolder lists the folder's plain files, keeps the ones HasVideoExtension accepts, sorts
 * the bare names with ReadsBefore and only then makes them absolute paths, so the folder part
 * never takes part in the comparison.
 */
#include "VideoFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

bool HasVideoExtension(const QString& fileName)
{
    // The suffix is the text after the last dot, so "Clip.MP4" gives "mp4"; a name without a dot
    // gives an empty suffix, which matches no extension.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return std::any_of(
        kVideoExtensions.cbegin(), kVideoExtensions.cend(),
        [&suffix](const char* extension) { return suffix == QLatin1String(extension); });
}

namespace {

// Names compared as a person reads them: runs of digits by their value, the
// rest without regard to case, whatever the locale.
bool ReadsBefore(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Without leading zeros, a longer run is a larger number.
            const QString numberA = a.mid(i, endA - i).remove(QRegularExpression("^0+"));
            const QString numberB = b.mid(j, endB - j).remove(QRegularExpression("^0+"));
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            // Runs of the same length compare digit by digit, which for equal lengths is numeric
            // order.
            if (const int order = numberA.compare(numberB); order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        const int order = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        ++i;
        ++j;
    }
    // One name ran out first: the shorter rest sorts first, so "Part" comes before "Part 2".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Names equal under these rules, such as "a01" and "a1" or "Clip" and "clip", fall back to a
    // plain comparison, so the sort order is strict: "a01" comes before "a1".
    return a < b;
}

} // namespace

QStringList VideosInFolder(const QString& folder)
{
    const QDir dir(folder);
    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (HasVideoExtension(name))
            names << name;
    }
    std::sort(names.begin(), names.end(), ReadsBefore);
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths << dir.absoluteFilePath(name);
    return paths;
}
