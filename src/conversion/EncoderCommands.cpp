/*
 * Builds the encoder's command lines and the names around them: where the encoder sits in the work
 * folder and how it is put back there, the argument lists for a conversion and for a thumbnail,
 * one readable line of text for showing them, and each source's output path. The lists hold each
 * value as its own item, unquoted; CommandLineText quotes only its display copy.
 */
#include "EncoderCommands.h"

#include "FileSystem.h"
#include "JobSettings.h"

#include "AvOptions.h"

#include <QFileInfo>

#include <algorithm>

QString EncoderProgram(const QString& workFolder)
{
    // workFolder is joined without a separator, so it must already end in "/".
    return workFolder + QLatin1String(kEncoderFileName);
}

bool EnsureEncoder(const QString& workFolder)
{
    if (workFolder.isEmpty())
        return false;
    const QString program = EncoderProgram(workFolder);
    if (QFileInfo::exists(program))
        return true;
    return SaveResourceToFile(QStringLiteral("exefile"), QStringLiteral("av"), program);
}

QString FormatFrameRate(long double frameRate)
{
    // QString::number never uses the locale's decimal separator.
    return QString::number(static_cast<double>(frameRate), 'f', 2);
}

QString VideoTitle(const QString& title, const QString& source)
{
    // completeBaseName drops only the last suffix: "/v/holiday.part1.avi" gives "holiday.part1".
    return title.isEmpty() ? QFileInfo(source).completeBaseName() : title;
}

namespace {

// One word of av's command line.
QString Word(const char* word)
{
    return QString::fromLatin1(word);
}

} // namespace

// Each option and its value are separate items in a fixed order, and the list ends with the output
// path as the file to write.
QStringList ConversionArguments(const TJobSettings& job, const QString& source,
                                const QString& output)
{
    using namespace AvOptions;
    // clang-format off
    return {Word(kInput),             source,
            Word(kBitExact),
            Word(kVideoCodec),        Word(kXvid),
            Word(kKeyframeInterval),  QStringLiteral("300"),
            Word(kFourMotionVectors),
            Word(kFrameSize),         job.Resolution(),
            Word(kFrameRate),         FormatFrameRate(job.FrameRate),
            Word(kVideoKbps),         QString::number(job.VideoBitRate),
            Word(kAudioCodec),        QStringLiteral("aac"),
            Word(kAspect),            job.Aspect,
            Word(kChannels),          QString::number(job.Channels),
            Word(kAudioKbps),         QString::number(job.AudioBitRate),
            Word(kSampleRate),        QString::number(job.SampleRate),
            Word(kTitle),             VideoTitle(job.Title, source),
            Word(kVolumePercent),     QString::number(job.Volume),
            Word(kFormat),            Word(kPspFormat),
            Word(kMuxVideoKbps),      QStringLiteral("768"),
            Word(kVideoStats),
            output};
    // clang-format on
}

// The picture's name is relative, so it lands in the directory the encoder runs in; with one
// frame, %d becomes 1.
QStringList ThumbnailArguments(const QString& source)
{
    using namespace AvOptions;
    // clang-format off
    return {Word(kVideoFrames), QStringLiteral("1"),
            Word(kInput),       source,
            Word(kStart),       QStringLiteral("3"),
            Word(kDuration),    QStringLiteral("0.001"),
            Word(kOverwrite),   QStringLiteral("thumb%d.jpg")};
    // clang-format on
}

static QString QuoteArgument(const QString& argument)
{
    // Quoting is needed for an empty argument, a double quote or any whitespace; an argument with
    // backslashes but no blanks stays as it is.
    const bool needsQuotes =
        argument.isEmpty() || argument.contains(QLatin1Char('"')) ||
        std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return c.isSpace(); });
    if (!needsQuotes)
        return argument;
    // Backslashes are doubled before quotes are escaped, so the backslash put before each quote is
    // not doubled again: say "hi" becomes "say \"hi\"".
    QString escaped = argument;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString CommandLineText(const QString& program, const QStringList& arguments)
{
    QStringList words{QuoteArgument(program)};
    for (const QString& argument : arguments)
        words << QuoteArgument(argument);
    return words.join(QLatin1Char(' '));
}

QString OutputFilePath(const QString& outputFolder, const QString& sourcePath)
{
    // Takes the text after the last "/" (all of it when there is none) and cuts at its last full
    // stop: "/in/archive.tar.gz" with "/out/" gives "/out/archive.tar.mp4".
    QString name = sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
    const int extension = name.lastIndexOf(QLatin1Char('.'));
    if (extension >= 0)
        name.truncate(extension);
    return outputFolder + name + QLatin1String(".mp4");
}
