#pragma once

#include "RunProcess.h"
#include "workThread.h"

#include <QString>
#include <QStringList>

#include <vector>

class IConversionFrontEnd;
class StickOutput;

// What became of one source file of a job.
struct ConversionOutcome
{
    QString Source;
    QString Output; // empty when no output path could be formed
    bool Converted = false;
    QString Reason;             // why it was not converted; empty when it was
    QStringList Warnings;       // the encoder's "av: warning:" lines for a converted file
    bool OnMemoryStick = false; // Output is a video where the PSP looks for it
};

// The texts the user gets when a job ends.
inline constexpr char kJobStartedText[] = "Convering vodio to h264 stream ... ";
inline constexpr char kGeneratingText[] = "Generating %1 ...";
inline constexpr char kCompletedText[] = "PSP video file generation completed.";
inline constexpr char kCompletedWithErrorsText[] =
    "PSP video file generation completed with errors: %1 of %2 files could not be converted.";
inline constexpr char kOpenDestinationQuestion[] =
    "Convertion completed. Open the destination folder?";
// What the encoder's log begins a warning about a damaged source with.
inline constexpr char kEncoderWarningPrefix[] = "av: warning:";

// Reasons for files that could not be converted, besides the encoder's own.
inline constexpr char kNotStartedReason[] = "the encoder could not be started";
inline constexpr char kCrashedReason[] = "the encoder crashed";
inline constexpr char kFailedReason[] = "the encoder failed with status %1";
inline constexpr char kNoOutputReason[] = "the encoder wrote no output";
inline constexpr char kReplacesSourceReason[] = "the output would replace the source file";
inline constexpr char kNoOutputFolderReason[] = "the output folder could not be created";

// The status line after a job: the plain completion text, or the count of failures.
QString ReportHeadline(const std::vector<ConversionOutcome>& outcomes);
// The "Information" box after a job: the headline, then the name each video
// got on a Memory Stick ("M4V00012.MP4 ← Holiday.avi"), then one line
// "<source>: <reason>" per failed file, then one line "<source>: <warning>" per
// warning of a converted file.
QString ReportText(const std::vector<ConversionOutcome>& outcomes);

// One conversion job: the files of a job record converted one after another by
// the encoder in the work folder, each outcome recorded, and the end reported.
// It holds no widget and no thread; whoever runs it decides on which thread it
// runs and how the front end's calls reach the user.
class ConversionJob
{
public:
    // Copies the settings and the file list, so the record may change or go
    // while the job runs.
    explicit ConversionJob(const TWorkThreadInfo& info);

    // Creates the output folder when it is missing, converts every file in list
    // order, reports the end through `frontEnd` and, on Yes to the question,
    // opens the destination. Returns early, without calling `frontEnd` again,
    // once Stop() has been called. Never calls JobEnded().
    void Run(IConversionFrontEnd& frontEnd);

    // Any thread. Ends the encoder run under way (its half-written output is
    // removed) and makes Run return as soon as that run has ended.
    void Stop() { m_control.Stop(); }
    bool IsStopped() const { return m_control.IsStopped(); }

    // One record per file that was handled to its end, in list order.
    const std::vector<ConversionOutcome>& Outcomes() const { return m_outcomes; }

private:
    ConversionOutcome Convert(const QString& source, const QString& outputFolder,
                              IConversionFrontEnd& frontEnd, const StickOutput* stick = nullptr,
                              const QString& stickOutput = {});
    // False, after saying why, when a job to a Memory Stick may not start.
    bool PlanStick(StickOutput& stick, IConversionFrontEnd& frontEnd);
    QString PrepareOutputFolder() const;

    TWorkThreadInfo m_settings; // without a file list
    QStringList m_files;
    QString m_logFileName;
    RunControl m_control;
    std::vector<ConversionOutcome> m_outcomes;
};
