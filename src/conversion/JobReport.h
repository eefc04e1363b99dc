#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What became of one source file of a job.
struct ConversionOutcome
{
    QString Source;
    QString Output; // empty when no output path could be formed
    bool Converted = false;
    QString Reason;       // why it was not converted; empty when it was
    QStringList Warnings; // the encoder's "av: warning:" lines for a converted file
    // The name the output would have had with nothing in its way; empty when
    // it is the name it got.
    QString PlainName;
    bool OnMemoryStick = false; // Output is a video where the PSP looks for it
};

// The texts the user gets when a job ends.
inline constexpr char kCompletedText[] = "PSP video file generation completed.";
inline constexpr char kCompletedWithErrorsText[] =
    "PSP video file generation completed with errors: %1 of %2 files could not be converted.";
// The line for an output that got another name than its plain one.
inline constexpr char kRenamedText[] = "written as %1 (%2 was taken)";

// Reasons for files that could not be converted, besides the encoder's own.
inline constexpr char kNotStartedReason[] = "the encoder could not be started";
inline constexpr char kCrashedReason[] = "the encoder crashed";
inline constexpr char kFailedReason[] = "the encoder failed with status %1";
inline constexpr char kNoOutputReason[] = "the encoder wrote no output";
inline constexpr char kReplacesSourceReason[] = "the output would replace the source file";
inline constexpr char kNoOutputFolderReason[] = "the output folder could not be created";
inline constexpr char kDiskFullReason[] = "the disk is full";
inline constexpr char kOutputFolderGoneReason[] = "the output folder was removed during the job";

// The status line after a job: the plain completion text, or the count of failures.
QString ReportHeadline(const std::vector<ConversionOutcome>& outcomes);
// The "Information" box after a job: the headline, then the name each video
// got on a Memory Stick ("M4V00012.MP4 ← Holiday.avi"), then one line
// "<file name>: <reason>" per failed file, one "<file name>: written as ..."
// per output that got a numbered name, and one "<file name>: <warning>" per
// warning of a converted file. Each line names its file once, by its name.
QString ReportText(const std::vector<ConversionOutcome>& outcomes);

// The reason for a failed run in plain words, from the encoder's last line
// ("av: <reason>"). The paths it was given stand in it as "the source" and
// "the output", as the report line names the file already. A line that is not
// the encoder's own (a raw FFmpeg line) gives the status instead.
QString PlainFailureReason(const QString& lastLine, int status, const QStringList& sourcePaths,
                           const QString& output);
