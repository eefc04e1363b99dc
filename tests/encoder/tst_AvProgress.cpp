/*
 * Tests how av reports conversion progress, at three levels: ProgressReport turning FFmpeg's
 * key=value progress text into "time=… duration=…" lines, the legacy parser reading -progress, and
 * whole runs of the built av program. The whole runs use three clips that initTestCase makes once
 * with the real ffmpeg. The clips are kept in the temporary directory m_dir, which is also av's
 * working directory, so runAv can pass their names without a path. The unit check collects lines
 * through the file-scope vector written. The conversion rows control splitting through environment
 * variables set on an EnvironmentOverride.
 */
#include "EnvironmentOverride.h"
#include "LegacyCommandLine.h"
#include "ProgressReport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

// How av reports how far a conversion is: the lines it makes of FFmpeg's progress report,
// and the built program's standard output with -progress on clips made by the real FFmpeg.
class TestAvProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linesFromFfmpegBlocks();
    void optionIsAFlag();
    void reportsWhileConverting_data();
    void reportsWhileConverting();
    void withoutTheOptionStandardOutputStaysEmpty();

private:
    // Runs the built av in m_dir with standard input from the null device and waits up to two
    // minutes. status gets the exit code, or -1 on a timeout or crash. On a timeout nothing is
    // read, errors is left as it was, and the result is empty.
    QByteArray runAv(const QStringList& arguments, int& status, QByteArray* errors = nullptr)
    {
        QProcess av;
        av.setWorkingDirectory(m_dir.path());
        av.setStandardInputFile(QProcess::nullDevice());
        av.start(QStringLiteral(AV_PROGRAM), arguments);
        if (!av.waitForFinished(120000)) {
            status = -1;
            return {};
        }
        status = av.exitStatus() == QProcess::NormalExit ? av.exitCode() : -1;
        if (errors)
            *errors = av.readAllStandardError();
        return av.readAllStandardOutput();
    }
    // Runs ffmpeg with only errors shown and -y, so existing clips are overwritten. A timeout or a
    // nonzero exit fails the test and shows ffmpeg's standard error; QVERIFY leaves only this
    // helper, so the caller goes on.
    void ffmpeg(const QStringList& arguments)
    {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral("ffmpeg"),
                      QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }

    QTemporaryDir m_dir;
};

namespace {
// Shared by every test and never emptied on its own, so each check clears it before adding
// reports.
std::vector<std::string> written;
void keep(const std::string& line)
{
    written.push_back(line);
}
} // namespace

// Makes three six-second clips of a 320x240, 25 fps test picture with a 440 Hz tone: AVI with
// MPEG-4 and MP3, MP4 with H.264 and AAC, and an MPEG program stream. QFAIL here stops the whole
// test case.
void TestAvProgress::initTestCase()
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        QFAIL("ffmpeg must be on the PATH (Debian package ffmpeg)");
    const QStringList lavfi{"-f", "lavfi", "-i"};
    const QString picture = "testsrc2=size=320x240:rate=25:duration=6";
    const QString tone = "sine=frequency=440:sample_rate=44100:duration=6";
    ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
           QStringList{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame",
                       m_dir.filePath("clip.avi")});
    // Long enough for two parts with a keyframe a second.
    ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
           QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p",
                       "-c:a", "aac", m_dir.filePath("clip.mp4")});
    ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
           QStringList{"-c:v", "mpeg2video", "-q:v", "5", "-c:a", "mp2", "-f", "vob",
                       m_dir.filePath("clip.mpg")});
}

void TestAvProgress::linesFromFfmpegBlocks()
{
    written.clear();
    // Known duration of 60 s, printed with three decimals on every line.
    ProgressReport report(60.0);
    report.setWriter(keep);
    // Blocks split anywhere, as a pipe hands them over; "N/A" before the first picture.
    report.add("frame=0\nout_time_us=N/A\nprogr");
    report.add("ess=continue\nframe=25\nout_time_us=1500000\nout_time=00:00:01.500000\n");
    // One line comes out per progress= key, using the latest out_time_us. The first key, completed
    // across the split, gives 0.000 for N/A. Here 1500000 µs is reported only at this block's
    // progress=continue, as 1.500, and then 60000000 at progress=end, as 60.000.
    report.add("speed=3x\nprogress=continue\nout_time_us=60000000\nprogress=end\n");
    QCOMPARE(written, (std::vector<std::string>{"time=0.000 duration=60.000\n",
                                                "time=1.500 duration=60.000\n",
                                                "time=60.000 duration=60.000\n"}));

    written.clear();
    // With no duration the line has only the time field: 250000 µs gives 0.250.
    ProgressReport unknown(std::nullopt);
    unknown.setWriter(keep);
    unknown.add("out_time_us=250000\nprogress=continue\n");
    QCOMPARE(written, std::vector<std::string>{"time=0.250\n"});
    // FFmpeg writes its progress to file descriptor 3 every quarter second.
    QCOMPARE(ProgressReport::ffmpegArguments(),
             (std::vector<std::string>{"-progress", "pipe:3", "-stats_period", "0.25"}));
}

void TestAvProgress::optionIsAFlag()
{
    // -progress takes no value, so the -i after it still names the input and the last word stays
    // the output.
    const LegacyRequest request = parseLegacyCommandLine({"-progress", "-i", "a.avi", "b.mp4"});
    QVERIFY(request.reportProgress);
    QCOMPARE(request.input, "a.avi");
    QCOMPARE(request.output, "b.mp4");
    QVERIFY(!parseLegacyCommandLine({"-i", "a.avi", "b.mp4"}).reportProgress);
}

void TestAvProgress::reportsWhileConverting_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("durationKnown");
    QTest::addColumn<int>("parts");
    // The AVI header tells the length; an MPEG stream has no such header.
    QTest::newRow("avi") << "clip.avi" << true << 0;
    QTest::newRow("mpeg") << "clip.mpg" << false << 0;
    // Converted in parts that run at once, each reporting on its own.
    QTest::newRow("mp4 in 2 parts") << "clip.mp4" << true << 2;
}

void TestAvProgress::reportsWhileConverting()
{
    QFETCH(QString, source);
    QFETCH(bool, durationKnown);
    QFETCH(int, parts);
    // Split settings for this row, starting at 1 second; the rows with parts expect "converted in
    // 2 parts" on standard error.
    EnvironmentOverride split;
    split.set("AV_SPLIT_PARTS", QByteArray::number(parts));
    split.set("AV_SPLIT_FROM_SECONDS", QByteArray("1"));
    split.set("AV_SPLIT_TRACE", QByteArray("1"));
    int status = 0;
    QByteArray errors;
    const QByteArray output =
        runAv({"-i",  source,    "-vcodec",   "xvid",         "-s", "320x240", "-r", "15",  "-b",
               "300", "-acodec", "aac",       "-ac",          "2",  "-ab",     "64", "-ar", "44100",
               "-f",  "psp",     "-progress", source + ".mp4"},
              status, &errors);
    QVERIFY2(status == 0, errors.constData());
    if (parts > 0)
        QVERIFY2(errors.contains("converted in 2 parts"), errors.constData());
    // Each line is "time=T", or "time=T duration=D" when the duration is known; mid(5) and mid(9)
    // skip the field names. Times must never go down, even when two parts report at the same time.
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QVERIFY2(lines.size() >= 2, output.constData());
    double previous = -1;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        QVERIFY2(words.value(0).startsWith("time="), line.constData());
        const double time = words[0].mid(5).toDouble();
        QVERIFY2(time >= previous, line.constData());
        previous = time;
        if (durationKnown) {
            QCOMPARE(words.size(), 2);
            QVERIFY2(std::abs(words[1].mid(9).toDouble() - 6.0) < 0.1, line.constData());
        } else {
            QCOMPARE(words.size(), 1);
        }
    }
    // The last report is the end of the source.
    QVERIFY2(std::abs(previous - 6.0) < 0.2, lines.last().constData());

    // The output is written next to the source, for example clip.avi.mp4.
    QVERIFY(QFileInfo(m_dir.filePath(source + ".mp4")).size() > 0);
}

// The same conversion without -progress must still succeed and print nothing on standard output.
void TestAvProgress::withoutTheOptionStandardOutputStaysEmpty()
{
    int status = 0;
    const QByteArray output = runAv({"-i", "clip.avi", "-vcodec", "xvid", "-s", "320x240", "-r",
                                     "15", "-acodec", "aac", "-f", "psp", "plain.mp4"},
                                    status);
    QCOMPARE(status, 0);
    QCOMPARE(output, QByteArray());
}

QTEST_GUILESS_MAIN(TestAvProgress)
#include "tst_AvProgress.moc"
