/*
 * Each test converts a clip that initTestCase generated, using run(), which starts the encoder
 * through AvRuns::Run with an environment that either forces a split into a set number of parts or
 * forbids it. The test then reads both outputs back with ffprobe, ffmpeg filters and
 * gst-launch-1.0, each started as a child process. The reading helpers turn each tool's text
 * output into lists or numbers, and the tests compare these between the split result and the
 * one-run result. QTest runs initTestCase before any test, and every test relies on the sources
 * folder and the clips it writes. The only mutable state that tests share is m_heldToOneCore,
 * which one test sets and clears around a single conversion.
 */
#include "AvRuns.h"
#include "MediaTools.h"
#include "Processes.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sched.h>
#include <sys/types.h>

// Runs the built encoder on clips long enough to be split into parts converted at once,
// with the split lowered to any length, and holds each result against the one-run
// conversion of the same source: same pictures and length, sound in step, the PSP's
// boxes, a keyframe as often as asked, the same quality, and a second parser
// (GStreamer) that plays it to the end.
using AvRuns::Finished;

namespace {

// Path of the encoder under test, taken from the AV_PROGRAM macro; initTestCase fails the run when
// it is not executable.
const QString avProgram = QStringLiteral(AV_PROGRAM);

struct Request
{
    QString rate = "15.00";
    // Passed as -g; the keyframe check requires fewer than this many pictures between keyframes in
    // the split output.
    int keyframeInterval = 300;
};

// The application's conversion command line.
QStringList conversionArguments(const QString& source, const Request& request,
                                const QString& output)
{
    // Both runs of a comparison use this same list, including -bitexact, so any difference in the
    // bytes or streams comes from splitting alone.
    return {"-i",
            source,
            "-bitexact",
            "-vcodec",
            "xvid",
            "-g",
            QString::number(request.keyframeInterval),
            "-4mv",
            "-s",
            "320x240",
            "-r",
            request.rate,
            "-b",
            "576",
            "-acodec",
            "aac",
            "-aspect",
            "4:3",
            "-ac",
            "2",
            "-ab",
            "128",
            "-ar",
            "44100",
            "-title",
            "Parts",
            "-vol",
            "100",
            "-f",
            "psp",
            "-muxvb",
            "768",
            "-vstats",
            output};
}

// The PSP profile box: right after the file type box, its size first.
QByteArray profileBox(const QByteArray& file)
{
    // Only the first occurrence of the name is looked at. When it is not exactly at byte 36, the
    // function returns an empty array, and the test's isEmpty check on the one-run file turns that
    // into a failure.
    const qsizetype at = file.indexOf("PROF");
    if (at != 28 + 8)
        return {};
    // The big-endian 32-bit value at byte 28 gives the length. mid() stops at the end of the data
    // when that length runs past it.
    const quint32 size = qFromBigEndian<quint32>(file.constData() + 28);
    return file.mid(28, size);
}

// The title box of the movie.
QByteArray titleBox(const QByteArray& file)
{
    // indexOf returns -1 when the name is absent, so this single test rejects both a missing name
    // and one too close to the start to have a size field before it.
    const qsizetype at = file.indexOf("MTDT");
    if (at < 4)
        return {};
    // The box is returned from its 4-byte size field onward, for as many bytes as that field
    // states, so the size is part of what the test compares.
    return file.mid(at - 4, qFromBigEndian<quint32>(file.constData() + at - 4));
}

// A picture that flashes white and a click on the sound at the same moments.
QString flashes(const QList<double>& moments, int rate, int seconds)
{
    // Builds an OR of between() terms, each 0.2 s long. For example, moments {2.0, 5.5} give
    // "between(t,2,2.2)+between(t,5.5,5.7)", because arg(double) prints 2.0 as 2.
    QString enable;
    for (const double moment : moments)
        enable += QString("%1between(t,%2,%3)")
                      .arg(enable.isEmpty() ? "" : "+")
                      .arg(moment)
                      .arg(moment + 0.2);
    // A black 320x240 picture with a white fill box enabled only while the expression is non-zero.
    return QString("color=black:size=320x240:rate=%1:duration=%2,drawbox=color=white:t=fill:"
                   "enable='%3'")
        .arg(rate)
        .arg(seconds)
        .arg(enable);
}

// Builds the sound that matches flashes(): the same moments, but each click lasts 0.05 s of a 1
// kHz sine at 0.8 amplitude, with silence elsewhere, sampled at 48 kHz.
QString clicks(const QList<double>& moments, int seconds)
{
    // The between() terms add to 1 inside a click and 0 outside, so they act as a gate on the
    // sine.
    QString sum;
    for (const double moment : moments)
        sum += QString("%1between(t,%2,%3)")
                   .arg(sum.isEmpty() ? "" : "+")
                   .arg(moment)
                   .arg(moment + 0.05);
    return QString("aevalsrc='(%1)*0.8*sin(2*PI*1000*t)':s=48000:d=%2").arg(sum).arg(seconds);
}

// The flash and click times in flash.mp4. The last value also bounds soundOnsets, and the step
// test expects exactly this many brightenings and onsets.
const QList<double> flashMoments{2.0, 5.5, 9.0, 10.4};

} // namespace

// Lets Request be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Request)

class TestAvInParts : public QObject
{
    Q_OBJECT

private:
    // Everything the tests write lives under this folder and is removed with it.
    QTemporaryDir m_root;
    // Set only by oneCoreConvertsInOneRun, and only for the duration of one conversion; run()
    // reads it.
    bool m_heldToOneCore = false;

    // initTestCase creates the sources subfolder before writing any clip into it.
    QString source(const QString& name) const { return m_root.filePath("sources/" + name); }

    // Each conversion gets its own folder, so the leftover-file checks see only that run's files.
    QString newFolder(const QString& name) const { return AvRuns::NewFolder(m_root, name); }

    static QStringList allEntries(const QString& folder)
    {
        // Hidden entries are included so that hidden work folders left behind by av show up in the
        // leftover checks.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // The part files in av's hidden folders beside the output.
    static qsizetype partsWritten(const QString& folder)
    {
        // Counts files named part*.mp4 in every hidden .av-* folder. The stop test waits for this
        // count to reach the number of parts before it sends the signal.
        qsizetype parts = 0;
        for (const QString& hidden :
             QDir(folder).entryList({".av-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            parts += QDir(folder + "/" + hidden).entryList({"part*.mp4"}, QDir::Files).size();
        return parts;
    }

    static QProcessEnvironment environment(const QMap<QString, QString>& settings)
    {
        // Starts from the test's own environment and removes the two split variables, so that
        // settings inherited from the shell cannot decide whether av splits.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("AV_SPLIT_PARTS");
        environment.remove("AV_SPLIT_FROM_SECONDS");
        for (auto it = settings.begin(); it != settings.end(); ++it)
            environment.insert(it.key(), it.value());
        return environment;
    }

    // av in parts, the split lowered to any length; av says whether it split the source.
    static QProcessEnvironment inParts(int parts)
    {
        // AV_SPLIT_FROM_SECONDS 0 lets even these short clips be split. AV_SPLIT_TRACE makes av
        // print the line that splitLine() rebuilds.
        return environment({{"AV_SPLIT_FROM_SECONDS", "0"},
                            {"AV_SPLIT_PARTS", QString::number(parts)},
                            {"AV_SPLIT_TRACE", "1"}});
    }

    // The whole standard error output that a successful split is expected to produce, including
    // the newline.
    static QByteArray splitLine(int parts)
    {
        return "av: split: converted in " + QByteArray::number(parts) + " parts\n";
    }

    // av in one run, as it converts short sources.
    static QProcessEnvironment inOneRun() { return environment({{"AV_SPLIT_PARTS", "0"}}); }

    Finished run(const QString& program, const QStringList& arguments, const QString& folder,
                 const QProcessEnvironment& environment) const
    {
        // Without the flag, the child gets no extra setup.
        if (!m_heldToOneCore)
            return AvRuns::Run(program, arguments, folder, environment);
        // Passes AvRuns::Run a function that restricts the calling process's CPU affinity to the
        // single core it is running on. When sched_getcpu fails, core 0 is used instead.
        return AvRuns::Run(program, arguments, folder, environment, [] {
            cpu_set_t cores;
            CPU_ZERO(&cores);
            CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &cores);
            sched_setaffinity(0, sizeof cores, &cores);
        });
    }

    // Converts into a fresh folder of that name; the test fails when av does.
    QString convert(const QString& sourceName, const Request& request, const QString& folderName,
                    const QProcessEnvironment& environment, Finished* finished = nullptr) const
    {
        // The output goes inside the fresh folder under a fixed name, so the leftover check can
        // match exactly out.mp4.
        const QString folder = newFolder(folderName);
        const QString output = folder + "/out.mp4";
        const Finished done =
            run(avProgram, conversionArguments(source(sourceName), request, output), folder,
                environment);
        // Callers that pass finished check the status themselves, for example to test a failure
        // path or read the trace line.
        if (finished)
            *finished = done;
        else
            [&] { QVERIFY2(done.status == 0, done.errors.constData()); }();
        return output;
    }

    // Each picture's keyframe flag, in order, from the packets.
    static QList<bool> keyframeFlags(const QString& path)
    {
        // ffprobe prints one packet per line as its flags string, such as "K__" for a keyframe. A
        // leading K marks a keyframe, and order follows the packets in the file.
        QProcess process;
        process.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                  "packet=flags", "-of", "csv=p=0", path});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        QList<bool> flags;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                flags.append(line.startsWith('K'));
        }
        return flags;
    }

    // -count_frames decodes the whole video stream, so this counts pictures that actually decode,
    // not what the header claims. toInt gives 0 when ffprobe prints nothing.
    static int decodedPictures(const QString& path)
    {
        QProcess process;
        process.start("ffprobe",
                      {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                       "stream=nb_read_frames", "-of", "csv=p=0", path});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        return process.readAllStandardOutput().trimmed().toInt();
    }

    // The SSIM of the output against the source scaled the same way.
    double ssim(const QString& output, const QString& sourcePath, const QString& rate) const
    {
        // The source is brought to the output's rate and size before comparison, so SSIM compares
        // matching pictures.
        QProcess process;
        process.start("ffmpeg",
                      {"-hide_banner", "-nostdin", "-i", output, "-i", sourcePath, "-lavfi",
                       "[1:v]fps=" + rate + ",scale=320x240[reference];[0:v][reference]ssim", "-f",
                       "null", "-"});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        const auto match = QRegularExpression(R"(All:([0-9.]+))")
                               .match(QString::fromUtf8(process.readAllStandardError()));
        // When ffmpeg prints no "All:" figure the result is NaN. Any >= comparison with NaN is
        // false, so the quality check then fails instead of passing.
        return match.hasMatch() ? match.captured(1).toDouble() : NAN;
    }

    // When the picture turns bright, each time, by the pictures' own time stamps.
    static QList<double> brightenings(const QString& path)
    {
        // The metadata filter prints each picture's pts_time followed by its average brightness
        // (YAVG) to standard output.
        QProcess process;
        process.start("ffmpeg",
                      {"-hide_banner", "-nostdin", "-loglevel", "error", "-i", path, "-map",
                       "0:v:0", "-vf",
                       "signalstats,metadata=mode=print:key=lavfi.signalstats.YAVG:file=-", "-f",
                       "null", "-"});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        const QString listing = QString::fromUtf8(process.readAllStandardOutput());
        // Pairs each picture's time with its average brightness.
        const QRegularExpression frame(R"(pts_time:([0-9.]+)\s+lavfi.signalstats.YAVG=([0-9.]+))");
        QList<double> moments;
        bool bright = false;
        for (auto match = frame.globalMatch(listing); match.hasNext();) {
            const auto found = match.next();
            // 128 lies between the black picture and the white flash. Only a rise from dark to
            // bright is recorded, so a flash lasting several pictures counts once: for YAVG 16,
            // 16, 200, 200, 16 the time of the first 200 is taken.
            const bool now = found.captured(2).toDouble() > 128;
            if (now && !bright)
                moments.append(found.captured(1).toDouble());
            bright = now;
        }
        return moments;
    }

    // When the sound rises above the silence, each time.
    static QList<double> soundOnsets(const QString& path)
    {
        QProcess process;
        // Silence here is anything under -20 dB that lasts at least 0.02 s. Each silence_end, read
        // from standard error, is the moment a click starts.
        process.start("ffmpeg",
                      {"-hide_banner", "-nostdin", "-nostats", "-i", path, "-map", "0:a:0", "-af",
                       "silencedetect=n=-20dB:d=0.02", "-f", "null", "-"});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        QList<double> moments;
        const QRegularExpression end(R"(silence_end: ([0-9.]+))");
        for (auto match = end.globalMatch(QString::fromUtf8(process.readAllStandardError()));
             match.hasNext();)
            moments.append(match.next().captured(1).toDouble());
        // The filter also ends the silence that lasts to the end of the file.
        if (!moments.isEmpty() && moments.last() > flashMoments.last() + 1)
            moments.removeLast();
        return moments;
    }

    // What GStreamer makes of the file: the pictures and the sound it decoded to the end,
    // written out raw and measured by their size.
    struct Played
    {
        // True only when gst-launch exits normally with code 0 and reports end of stream.
        bool toTheEnd = false;
        // Raw I420 frames at 320x240 take 115200 bytes each, so the file size divided by that
        // gives the picture count.
        qint64 pictures = 0;
        // Raw stereo 16-bit samples take 4 bytes per sample at 44100 per second. For example,
        // 1411200 bytes is 8 s.
        double soundSeconds = 0;
        QByteArray messages;
    };

    Played playWithGStreamer(const QString& path) const
    {
        const QString folder = newFolder("played");
        QProcess process;
        // decodebin is named d, and each "d." starts a branch from one of its decoded pads. The
        // queues let the picture and sound branches run independently, each written raw to its own
        // file.
        process.start("gst-launch-1.0", {"filesrc",
                                         "location=" + path,
                                         "!",
                                         "decodebin",
                                         "name=d",
                                         "d.",
                                         "!",
                                         "queue",
                                         "!",
                                         "videoconvert",
                                         "!",
                                         "video/x-raw,format=I420",
                                         "!",
                                         "filesink",
                                         "location=" + folder + "/pictures",
                                         "d.",
                                         "!",
                                         "queue",
                                         "!",
                                         "audioconvert",
                                         "!",
                                         "audio/x-raw,format=S16LE,channels=2,rate=44100",
                                         "!",
                                         "filesink",
                                         "location=" + folder + "/sound"});
        Played played;
        // On timeout, the defaults (not to the end, zero pictures and sound) are returned, and the
        // caller's toTheEnd check reports the failure.
        if (!process.waitForFinished(AvRuns::kRunTimeoutMs))
            return played;
        played.messages = process.readAllStandardOutput() + process.readAllStandardError();
        played.toTheEnd = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                          played.messages.contains("Got EOS");
        // The conversions write 320x240, which matches the frame size assumed here.
        played.pictures = QFileInfo(folder + "/pictures").size() / (320 * 240 * 3 / 2);
        played.soundSeconds = QFileInfo(folder + "/sound").size() / 4 / 44100.0;
        return played;
    }

    static QMap<QString, QJsonObject> streams(const QString& path)
    {
        // Keyed by codec_type, so a later stream of the same type replaces an earlier one.
        QMap<QString, QJsonObject> byType;
        for (const auto& stream : MediaTools::Probe(path)["streams"].toArray())
            byType[stream.toObject()["codec_type"].toString()] = stream.toObject();
        return byType;
    }

private slots:
    void initTestCase()
    {
        // Every path below depends on the temporary folder existing.
        QVERIFY(m_root.isValid());
        if (!MediaTools::Installed())
            QFAIL(MediaTools::kMissingMessage);
        if (QStandardPaths::findExecutable("gst-launch-1.0").isEmpty())
            QFAIL(
                "gst-launch-1.0 must be on the PATH (scripts/install-deps.sh installs GStreamer)");
        QVERIFY(QFileInfo(avProgram).isExecutable());
        // All generated clips go into this subfolder, which source() names.
        QDir().mkpath(m_root.filePath("sources"));

        const QStringList lavfi{"-f", "lavfi", "-i"};
        const auto tone = [](int seconds) {
            return QString("sine=frequency=440:beep_factor=4:sample_rate=48000:duration=%1")
                .arg(seconds);
        };
        // Moving, textured pictures; H.264 with B-frames, as cameras and phones write it.
        MediaTools::Ffmpeg(
            lavfi + QStringList{"testsrc2=size=640x480:rate=25:duration=12,noise=alls=10:allf=u"} +
            lavfi + QStringList{tone(12)} +
            QStringList{"-c:v", "libx264", "-preset", "veryfast", "-g", "25", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", source("sd.mp4")});
        // A second picture size and rate, with a keyframe every 30 pictures, 8 s long.
        MediaTools::Ffmpeg(
            lavfi + QStringList{"testsrc2=size=1280x720:rate=30:duration=8,noise=alls=10:allf=u"} +
            lavfi + QStringList{tone(8)} +
            QStringList{"-c:v", "libx264", "-preset", "veryfast", "-g", "30", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", source("hd.mp4")});
        // Every picture a keyframe, at the NTSC rate, with sound as plain samples.
        MediaTools::Ffmpeg(
            lavfi + QStringList{"testsrc2=size=352x288:rate=30000/1001:duration=8"} + lavfi +
            QStringList{tone(8)} +
            QStringList{"-c:v", "mjpeg", "-q:v", "5", "-c:a", "pcm_s16le", source("allkey.mov")});
        // Clicks and flashes share flashMoments, so in a correct output each flash and its click
        // fall at the same time.
        MediaTools::Ffmpeg(lavfi + QStringList{flashes(flashMoments, 30, 12)} + lavfi +
                           QStringList{clicks(flashMoments, 12), "-c:v", "libx264", "-preset",
                                       "veryfast", "-g", "30", "-c:a", "aac", source("flash.mp4")});
        // Ten minutes of small pictures and plain sound, quick to make and long to convert.
        MediaTools::Ffmpeg(lavfi + QStringList{"testsrc2=size=64x48:rate=5:duration=600"} + lavfi +
                           QStringList{"anullsrc=sample_rate=8000:channel_layout=mono", "-t", "600",
                                       "-c:v", "mpeg4", "-g", "10", "-c:a", "aac", "-movflags",
                                       "+faststart", source("long.mp4")});
        // An interrupted copy: the index, first in the file, promises more than is there.
        MediaTools::Ffmpeg(
            lavfi + QStringList{"testsrc2=size=320x240:rate=25:duration=12"} + lavfi +
            QStringList{tone(12), "-c:v", "libx264", "-preset", "veryfast", "-g", "25", "-c:a",
                        "aac", "-movflags", "+faststart", source("whole.mp4")});
        // whole.mp4 has its index moved to the front, so cutting off the last third leaves an
        // index that lists samples no longer present.
        const QByteArray whole = TestFiles::readAll(source("whole.mp4"));
        TestFiles::writeFile(source("cut.mp4"), whole.left(whole.size() * 2 / 3));
    }

    // Rows cover two frame sizes, a rate change to 29.97, a short keyframe interval, and an
    // all-keyframe source, each split into two or three parts.
    void convertsAsOneRunWould_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<Request>("request");
        QTest::addColumn<int>("parts");
        QTest::newRow("640x480 25 fps, 2 parts") << "sd.mp4" << Request{"15.00", 300} << 2;
        QTest::newRow("640x480 25 fps to 29.97, keyframe every 40, 3 parts")
            << "sd.mp4" << Request{"29.97", 40} << 3;
        QTest::newRow("1280x720 30 fps, 2 parts") << "hd.mp4" << Request{"15.00", 300} << 2;
        QTest::newRow("every picture a keyframe, 29.97 fps, 2 parts")
            << "allkey.mov" << Request{"15.00", 300} << 2;
    }

    // Converts the same source twice, once forbidden to split and once forced to, then requires
    // matching structure, keyframes, quality, and playback.
    void convertsAsOneRunWould()
    {
        QFETCH(QString, sourceName);
        QFETCH(Request, request);
        QFETCH(int, parts);

        const QString one = convert(sourceName, request, "one", inOneRun());
        Finished finished;
        const QString split = convert(sourceName, request, "parts", inParts(parts), &finished);
        QVERIFY2(finished.status == 0, finished.errors.constData());
        // Split, nothing else said, nothing left but the output and the statistics file.
        QCOMPARE(finished.errors, splitLine(parts));
        const QStringList left = allEntries(QFileInfo(split).path());
        // The filtered list equals the full list only when no other entry, such as a hidden part
        // folder, remains.
        QCOMPARE(left.filter(QRegularExpression("^out\\.mp4$|^vstats_\\d+\\.log$")), left);

        // Same pictures, the one run's keyframes kept, at most one more at each join (none
        // where a join falls on the keyframe interval).
        const QList<bool> oneKeys = keyframeFlags(one);
        // Keyframe flags come from packets, so equal sizes mean equal packet counts.
        const QList<bool> splitKeys = keyframeFlags(split);
        QCOMPARE(splitKeys.size(), oneKeys.size());
        QCOMPARE(decodedPictures(split), oneKeys.size());
        int extra = 0;
        int sinceKeyframe = 0;
        for (qsizetype i = 0; i < splitKeys.size(); ++i) {
            // Every keyframe of the one-run file must also be a keyframe at the same position in
            // the split file.
            QVERIFY2(splitKeys[i] || !oneKeys[i], qPrintable(QString("picture %1").arg(i)));
            extra += splitKeys[i] && !oneKeys[i];
            sinceKeyframe = splitKeys[i] ? 0 : sinceKeyframe + 1;
            // The gap between keyframes must stay below the requested interval. With -g 40,
            // pictures 1 to 39 after a keyframe pass, and a 40th non-keyframe fails.
            QVERIFY2(sinceKeyframe < request.keyframeInterval, qPrintable(QString::number(i)));
        }
        // At most one extra keyframe per join, and there are parts - 1 joins.
        QVERIFY2(extra <= parts - 1, qPrintable(QString::number(extra)));

        // Same structure, lengths and boxes.
        const auto oneStreams = streams(one);
        const auto splitStreams = streams(split);
        QCOMPARE(splitStreams.keys(), QStringList({"audio", "video"}));
        // Keys a stream lacks (width on audio, sample_rate on video) are undefined on both sides
        // and compare equal.
        for (const QString type : {"audio", "video"}) {
            for (const char* key : {"codec_name", "profile", "width", "height", "sample_rate",
                                    "channels", "display_aspect_ratio", "r_frame_rate", "time_base",
                                    "start_time", "duration", "nb_frames"}) {
                QVERIFY2(splitStreams[type][key] == oneStreams[type][key],
                         qPrintable(type + " " + key + ": " +
                                    splitStreams[type][key].toVariant().toString() + " against " +
                                    oneStreams[type][key].toVariant().toString()));
            }
        }
        // Container tags, such as the title, must match exactly.
        QCOMPARE(MediaTools::Probe(split)["format"].toObject()["tags"].toObject(),
                 MediaTools::Probe(one)["format"].toObject()["tags"].toObject());
        const QByteArray oneBytes = TestFiles::readAll(one);
        const QByteArray splitBytes = TestFiles::readAll(split);
        QVERIFY(!profileBox(oneBytes).isEmpty());
        QCOMPARE(profileBox(splitBytes).toHex(), profileBox(oneBytes).toHex());
        QVERIFY(!titleBox(oneBytes).isEmpty());
        QCOMPARE(titleBox(splitBytes).toHex(), titleBox(oneBytes).toHex());

        // As good a picture.
        const double oneSsim = ssim(one, source(sourceName), request.rate);
        const double splitSsim = ssim(split, source(sourceName), request.rate);
        // A loss of at most 0.002 in SSIM is allowed.
        QVERIFY2(splitSsim >= oneSsim - 0.002,
                 qPrintable(QString("SSIM %1 against %2").arg(splitSsim).arg(oneSsim)));

        // A second parser plays it to the end, as it plays the one run's.
        const Played played = playWithGStreamer(split);
        QVERIFY2(played.toTheEnd, played.messages.constData());
        const Played playedOne = playWithGStreamer(one);
        QVERIFY2(playedOne.toTheEnd, playedOne.messages.constData());
        // The split file must decode to as many pictures as the one-run file has packets.
        QCOMPARE(played.pictures, qint64(oneKeys.size()));
        // Sound must match within 1 ms, and the shortest source is 8 s long, hence the lower bound
        // below.
        QVERIFY2(std::abs(played.soundSeconds - playedOne.soundSeconds) < 0.001,
                 qPrintable(QString("%1 %2").arg(played.soundSeconds).arg(playedOne.soundSeconds)));
        QVERIFY(played.soundSeconds > 7);
    }

    // Every combination of two output rates and two or three parts, four rows in total.
    void pictureKeepsInStepWithSound_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("parts");
        for (const char* rate : {"15.00", "29.97"}) {
            for (const int parts : {2, 3})
                QTest::addRow("%s fps, %d parts", rate, parts) << QString(rate) << parts;
        }
    }

    void pictureKeepsInStepWithSound()
    {
        QFETCH(QString, rate);
        QFETCH(int, parts);
        Finished finished;
        // The keyframe interval is kept at 300, so only the joins add keyframes within the 12 s
        // clip.
        const QString output =
            convert("flash.mp4", Request{rate, 300}, "step", inParts(parts), &finished);
        QCOMPARE(finished.errors, splitLine(parts));

        const QList<double> pictures = brightenings(output);
        const QList<double> sounds = soundOnsets(output);
        // Each of the four flashes and clicks must be found. A join that drops or repeats one
        // changes the count.
        QCOMPARE(pictures.size(), flashMoments.size());
        QCOMPARE(sounds.size(), flashMoments.size());
        // One picture lasts 1/rate: about 0.0667 s at 15 fps and 0.0334 s at 29.97, so the allowed
        // offset is about 0.033 s or 0.017 s.
        const double frame = 1 / rate.toDouble();
        for (qsizetype i = 0; i < flashMoments.size(); ++i) {
            // The click must stay within 10 ms of where the source put it.
            QVERIFY2(std::abs(sounds[i] - flashMoments[i]) < 0.01,
                     qPrintable(QString::number(sounds[i])));
            // A picture can only change on a frame boundary, so up to half a frame between flash
            // and click counts as in step.
            QVERIFY2(
                std::abs(pictures[i] - sounds[i]) <= frame / 2,
                qPrintable(QString("picture %1 s, sound %2 s").arg(pictures[i]).arg(sounds[i])));
        }
    }

    void shortSourceConvertsInOneRun()
    {
        // Under twenty seconds: the split is not worth its cost.
        const QString one = convert("sd.mp4", Request(), "one", inOneRun());
        // An empty map removes both split variables, leaving the choice to av. Its bit-exact
        // output must then equal the forced one-run output byte for byte.
        const QString chosen = convert("sd.mp4", Request(), "chosen", environment({}));
        QCOMPARE(TestFiles::readAll(chosen), TestFiles::readAll(one));
    }

    void oneCoreConvertsInOneRun()
    {
        // Parts held to one core would only take turns on it.
        m_heldToOneCore = true;
        Finished finished;
        // Splitting is allowed from zero seconds but no part count is given, so av decides itself,
        // here under a single core.
        const QString held = convert(
            "sd.mp4", Request(), "one core",
            environment({{"AV_SPLIT_FROM_SECONDS", "0"}, {"AV_SPLIT_TRACE", "1"}}), &finished);
        // The flag is cleared before any check, because a failing QVERIFY2 returns at once and
        // would otherwise leave later conversions pinned.
        m_heldToOneCore = false;
        QVERIFY2(finished.status == 0, finished.errors.constData());
        QVERIFY2(finished.errors.contains("av: split: not a case for parts"),
                 finished.errors.constData());
        // Declining to split must give the same bytes as a run that was never offered the split.
        QCOMPARE(TestFiles::readAll(held),
                 TestFiles::readAll(convert("sd.mp4", Request(), "one run", inOneRun())));
    }

    // Each failOn text selects which ffmpeg runs the script fails. The damaged source needs none,
    // because the cut file fails the split on its own.
    void failureGivesTheOneRunResult_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("failOn");
        QTest::newRow("a part fails") << "sd.mp4"
                                      << "trim=start_pts";
        QTest::newRow("the sound fails") << "sd.mp4"
                                         << "/sound.mp4";
        QTest::newRow("the join fails") << "sd.mp4"
                                        << "concat";
        QTest::newRow("damaged source") << "cut.mp4" << QString();
    }

    // Whatever stage of the split fails, av must fall back and produce exactly the one-run output
    // with exit status 0.
    void failureGivesTheOneRunResult()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, failOn);

        // A stand-in ffmpeg that fails the runs whose arguments hold the text given, and
        // otherwise runs the real one.
        const QString standIn = newFolder("stand-in");
        // The script fails any ffmpeg call whose joined arguments contain FAIL_ON and hands every
        // other call to the real ffmpeg. The -n test is needed because the pattern built from an
        // empty FAIL_ON matches every call.
        TestFiles::writeFile(
            standIn + "/ffmpeg",
            QString("#!/bin/sh\ncase \"$*\" in *\"$FAIL_ON\"*) [ -n \"$FAIL_ON\" ] && "
                    "{ echo 'stand-in failure' >&2; exit 1; } ;; esac\nexec '%1' \"$@\"\n")
                .arg(QStandardPaths::findExecutable("ffmpeg"))
                .toUtf8());
        // Owner read and execute let the shell run the script.
        QFile(standIn + "/ffmpeg").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QProcessEnvironment failing = inParts(2);
        // Putting the script's folder first means any lookup of ffmpeg on this PATH finds the
        // script before the real program.
        failing.insert("PATH", standIn + ":" + failing.value("PATH"));
        failing.insert("FAIL_ON", failOn);

        Finished one;
        const QString oneOutput = convert(sourceName, Request(), "one", inOneRun(), &one);
        QCOMPARE(one.status, 0);
        Finished split;
        const QString splitOutput = convert(sourceName, Request(), "parts", failing, &split);
        QCOMPARE(split.status, 0);
        // The split was tried and given up; then all is as the one run has it.
        QVERIFY2(split.errors.startsWith("av: split: ") && !split.errors.startsWith(splitLine(2)),
                 split.errors.constData());
        const auto lastLine = [](const QByteArray& text) {
            return text.trimmed().split('\n').last();
        };
        // The first line is the split message, and the rest must end as the one-run's messages
        // end.
        QCOMPARE(lastLine(split.errors.mid(split.errors.indexOf('\n') + 1)), lastLine(one.errors));
        QCOMPARE(TestFiles::readAll(splitOutput), TestFiles::readAll(oneOutput));
        const QStringList left = allEntries(QFileInfo(splitOutput).path());
        // A failed split must not leave hidden part folders or other files behind.
        QCOMPARE(left.filter(QRegularExpression("^out\\.mp4$|^vstats_\\d+\\.log$")), left);
    }

    // Both stop signals are checked.
    void stopEndsEveryPartAndLeavesNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    // Starts a long conversion in three parts, stops av once everything is running, and requires a
    // conventional exit, no surviving ffmpeg, and no leftover files.
    void stopEndsEveryPartAndLeavesNothing()
    {
        QFETCH(int, signal);
        const QString folder = newFolder("stopped");
        QProcess process;
        process.setWorkingDirectory(folder);
        // With three parts, av is expected to run four ffmpeg processes: one per part plus one for
        // the sound.
        process.setProcessEnvironment(inParts(3));
        process.setStandardInputFile(QProcess::nullDevice());
        // long.mp4 is ten minutes long, so the parts are still running when the signal arrives.
        process.start(avProgram,
                      conversionArguments(source("long.mp4"), Request(), folder + "/long.mp4"));
        QVERIFY(process.waitForStarted());

        // Stops it once every part and the sound run and have started writing.
        QList<qint64> running;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The list is rebuilt on each poll, so after the wait it holds exactly the ffmpeg
                // processes running at that moment.
                running.clear();
                for (const auto& [pid, name] : Processes::ChildrenOf(process.processId())) {
                    if (name == "ffmpeg")
                        running.append(pid);
                }
                return running.size() == 4 && partsWritten(folder) == 3;
            }(),
            30'000);
        // The signal goes to av alone; ending its ffmpeg children is left to av.
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);

        QVERIFY(process.waitForFinished(10'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // A process ending on a signal is expected to exit normally with code 128 plus the signal
        // number, for example 143 for SIGTERM.
        QCOMPARE(process.exitCode(), 128 + signal);
        QVERIFY(process.readAllStandardError().trimmed().endsWith("av: stopped by signal " +
                                                                  QByteArray::number(signal)));
        // A process's /proc entry disappears once it has ended.
        for (const qint64 pid : running)
            QVERIFY2(!QFileInfo::exists("/proc/" + QString::number(pid)), "ffmpeg still runs");
        // Neither the hidden output nor the parts' hidden folder is left.
        QCOMPARE(allEntries(folder).filter(QRegularExpression("^(?!vstats_)")), QStringList());
    }
};

// Builds main around a QCoreApplication, with no GUI, and runs the test object.
QTEST_GUILESS_MAIN(TestAvInParts)
#include "tst_AvInParts.moc"
