/*
 * Runs the checks made before a conversion job starts. It builds the message for a work folder
 * that cannot be used, sorts the files the user picked into refused, already listed and new ones,
 * and checks or creates the output folder. It also asks what to do with output files that are
 * already there. DecideOutputs fills the plan of output names only when the user goes on; the
 * other functions just return values or messages for the caller to show.
 */
#include "JobStart.h"

#include "DesktopServices.h"
#include "ErrorBox.h"
#include "PathChecks.h"
#include "StickOutput.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How many names of files in the way the question shows before "...".
constexpr int kNamesShown = 10;

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString UnsafeWorkFolderMessage(const QString& tempFolder)
{
    if (tempFolder.isEmpty())
        return QStringLiteral("No private folder for temporary files was found "
                              "(XDG_RUNTIME_DIR), so videos can be neither added nor converted");
    return QStringLiteral("The work folder %1 is not safe to use: it must be a folder of your own "
                          "that nobody else can write to. Videos can be neither added nor "
                          "converted until it is")
        .arg(Quoted(tempFolder + QLatin1String(kWorkFolderName)));
}

AddedFiles SortOutAddedFiles(const QStringList& picked, const QStringList& listed)
{
    AddedFiles sorted;
    for (const QString& name : picked) {
        if (const QString reason = NotRegularFileReason(name); !reason.isEmpty()) {
            sorted.Refused << QStringLiteral("%1 %2, not a video file.")
                                  .arg(Quoted(DisplayFileName(name)), reason);
            continue;
        }
        bool known = false;
        // ListedIndex takes the first listed entry that is the same file; comparing the text first
        // skips the file-system check when the names match exactly.
        for (qsizetype i = 0; i < listed.size() && !known; ++i) {
            if (listed.at(i) == name || IsSameFile(listed.at(i), name)) {
                sorted.ListedIndex = int(i);
                known = true;
            }
        }
        // Also drops a name that repeats one already taken in this call, so picking the same file
        // twice adds it once.
        for (const QString& added : std::as_const(sorted.New))
            known = known || added == name || IsSameFile(added, name);
        if (!known)
            sorted.New << name;
    }
    return sorted;
}

QString OutputFolderProblem(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("Unable to create directory");
    // A trailing "/" is cut so that "/out/" and "/out" are looked up alike; "/" itself is kept
    // whole.
    const QFileInfo info(folder.endsWith(QLatin1Char('/')) && folder.size() > 1 ? folder.chopped(1)
                                                                                : folder);
    if (info.isDir())
        return {};
    if (info.exists())
        return QStringLiteral("%1 is a file, not a folder").arg(Quoted(info.filePath()));
    // mkpath also makes any missing parent folders.
    if (!QDir().mkpath(folder))
        return QStringLiteral("Unable to create directory");
    return {};
}

bool DecideOutputs(TDesktopServices& desktop, QWidget* owner, const QStringList& sources,
                   const QString& folder, std::vector<PlannedOutput>& plan)
{
    // A Memory Stick's videos get the stick's own free names: nothing is in their way.
    if (StickOutput::Applies(folder)) {
        plan.clear();
        return true;
    }
    const OutputNames names(sources, folder);
    const QStringList existing = names.ExistingFiles();
    // Stays KeepAndRename when nothing is in the way, and after No.
    ExistingFilePolicy policy = ExistingFilePolicy::KeepAndRename;
    if (!existing.isEmpty()) {
        QString question =
            existing.size() == 1
                ? QStringLiteral("1 file in the output folder already exists. Replace it?")
                : QStringLiteral("%1 files in the output folder already exist. Replace them?")
                      .arg(existing.size());
        question += QLatin1String("\n");
        // Example: with 12 files in the way, the box names the first 10 and then a line with
        // "...".
        for (qsizetype i = 0; i < existing.size() && i < kNamesShown; ++i)
            question += QLatin1String("\n") + DisplayFileName(existing.at(i));
        if (existing.size() > kNamesShown)
            question += QLatin1String("\n...");
        question += QLatin1String("\n\nNo keeps them and gives the new files numbered names.");
        switch (desktop.MessageBox(owner, QString::fromLatin1(kApplicationTitle), question,
                                   TMessageIcon::Question, TMessageButtons::YesNoCancel)) {
        case TMessageResult::Yes:
            policy = ExistingFilePolicy::Replace;
            break;
        case TMessageResult::No:
            break;
        // Cancel, or closing the box, which counts as the last button, returns before plan is
        // touched.
        default:
            return false;
        }
    }
    plan = names.Plan(policy);
    return true;
}
