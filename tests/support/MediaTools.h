#pragma once

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <cstdlib>

// The real FFmpeg programs for the suites that make clips and look into outputs.
namespace MediaTools {

// What a suite says when FFmpeg is missing: it fails, it never skips.
inline constexpr char kMissingMessage[] =
    "ffmpeg and ffprobe must be on the PATH (Debian package ffmpeg)";

inline bool Installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty();
}

// Runs ffmpeg quietly, replacing outputs; the test fails with FFmpeg's reason.
inline void Ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

// What a test clip shows and sounds like: a lavfi picture source and a tone.
struct ClipShape
{
    QString picture = QStringLiteral("testsrc2");
    QString size = QStringLiteral("320x240");
    int rate = 25;
    int sampleRate = 44100;
};

// Makes a clip of `seconds` at `path`: MPEG-4 picture and MP3 sound, as a camera's AVI has.
inline void MakeClip(const QString& path, int seconds, const ClipShape& shape = {})
{
    const QString duration = QString::number(seconds);
    Ffmpeg({"-f", "lavfi", "-i",
            QStringLiteral("%1=size=%2:rate=%3:duration=%4")
                .arg(shape.picture, shape.size)
                .arg(shape.rate)
                .arg(duration),
            "-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
                .arg(shape.sampleRate)
                .arg(duration),
            "-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", path});
}

// ffprobe's view of a file's format and streams; empty when it cannot read it.
inline QJsonObject Probe(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_format", "-show_streams", "-of", "json", path});
    if (!process.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Mean difference per colour channel, 0 to 255, of two pictures of one size.
inline double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace MediaTools
