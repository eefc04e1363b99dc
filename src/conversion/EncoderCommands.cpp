#include "EncoderCommands.h"

#include "FileSystem.h"
#include "JobSettings.h"

#include <QFileInfo>

#include <algorithm>

QString EncoderProgram(const QString& workFolder)
{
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
    return title.isEmpty() ? QFileInfo(source).completeBaseName() : title;
}

QStringList ConversionArguments(const TJobSettings& job, const QString& source,
                                const QString& output)
{
    // clang-format off
    return {QStringLiteral("-i"),      source,
            QStringLiteral("-bitexact"),
            QStringLiteral("-vcodec"), QStringLiteral("xvid"),
            QStringLiteral("-g"),      QStringLiteral("300"),
            QStringLiteral("-4mv"),
            QStringLiteral("-s"),      job.Resolution(),
            QStringLiteral("-r"),      FormatFrameRate(job.FrameRate),
            QStringLiteral("-b"),      QString::number(job.VideoBitRate),
            QStringLiteral("-acodec"), QStringLiteral("aac"),
            QStringLiteral("-aspect"), job.Aspect,
            QStringLiteral("-ac"),     QString::number(job.Channels),
            QStringLiteral("-ab"),     QString::number(job.AudioBitRate),
            QStringLiteral("-ar"),     QString::number(job.SampleRate),
            QStringLiteral("-title"),  VideoTitle(job.Title, source),
            QStringLiteral("-vol"),    QString::number(job.Volume),
            QStringLiteral("-f"),      QStringLiteral("psp"),
            QStringLiteral("-muxvb"),  QStringLiteral("768"),
            QStringLiteral("-vstats"),
            output};
    // clang-format on
}

QStringList ThumbnailArguments(const QString& source)
{
    // clang-format off
    return {QStringLiteral("-vframes"), QStringLiteral("1"),
            QStringLiteral("-i"),       source,
            QStringLiteral("-ss"),      QStringLiteral("3"),
            QStringLiteral("-t"),       QStringLiteral("0.001"),
            QStringLiteral("-y"),       QStringLiteral("thumb%d.jpg")};
    // clang-format on
}

static QString QuoteArgument(const QString& argument)
{
    const bool needsQuotes =
        argument.isEmpty() || argument.contains(QLatin1Char('"')) ||
        std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return c.isSpace(); });
    if (!needsQuotes)
        return argument;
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
    QString name = sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
    const int extension = name.lastIndexOf(QLatin1Char('.'));
    if (extension >= 0)
        name.truncate(extension);
    return outputFolder + name + QLatin1String(".mp4");
}
