/*
 * Decides the output file names for a job's sources and writes nothing. The constructor keeps each
 * file once; Plan walks the sources in order and tries NumberedName 1, 2, 3, and so on. It takes
 * the first name that is not already given in this plan (compared case-folded) and not occupied on
 * disk. Only the plain name may be taken over, and only when the policy allows it and the file
 * there is replaceable and no source. ExistingFiles runs Plan with Replace and collects the
 * outputs marked as replacing.
 */
#include "OutputNames.h"

#include "PathChecks.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Anything at that path, a dangling link included.
bool Occupied(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link, so a dangling link is false there and is caught by isSymLink().
    return info.exists() || info.isSymLink();
}

// A file the user may agree to have replaced: not a folder, a pipe or a device.
bool Replaceable(const QString& path)
{
    const QFileInfo info(path);
    // A link counts when its target is a regular file or is missing.
    return info.isSymLink() ? !info.exists() || info.isFile() : info.isFile();
}

} // namespace

QString OutputNames::Mp4Name(const QString& source)
{
    // With no "/", lastIndexOf gives -1, so the whole string is used: "/v/clip.avi" and "clip.avi"
    // both give "clip.mp4".
    QString name = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype extension = name.lastIndexOf(QLatin1Char('.'));
    if (extension >= 0)
        name.truncate(extension);
    return name + QLatin1String(".mp4");
}

QString OutputNames::NumberedName(const QString& plainName, int number)
{
    if (number <= 1)
        return plainName;
    const qsizetype extension = plainName.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 is not taken as an extension: ".mp4" numbered 2 gives ".mp4 (2)".
    QString base = extension > 0 ? plainName.left(extension) : plainName;
    const QString ending = QStringLiteral(" (%1)").arg(number) +
                           (extension > 0 ? plainName.mid(extension) : QString());
    // A name the file system took may grow past its limit with the number:
    // the base gives way, a whole character at a time.
    while (!base.isEmpty() && (base + ending).toUtf8().size() > kMaxNameBytes) {
        // A low surrogate at the end means the last character is a surrogate pair, so both halves
        // go. With " (2).mp4" taking 8 bytes, the base keeps at most 247 UTF-8 bytes.
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    }
    return base + ending;
}

OutputNames::OutputNames(const QStringList& sources, const QString& outputFolder,
                         PlainNameFunction plainName)
    : m_folder(outputFolder.endsWith(QLatin1Char('/')) ? outputFolder
                                                       : outputFolder + QLatin1Char('/')),
      m_plainName(std::move(plainName))
{
    for (const QString& source : sources) {
        // The first listing of a file is kept, so Sources() follows the order of first appearance.
        const bool listed =
            std::any_of(m_sources.cbegin(), m_sources.cend(),
                        [&](const QString& s) { return s == source || IsSameFile(s, source); });
        if (!listed)
            m_sources << source;
    }
}

bool OutputNames::IsSource(const QString& path) const
{
    return std::any_of(m_sources.cbegin(), m_sources.cend(),
                       [&](const QString& source) { return IsSameFile(source, path); });
}

QStringList OutputNames::ExistingFiles() const
{
    QStringList existing;
    for (const PlannedOutput& output : Plan(ExistingFilePolicy::Replace)) {
        if (output.Replaces)
            existing << output.Output;
    }
    return existing;
}

std::vector<PlannedOutput> OutputNames::Plan(ExistingFilePolicy policy) const
{
    std::vector<PlannedOutput> plan;
    // Names already given, folded, as a memory card's file system ignores case.
    QSet<QString> given;
    for (const QString& source : m_sources) {
        const QString plainName = m_plainName(source);
        QString output;
        bool replaces = false;
        for (int number = 1;; ++number) {
            const QString name = NumberedName(plainName, number);
            const QString candidate = m_folder + name;
            // A name already given in this plan is skipped before the disk is checked, so
            // "Clip.mp4" and "clip.mp4" never both appear.
            if (given.contains(name.toCaseFolded()))
                continue;
            if (Occupied(candidate)) {
                // Only the plain name may replace. A source, a folder, a pipe or a device at that
                // path, or the KeepAndRename policy, pushes the search on to the numbered names.
                const bool mayReplace = number == 1 && policy == ExistingFilePolicy::Replace &&
                                        Replaceable(candidate) && !IsSource(candidate);
                if (!mayReplace)
                    continue;
                replaces = true;
            }
            output = candidate;
            given.insert(name.toCaseFolded());
            break;
        }
        plan.push_back({source, output, plainName, replaces});
    }
    return plan;
}
