#include "MediaTools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Runs the built encoder on tiny clips of every shape a source comes in, each showing a
// white disc on grey, and looks at the pictures it makes: where the source's picture lies
// in the output frame, whether the bars around it are black, and whether the disc is
// still round on the display the output is made for.
namespace {

const QString avProgram = QStringLiteral(AV_PROGRAM);
constexpr int runTimeoutMs = 120'000;

// Video levels of the clips: the bars, the source's grey and its disc.
constexpr int barLevel = 16;
constexpr int greyLevel = 128;
constexpr int discLevel = 235;

// A source: its stored size and pixel aspect, the rotation its header asks for, and the
// width over height of the picture it shows.
struct SourceShape
{
    QString name;
    int width = 0;
    int height = 0;
    int sarNum = 1;
    int sarDen = 1;
    bool rotated = false;
    double displayAspect = 0;
};

} // namespace

Q_DECLARE_METATYPE(SourceShape)

namespace {

const SourceShape sourceShapes[] = {
    {"4-3", 320, 240, 1, 1, false, 4.0 / 3},
    {"16-9", 320, 180, 1, 1, false, 16.0 / 9},
    {"portrait-9-16", 180, 320, 1, 1, false, 9.0 / 16},
    // Stored lying down, shown standing up, as phones record.
    {"rotated-90", 320, 180, 1, 1, true, 9.0 / 16},
    {"anamorphic-720x480", 720, 480, 32, 27, false, 16.0 / 9},
    {"film-2.4", 480, 200, 1, 1, false, 2.4},
};

struct Run
{
    int status = -1;
    QByteArray errors;
};

Run runProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Run run;
    if (process.waitForFinished(runTimeoutMs) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.errors = process.readAllStandardError();
    return run;
}

// A picture's brightness, one byte a pixel.
struct LumaPlane
{
    int width = 0;
    int height = 0;
    QByteArray bytes;

    int at(int x, int y) const { return static_cast<unsigned char>(bytes[y * width + x]); }
};

// Pixel columns and rows, first to last, inclusive.
struct Region
{
    int left = -1;
    int top = -1;
    int right = -2;
    int bottom = -2;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The first and last columns and rows in which at least a quarter of the pixels is
// brighter than the level: the edges that scaling and compression soften count where they
// are half way.
Region brighterThan(const LumaPlane& plane, int level)
{
    Region region;
    auto countColumn = [&](int x) {
        int count = 0;
        for (int y = 0; y < plane.height; ++y)
            count += plane.at(x, y) > level;
        return count;
    };
    auto countRow = [&](int y) {
        int count = 0;
        for (int x = 0; x < plane.width; ++x)
            count += plane.at(x, y) > level;
        return count;
    };
    // The disc covers a part of the picture only: any pixel over its level counts.
    const bool anyPixel = level > greyLevel;
    for (int x = 0; x < plane.width; ++x) {
        const int count = countColumn(x);
        if (anyPixel ? count > 0 : count * 4 > plane.height) {
            if (region.left < 0)
                region.left = x;
            region.right = x;
        }
    }
    for (int y = 0; y < plane.height; ++y) {
        const int count = countRow(y);
        if (anyPixel ? count > 0 : count * 4 > plane.width) {
            if (region.top < 0)
                region.top = y;
            region.bottom = y;
        }
    }
    return region;
}

double ratioValue(const QString& text)
{
    const QStringList parts = text.split(QRegularExpression("[:/]"));
    if (parts.size() != 2 || parts[1].toDouble() == 0)
        return NAN;
    return parts[0].toDouble() / parts[1].toDouble();
}

QString describe(const Region& r)
{
    return QString("columns %1-%2, rows %3-%4").arg(r.left).arg(r.right).arg(r.top).arg(r.bottom);
}

} // namespace

class TestAvPictureShape : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    QString source(const QString& name) const { return m_root.filePath(name + ".mp4"); }

    // A clip of the shape with a disc that is round on its display, and a tone.
    void makeSource(const SourceShape& shape) const
    {
        const double sar = double(shape.sarNum) / shape.sarDen;
        // The disc's radius in stored rows: a third of the shorter side of the display.
        const double radius = std::min(shape.width * sar, double(shape.height)) / 3;
        const QString disc =
            QString("color=c=gray:s=%1x%2:r=10:d=0.3,format=yuv420p,"
                    "geq=lum='if(lt(hypot((X-W/2)*%3,Y-H/2),%4),%5,%6)':cb=128:cr=128,setsar=%7/%8")
                .arg(shape.width)
                .arg(shape.height)
                .arg(sar, 0, 'f', 6)
                .arg(radius, 0, 'f', 3)
                .arg(discLevel)
                .arg(greyLevel)
                .arg(shape.sarNum)
                .arg(shape.sarDen);
        const QString stored =
            shape.rotated ? m_root.filePath(shape.name + "-stored.mp4") : source(shape.name);
        MediaTools::Ffmpeg({"-f", "lavfi", "-i", disc, "-f", "lavfi", "-i",
                            "sine=sample_rate=44100:duration=0.3", "-c:v", "mpeg4", "-q:v", "2",
                            "-c:a", "aac", stored});
        if (shape.rotated) {
            // The rotation is a note in the header; the pictures stay as stored.
            MediaTools::Ffmpeg(
                {"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90", source(shape.name)});
        }
    }

    // The first picture of a film, brightness only, in the video levels the encoder stored:
    // the 4:2:0 picture as decoded, its brightness plane first.
    LumaPlane firstPicture(const QString& path, int width, int height) const
    {
        QProcess process;
        process.start("ffmpeg",
                      {"-hide_banner", "-loglevel", "error", "-nostdin", "-i", path, "-map",
                       "0:v:0", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"});
        process.waitForFinished(runTimeoutMs);
        return {width, height, process.readAllStandardOutput().left(qsizetype(width) * height)};
    }

    QString newFolder(const QString& name) const
    {
        const QString path = m_root.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        if (!MediaTools::Installed())
            QFAIL(MediaTools::kMissingMessage);
        QVERIFY(m_root.isValid());
        QVERIFY(QFileInfo(avProgram).isExecutable());
        for (const SourceShape& shape : sourceShapes) {
            makeSource(shape);
            if (QTest::currentTestFailed())
                return;
        }
        // A camera's film: MJPEG pictures, 4:2:2 in full range.
        MediaTools::Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=10:d=0.5", "-f", "lavfi",
                            "-i", "sine=duration=0.5", "-c:v", "mjpeg", "-pix_fmt", "yuvj422p",
                            "-c:a", "aac", source("mjpeg")});
    }

    void sourceFitsWholeInTheDisplay_data()
    {
        QTest::addColumn<SourceShape>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("aspect");
        for (const SourceShape& shape : sourceShapes) {
            for (const auto& [width, height] : {std::pair{176, 120}, {320, 240}, {480, 160}}) {
                for (const QString aspect : {"4:3", "16:9"}) {
                    QTest::addRow("%s in %dx%d at %s", qPrintable(shape.name), width, height,
                                  qPrintable(aspect))
                        << shape << width << height << aspect;
                }
            }
        }
    }

    void sourceFitsWholeInTheDisplay()
    {
        QFETCH(SourceShape, shape);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, aspect);

        const QString folder = newFolder("fit");
        const QString size = QString("%1x%2").arg(width).arg(height);
        const Run run = runProgram(avProgram,
                                   {"-i", source(shape.name), "-vcodec", "xvid", "-s", size, "-r",
                                    "10.00", "-b", "768", "-acodec", "aac", "-aspect", aspect,
                                    "-ar", "44100", "-f", "psp", "out.mp4"},
                                   folder);
        QVERIFY2(run.status == 0, run.errors.constData());
        const QString output = folder + "/out.mp4";

        const QJsonObject video = MediaTools::Probe(output)["streams"].toArray()[0].toObject();
        QCOMPARE(video["codec_type"].toString(), "video");
        QCOMPARE(video["width"].toInt(), width);
        QCOMPARE(video["height"].toInt(), height);
        QCOMPARE(video["display_aspect_ratio"].toString(), aspect);
        // FFmpeg has turned the pictures; a player must not turn them once more.
        QVERIFY(!video.contains("side_data_list"));
        QVERIFY(!video["tags"].toObject().contains("rotate"));

        // Where the source's picture is expected: as wide as the display where it is wider,
        // as high where it is narrower, centred.
        const double display = ratioValue(aspect);
        const double pictureWidth =
            shape.displayAspect >= display ? width : width * shape.displayAspect / display;
        const double pictureHeight =
            shape.displayAspect >= display ? height * display / shape.displayAspect : height;
        const double left = (width - pictureWidth) / 2;
        const double top = (height - pictureHeight) / 2;

        const LumaPlane picture = firstPicture(output, width, height);
        QCOMPARE(picture.bytes.size(), qsizetype(width) * height);
        const Region shown = brighterThan(picture, (barLevel + greyLevel) / 2);
        const QString found = describe(shown);
        // Within two pixels: a bar's width is even and centring keeps it on whole chroma
        // samples.
        QVERIFY2(std::abs(shown.left - left) <= 2, qPrintable(found));
        QVERIFY2(std::abs(shown.right + 1 - (left + pictureWidth)) <= 2, qPrintable(found));
        QVERIFY2(std::abs(shown.top - top) <= 2, qPrintable(found));
        QVERIFY2(std::abs(shown.bottom + 1 - (top + pictureHeight)) <= 2, qPrintable(found));

        // The bars are black in video levels, so that the PSP's zoom can cut them off.
        double barSum = 0;
        int barPixels = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inBar = x < shown.left - 1 || x > shown.right + 1 || y < shown.top - 1 ||
                                   y > shown.bottom + 1;
                if (inBar) {
                    barSum += picture.at(x, y);
                    ++barPixels;
                }
            }
        }
        if (barPixels > 0)
            QVERIFY2(std::abs(barSum / barPixels - barLevel) < 2,
                     qPrintable(QString::number(barSum / barPixels)));

        // The disc stays round on the display: its width in display units (pixels times the
        // output's pixel aspect) equals its height.
        const Region disc = brighterThan(picture, (greyLevel + discLevel) / 2);
        const double pixelAspect = ratioValue(video["sample_aspect_ratio"].toString());
        const double roundness = disc.width() * pixelAspect / disc.height();
        QVERIFY2(std::abs(roundness - 1) < 0.08,
                 qPrintable(QString("disc %1, width over height on the display %2")
                                .arg(describe(disc))
                                .arg(roundness)));
    }

    // Where the source already has the display's shape, the output is what plain scaling
    // to the frame size gave: the fit adds no bars and changes no picture.
    void sourceOfTheDisplaysShapeFillsTheFrameAsBefore_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("aspect");
        QTest::newRow("4:3 at 4:3, 4:2:0") << "4-3"
                                           << "4:3";
        QTest::newRow("anamorphic 16:9 at 16:9") << "anamorphic-720x480"
                                                 << "16:9";
        QTest::newRow("camera MJPEG, 4:2:2 in full range, at 4:3") << "mjpeg"
                                                                   << "4:3";
    }

    void sourceOfTheDisplaysShapeFillsTheFrameAsBefore()
    {
        QFETCH(QString, source);
        QFETCH(QString, aspect);
        const QString folder = newFolder("same-shape");
        const QString input = this->source(source);
        const Run run =
            runProgram(avProgram, {"-i",  input,   "-bitexact", "-vcodec", "xvid",    "-g",
                                   "300", "-4mv",  "-s",        "320x240", "-r",      "10.00",
                                   "-b",  "576",   "-acodec",   "aac",     "-aspect", aspect,
                                   "-ar", "44100", "-f",        "psp",     "av.mp4"},
                       folder);
        QVERIFY2(run.status == 0, run.errors.constData());
        // The same conversion as FFmpeg made it with the frame size alone.
        MediaTools::Ffmpeg(
            {"-i",       input,           "-map", "0:V:0",   "-vf",  "fps=10.00",
             "-flags:v", "+bitexact+mv4", "-c:v", "libxvid", "-g",   "300",
             "-s",       "320x240",       "-r",   "10.00",   "-b:v", "576k",
             "-aspect",  aspect,          "-an",  "-f",      "mp4",  folder + "/plain.mp4"});
        const auto pictureHashes = [&](const QString& file) {
            QProcess process;
            process.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-nostdin", "-i",
                                     folder + "/" + file, "-map", "0:v:0", "-c", "copy", "-f",
                                     "framemd5", "-"});
            process.waitForFinished(runTimeoutMs);
            QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
            lines.removeIf([](const QByteArray& line) { return line.startsWith('#'); });
            return lines;
        };
        const QList<QByteArray> made = pictureHashes("av.mp4");
        QVERIFY(made.size() > 2);
        QCOMPARE(made, pictureHashes("plain.mp4"));
    }

    // A thumbnail shows the frame as the source shows it: turned, in square pixels.
    void thumbnailShowsTheSourcesOwnShape_data()
    {
        QTest::addColumn<SourceShape>("shape");
        QTest::addColumn<QSize>("size");
        QTest::newRow("4:3") << sourceShapes[0] << QSize(320, 240);
        QTest::newRow("portrait") << sourceShapes[2] << QSize(180, 320);
        QTest::newRow("rotated 90 degrees") << sourceShapes[3] << QSize(180, 320);
        QTest::newRow("anamorphic") << sourceShapes[4] << QSize(853, 480);
    }

    void thumbnailShowsTheSourcesOwnShape()
    {
        QFETCH(SourceShape, shape);
        QFETCH(QSize, size);
        const QString folder = newFolder("thumbnail");
        // The application's thumbnail command; these clips end before 3 s, so av takes
        // their last picture.
        const Run run = runProgram(avProgram,
                                   {"-vframes", "1", "-i", source(shape.name), "-ss", "3", "-t",
                                    "0.001", "-y", "thumb%d.jpg"},
                                   folder);
        QVERIFY2(run.status == 0, run.errors.constData());
        const QImage thumbnail(folder + "/thumb1.jpg");
        QCOMPARE(thumbnail.size(), size);
        const QImage gray = thumbnail.convertToFormat(QImage::Format_Grayscale8);
        LumaPlane plane{gray.width(), gray.height(), {}};
        for (int y = 0; y < gray.height(); ++y)
            plane.bytes.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
        // Full-range grey levels: the disc is white, the grey about half.
        const Region disc = brighterThan(plane, 200);
        const double roundness = double(disc.width()) / disc.height();
        QVERIFY2(std::abs(roundness - 1) < 0.05,
                 qPrintable(describe(disc) + " " + QString::number(roundness)));
    }
};

QTEST_GUILESS_MAIN(TestAvPictureShape)
#include "tst_AvPictureShape.moc"
