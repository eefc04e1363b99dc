#include "ConversionJob.h"

#include "ConversionFrontEnd.h"
#include "EncoderCommands.h"
#include "JobOutputFiles.h"
#include "PathChecks.h"
#include "SourceDurationProbe.h"
#include "StickOutput.h"
#include "StickPlan.h"
#include "StoppedReport.h"
#include "WorkFolder.h"

#include "AvMessages.h"
#include "AvProgress.h"
#include "AvTemporaryNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

// Enough of a file's state to tell whether a run has touched it.
struct FileState
{
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};

    static FileState Of(const QString& path)
    {
        FileState state;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return state;
        state.Exists = true;
        state.Device = info.st_dev;
        state.Inode = info.st_ino;
        state.Size = info.st_size;
        state.Modified = info.st_mtim;
        return state;
    }

    bool operator==(const FileState& other) const
    {
        return Exists == other.Exists && Device == other.Device && Inode == other.Inode &&
               Size == other.Size && Modified.tv_sec == other.Modified.tv_sec &&
               Modified.tv_nsec == other.Modified.tv_nsec;
    }
};

// A run that failed or was stopped may have left part of a file: at the output
// path itself, or under the encoder's hidden temporary names beside it (a file, or a
// folder of pictures) when the encoder was killed before it could remove them. Only
// the names of that run of the encoder are touched. The output path is this run's
// own when the job claimed it; a file that was there before is removed only when
// the run changed it.
void RemoveHalfWrittenOutput(const QString& output, const FileState& before, bool claimed,
                             qint64 encoderId)
{
    if (claimed || !(FileState::Of(output) == before))
        QFile::remove(output);
    if (encoderId <= 0)
        return;
    const QDir folder = QFileInfo(output).dir();
    const QString pattern =
        QString::fromStdString(AvTemporaryNames::RunPrefix(encoderId)) + QLatin1Char('*');
    const QFileInfoList left = folder.entryInfoList(
        {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : left) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QString FailureReason(int status, const QString& workFolder, const QString& logFileName,
                      const QStringList& sourcePaths, const QString& output)
{
    if (status == kProcessNotStarted)
        return QString::fromLatin1(kNotStartedReason);
    if (status == kProcessCrashed)
        return QString::fromLatin1(kCrashedReason);
    if (const QString reason = OutputFailureReason(output); !reason.isEmpty())
        return reason;
    return PlainFailureReason(LastLogLine(workFolder, logFileName), status, sourcePaths, output);
}

} // namespace

ConversionJob::ConversionJob(const TJobSettings& settings, const QStringList& files,
                             const QHash<QString, QString>& refused,
                             std::vector<PlannedOutput> planned)
    : m_settings(settings), m_files(files), m_refused(refused), m_planned(std::move(planned)),
      // Another copy of the application may convert at the same time in the shared work folder.
      m_logFileName(QStringLiteral("conversion-%1.log").arg(QCoreApplication::applicationPid())),
      m_progress(m_files)
{
}

ConversionJob::ConversionJob(const TWorkThreadInfo& info)
    : ConversionJob(info, info.FileList ? *info.FileList : QStringList(), info.Refused,
                    info.PlannedOutputs)
{
}

QString ConversionJob::PrepareOutputFolder() const
{
    if (m_settings.OutputPath.isEmpty())
        return {};
    const QString folder = IncludeTrailingSeparator(m_settings.OutputPath);
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return ShortPathName(folder);
}

void ConversionJob::Run(IConversionFrontEnd& frontEnd)
{
    m_outcomes.clear();
    m_clock.start();
    const QString outputFolder = PrepareOutputFolder();
    frontEnd.ShowStatus(QString::fromLatin1(kJobStartedText));
    // A Memory Stick's root takes the videos where the PSP looks, if they fit.
    std::unique_ptr<StickOutput> stick;
    if (!outputFolder.isEmpty() && StickOutput::Applies(outputFolder)) {
        stick = std::make_unique<StickOutput>(outputFolder, m_settings.WorkFolder);
        if (!PlanStick(*stick, frontEnd))
            return;
    } else if (m_planned.empty()) {
        m_planned = PlanOutputs(m_files, outputFolder);
    }
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_refused.contains(m_files.at(i)))
            m_progress.PassBy(i);
    }
    const TSourceDurationProbe durations(m_files, m_progress);

    for (m_current = 0; m_current < int(m_planned.size()) && !IsStoppedByUser(); ++m_current) {
        if (IsStopped())
            return;
        const std::size_t i = std::size_t(m_current);
        ConversionOutcome outcome = Convert(m_planned[i], frontEnd, stick.get());
        // A stopped run has no outcome worth telling: nobody is listening any more.
        if (IsStopped())
            return;
        // The run the user stopped is neither converted nor failed.
        if (IsStoppedByUser() && !outcome.Converted && outcome.Reason.isEmpty()) {
            m_progress.FinishFile(m_current, TFileProgressState::Stopped, {}, m_clock.elapsed());
            break;
        }
        Finished(m_current, outcome, frontEnd);
        const bool stickFull = outcome.Reason == QLatin1String(kStickFullReason);
        m_outcomes.push_back(std::move(outcome));
        frontEnd.FileEnded(m_outcomes.back());
        // Every video after it would fail the same way: the report says which are there.
        if (stickFull) {
            for (std::size_t skipped = i + 1; skipped < m_planned.size(); ++skipped) {
                ConversionOutcome notStarted;
                notStarted.Source = m_planned[skipped].Source;
                notStarted.Reason = QString::fromLatin1(kStickFullSkippedReason);
                Finished(int(skipped), notStarted, frontEnd);
                m_outcomes.push_back(std::move(notStarted));
                frontEnd.FileEnded(m_outcomes.back());
            }
            break;
        }
    }
    m_progress.FinishJob(IsStoppedByUser());
    frontEnd.ShowProgress(m_progress.Progress());

    const int fileCount = int(m_files.size());
    frontEnd.ShowStatus(IsStoppedByUser() ? StoppedReportHeadline(m_outcomes, fileCount)
                                          : ReportHeadline(m_outcomes));
    if (IsStopped())
        return;
    frontEnd.ShowInfoBox(IsStoppedByUser() ? StoppedReportText(m_outcomes, fileCount)
                                           : ReportText(m_outcomes));
    // With nothing converted there is nothing to see in the folder.
    if (IsStopped() || std::none_of(m_outcomes.cbegin(), m_outcomes.cend(),
                                    [](const ConversionOutcome& o) { return o.Converted; }))
        return;
    const bool open = frontEnd.AskOpenDestination(QString::fromLatin1(kOpenDestinationQuestion));
    if (open && !IsStopped())
        frontEnd.OpenDestination();
}

bool ConversionJob::PlanStick(StickOutput& stick, IConversionFrontEnd& frontEnd)
{
    // The stick names its videos itself, each source once.
    const QStringList sources = OutputNames(m_files, QStringLiteral("/")).Sources();
    if (stick.Plan(sources, m_settings.VideoBitRate, m_settings.AudioBitRate, m_control) &&
        stick.MakeVideoFolder()) {
        m_planned.clear();
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const QString output = stick.Output(i);
            m_planned.push_back({sources[i], output, QFileInfo(output).fileName(), false});
        }
        return true;
    }
    if (IsStopped())
        return false;
    const QString refusal =
        stick.Refusal().isEmpty() ? QString::fromLatin1(kNoVideoFolderReason) : stick.Refusal();
    frontEnd.ShowStatus(refusal);
    if (!IsStopped())
        frontEnd.ShowInfoBox(refusal);
    return false;
}

ConversionOutcome ConversionJob::Convert(const PlannedOutput& planned,
                                         IConversionFrontEnd& frontEnd, const StickOutput* stick)
{
    ConversionOutcome outcome;
    const QString& source = planned.Source;
    outcome.Source = source;
    if (const auto refused = m_refused.constFind(source); refused != m_refused.cend()) {
        outcome.Reason = refused.value();
        return outcome;
    }
    if (planned.Output.isEmpty()) {
        outcome.Reason = QString::fromLatin1(kNoOutputFolderReason);
        return outcome;
    }
    // Another program may have taken the planned name since; then the next free one.
    // A Memory Stick's names are the stick's: the PSP finds no other.
    const OutputClaim claim =
        stick ? OutputClaim{planned.Output, false, {}} : ClaimOutput(planned, m_planned);
    outcome.OnMemoryStick = stick != nullptr;
    outcome.Output = claim.Output;
    if (claim.Output.isEmpty()) {
        outcome.Reason = claim.Reason;
        return outcome;
    }
    if (QFileInfo(outcome.Output).fileName() != planned.PlainName)
        outcome.PlainName = planned.PlainName;
    m_progress.StartFile(m_current, outcome.Output, m_clock.elapsed());
    frontEnd.ShowProgress(m_progress.Progress());
    frontEnd.ShowStatus(QString::fromLatin1(kGeneratingText).arg(outcome.Output));
    frontEnd.FileStarted(source, outcome.Output);
    if (IsStopped()) {
        ReleaseClaim(claim);
        return outcome;
    }

    // Reading a pipe or a device may never end: such a source is refused before any run.
    if (const QString notFile = NotRegularFileReason(source);
        !notFile.isEmpty() && QFileInfo::exists(source)) {
        ReleaseClaim(claim);
        outcome.Reason = QStringLiteral("it %1, not a video file").arg(notFile);
        return outcome;
    }
    // A missing source keeps its name, so that the encoder's reason names it.
    const QString shortSource = ShortPathName(source);
    const QString sourceArgument = shortSource.isEmpty() ? source : shortSource;
    EnsureEncoder(m_settings.WorkFolder);
    const FileState before = FileState::Of(outcome.Output);
    const auto reportProgress = [this, &frontEnd](const QByteArray& line) {
        if (const std::optional<TEncoderProgressLine> progress = ParseEncoderProgressLine(line)) {
            m_progress.UpdateFile(*progress, m_clock.elapsed());
            frontEnd.ShowProgress(m_progress.Progress());
        }
    };
    const int status =
        RunProcess(m_settings.WorkFolder, EncoderProgram(m_settings.WorkFolder),
                   QStringList{QString::fromLatin1(AvProgress::kOption)} +
                       ConversionArguments(m_settings, sourceArgument, outcome.Output),
                   m_logFileName, SW_HIDE, &m_control, reportProgress);

    if (status == 0) {
        const FileState after = FileState::Of(outcome.Output);
        // An older file of that name that the run left alone is not this run's result.
        outcome.Converted = after.Exists && after.Size > 0 && !(after == before);
        if (outcome.Converted)
            outcome.Warnings =
                LogLinesStartingWith(m_settings.WorkFolder, m_logFileName,
                                     QString::fromLatin1(AvMessages::kWarningPrefix));
        else if (outcome.Reason = OutputFailureReason(outcome.Output); outcome.Reason.isEmpty())
            outcome.Reason = QString::fromLatin1(kNoOutputReason);
    } else if (status != kProcessStopped) {
        outcome.Reason = stick && stick->IsFull(m_logFileName)
                             ? QString::fromLatin1(kStickFullReason)
                             : FailureReason(status, m_settings.WorkFolder, m_logFileName,
                                             {source, sourceArgument}, outcome.Output);
    }
    if (outcome.Converted && stick) {
        // Only a video whose picture is beside it and all of it on the device counts as there.
        outcome.Reason = stick->Finish(source, outcome.Output, m_control);
        outcome.Converted = outcome.Reason.isEmpty();
        if (!outcome.Converted)
            outcome.Warnings.clear();
        if (IsStopped()) {
            RemoveStatisticsFiles(m_settings.WorkFolder);
            return outcome;
        }
    }
    RemoveStatisticsFiles(m_settings.WorkFolder);
    if (!outcome.Converted)
        RemoveHalfWrittenOutput(outcome.Output, before, claim.Claimed,
                                status == kProcessNotStarted ? 0 : m_control.LastProcessId());
    return outcome;
}

void ConversionJob::Finished(int index, const ConversionOutcome& outcome,
                             IConversionFrontEnd& frontEnd)
{
    TFileProgressState state = TFileProgressState::Failed;
    QString reason = outcome.Reason;
    if (outcome.Converted && outcome.Warnings.isEmpty()) {
        state = TFileProgressState::Converted;
    } else if (outcome.Converted) {
        state = TFileProgressState::ConvertedWithWarning;
        reason = outcome.Warnings.first();
    }
    m_progress.FinishFile(index, state, reason, m_clock.elapsed());
    frontEnd.ShowProgress(m_progress.Progress());
}
