#pragma once

#include <QString>
#include <QStringList>

struct TJobSettings;

// The encoder's file name in the work folder.
inline constexpr char kEncoderFileName[] = "av.exe";
// The picture the thumbnail command leaves in the work folder.
inline constexpr char kThumbnailFileName[] = "thumb1.jpg";

// The encoder in `workFolder`, named explicitly so no other "av" on the PATH runs.
QString EncoderProgram(const QString& workFolder);

// Writes the encoder image ":/exefile/av" to EncoderProgram(workFolder) when no file is
// there: another copy of the application may have emptied the shared work
// folder on its way out. A file already there is left alone, as it may be
// running. True when the work folder holds the encoder file afterwards; false
// without a work folder.
bool EnsureEncoder(const QString& workFolder);

// The frame rate with two decimals and "." as the decimal point whatever the
// user's locale ("29.97", "15.00"): a comma would reach the encoder as another number.
QString FormatFrameRate(long double frameRate);

// The title a video gets on the PSP: the one typed for the job, or, when none was, the
// source's file name without its extension, so that the PSP's list tells the videos apart.
QString VideoTitle(const QString& title, const QString& source);

// Arguments of the conversion command
//   av -i SRC -bitexact -vcodec xvid -g 300 -4mv -s WxH -r FPS -b KBPS -acodec aac
//      -aspect A -ac N -ab KBPS -ar HZ -title "T" -vol PCT -f psp -muxvb 768 -vstats OUT
// where T is VideoTitle(job.Title, SRC).
// Each value is exactly one argument, so paths and titles with blanks or
// quotes reach the encoder unchanged.
QStringList ConversionArguments(const TJobSettings& job, const QString& source,
                                const QString& output);

// Arguments of the thumbnail command, which writes "thumb1.jpg" in the work folder:
//   av -vframes 1 -i "SRC" -ss 3 -t 0.001 -y thumb%d.jpg
QStringList ThumbnailArguments(const QString& source);

// The command as one line of text for the status line and logs: arguments
// that are empty or hold blanks or quotes are put in double quotes, with
// inner quotes and backslashes escaped.
QString CommandLineText(const QString& program, const QStringList& arguments);

// Where the conversion of `sourcePath` is written: `outputFolder` (ending in
// "/") followed by the source's file name with its extension replaced by
// ".mp4"; a name without a full stop gets ".mp4" appended.
QString OutputFilePath(const QString& outputFolder, const QString& sourcePath);
