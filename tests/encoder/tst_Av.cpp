/*
 * Makes sample clips with FFmpeg in a temporary tree, runs the av program on them with the
 * application's conversion and thumbnail command lines, and checks the results with ffprobe, with
 * FFmpeg's measuring filters and by reading the PSP boxes straight from the output bytes.
 * initTestCase has to run first: it finds ffmpeg and ffprobe and writes every source the other
 * tests read from sources(). Each test takes its own folder from newFolder, so a listing of that
 * folder afterwards shows only what the run left there. The hostile cases start av stopped under a
 * shell, so that files can be planted under av's own process id before it runs.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

#include "AvCommandLine.h"
#include "AvRuns.h"
#include "Processes.h"
#include "TestFiles.h"

// Runs the built encoder on small clips made here with the real FFmpeg and checks what it
// writes with ffprobe and by reading the PSP boxes back from the file.
using AvRuns::Finished;

namespace {

// Path of the program under test, fixed at build time by AV_PROGRAM; initTestCase checks that it
// is executable.
const QString avProgram = QStringLiteral(AV_PROGRAM);

// The settings the application puts into its conversion command line.
struct Settings
{
    // Written as WIDTHxHEIGHT and compared with ffprobe's width and height formatted the same way.
    QString size = "320x240";
    // Kept as text with two decimals; the checks compare it numerically, within 0.001, against
    // ffprobe's r_frame_rate.
    QString rate = "15.00";
    // The converted picture's measured rate must come within 25% of this; the VPRF profile entry
    // is expected to hold 768 whatever this is.
    int videoKbps = 576;
    // Compared as a string with ffprobe's display_aspect_ratio.
    QString aspect = "4:3";
    int channels = 2;
    // Expected within 10% of the measured sound rate and as both rate fields of the APRF profile
    // entry.
    int audioKbps = 128;
    int sampleRate = 44100;
    // Read back from the MTDT box; an empty title means the box must hold no entry of type 1.
    QString title = "Holiday";
    // A percentage, 100 leaving the sound as it is; volumeIsPercent expects a change of
    // 20·log10(volume/100) dB.
    int volume = 100;
};

} // namespace

// Placed at global scope, which the macro needs, so QTest data columns and QFETCH can carry
// Settings values.
Q_DECLARE_METATYPE(Settings)

namespace {

// Passes the fields in the order AvCommandLine::Conversion takes them, the numbers formatted with
// QString::number and the size, rate, aspect and title passed as text.
QStringList conversionArguments(const QString& source, const Settings& s, const QString& output)
{
    // The source is given unchanged, so a bare name such as "clip.avi" is resolved against the
    // working folder of the run.
    return AvCommandLine::Conversion(source,
                                     {s.size, s.rate, QString::number(s.videoKbps), s.aspect,
                                      QString::number(s.channels), QString::number(s.audioKbps),
                                      QString::number(s.sampleRate), s.title,
                                      QString::number(s.volume)},
                                     output);
}

// Seeks after opening the input, keeps one picture and writes the relative pattern thumb%d.jpg, so
// a successful run leaves exactly thumb1.jpg in the run's working folder.
QStringList thumbnailArguments(const QString& source)
{
    return {"-vframes", "1", "-i", source, "-ss", "3", "-t", "0.001", "-y", "thumb%d.jpg"};
}

// The caller has to keep four bytes from at inside the array; nothing here checks the bounds.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Same as bigEndian32 for two bytes; the caller keeps at + 2 inside the array.
quint16 bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// The two rate fields of a profile entry ("APRF" audio, "VPRF" video) of the PSP profile box.
QPair<quint32, quint32> profileRates(const QByteArray& file, const char* entry)
{
    // Takes the first "PROF" anywhere in the file; the entry is then searched only from there on.
    const qsizetype profile = file.indexOf("PROF");
    const qsizetype at = file.indexOf(entry, profile);
    // Accepts the layout only when the profile tag sits at byte 36 and the entry's tag lies within
    // the first 512 bytes; any other layout gives {0, 0}, which never equals the nonzero rates the
    // test expects.
    if (profile != 28 + 8 || at < 0 || at > 512)
        return {0, 0};
    // The two rates are 32-bit big-endian fields 24 and 28 bytes past the start of the entry's
    // tag.
    return {bigEndian32(file, at + 24), bigEndian32(file, at + 28)};
}

// What readTitle found across every MTDT box of a file.
struct TitleBox
{
    // Starts true and is ANDed over each box, so a single box whose count or length does not add
    // up makes it false.
    bool consistent = true;
    // Stays empty when no entry of type 1 is found; when several exist, the last one read wins.
    std::optional<QString> title;
};

// Reads every MTDT box: its entry count must match the entries it holds, and the entry of
// type 1 holds the title in UTF-16 with a closing zero.
TitleBox readTitle(const QByteArray& file)
{
    TitleBox result;
    // The box's 32-bit size sits in the four bytes before its tag, so a tag found before byte 4
    // ends the loop, as does indexOf returning -1 when no further tag is found.
    for (qsizetype at = file.indexOf("MTDT"); at >= 4; at = file.indexOf("MTDT", at + 4)) {
        // One past the box's last byte: a tag at 100 with a size field of 40 gives a box from 96
        // to 136.
        const qsizetype end = at - 4 + bigEndian32(file, at - 4);
        // The 16-bit entry count follows the four tag bytes, and the entries start right after it,
        // at at + 6.
        const int count = bigEndian16(file, at + 4);
        int entries = 0;
        qsizetype entry = at + 6;
        // An entry needs at least its 10-byte head (a 16-bit size, a 32-bit type and four more
        // bytes) before the box's end.
        while (entry + 10 <= end) {
            const quint16 size = bigEndian16(file, entry);
            // A size under 10 would not move past the head; breaking leaves entry short of end, so
            // the box counts as inconsistent.
            if (size < 10)
                break;
            if (bigEndian32(file, entry + 2) == 1) {
                QString title;
                // Reads 16-bit code units from byte 10 of the entry up to its end, dropping an odd
                // last byte: an entry of size 18 gives the units at 10, 12, 14 and 16.
                for (qsizetype c = entry + 10; c + 1 < entry + size; c += 2)
                    title += QChar(bigEndian16(file, c));
                // Drops a single closing zero when there is one; a title without one is kept
                // whole.
                result.title = title.chopped(title.endsWith(QChar(0)) ? 1 : 0);
            }
            entry += size;
            ++entries;
        }
        // A box is consistent only if the entries walked equal its declared count and the last one
        // ends exactly at the box's end.
        result.consistent = result.consistent && entries == count && entry == end;
    }
    return result;
}

// Handles ffprobe's rational form and plain numbers: "30000/1001" gives 29.97002…, "15/1" gives
// 15, and "29.97" is read as is.
double frameRateValue(const QString& rational)
{
    const QStringList parts = rational.split('/');
    return parts.size() == 2 ? parts[0].toDouble() / parts[1].toDouble() : rational.toDouble();
}

// Cuts a file to the first two thirds of its bytes, as an interrupted download or copy.
void cutShort(const QString& from, const QString& to)
{
    // The whole source is needed in memory to take its first part; an empty read fails the test.
    const QByteArray whole = TestFiles::readAll(from);
    QVERIFY(!whole.isEmpty());
    // Integer arithmetic: a file of 900000 bytes keeps its first 600000, which will usually cut a
    // chunk or box in the middle.
    TestFiles::writeFile(to, whole.left(whole.size() * 2 / 3));
}

// Cuts an AVI file after the chunk that ends nearest two thirds of it, so that every
// picture and sound block left is whole: FFmpeg reads such a file without a complaint.
void cutAviBetweenChunks(const QString& from, const QString& to)
{
    const QByteArray whole = TestFiles::readAll(from);
    // Points just past the "movi" tag, where the list of picture and sound chunks begins; when the
    // tag is missing, indexOf gives -1 and at becomes 3.
    qsizetype at = whole.indexOf("movi") + 4;
    // Rejects the at = 3 case, where the file has no "movi" list.
    QVERIFY(at > 4);
    // Each chunk is an 8-byte head (a four-letter id and a little-endian 32-bit length) and data
    // padded to an even size: a length of 1001 moves at by 8 + 1002 = 1010. The walk stops at the
    // first chunk boundary at or beyond two thirds of the file, at the "idx1" index, or when no
    // whole head is left.
    while (at + 8 <= whole.size() && at < whole.size() * 2 / 3 && whole.mid(at, 4) != "idx1")
        at += 8 + ((qFromLittleEndian<quint32>(whole.constData() + at + 4) + 1) & ~1u);
    // Makes sure the cut lands before three quarters of the file, so the result really is missing
    // a good part of its length.
    QVERIFY(at < whole.size() * 3 / 4);
    TestFiles::writeFile(to, whole.left(at));
}

// The first picture stream that turns white at 1 s and the click on the sound at 1 s.
const QString flashAtOneSecond =
    "color=black:size=160x120:rate=%1:duration=3,drawbox=color=white:t=fill:enable='gte(t,1)'";
// A 1 kHz tone of amplitude 0.8 for 50 ms from 1 s, at 44100 Hz for 3 s, silent before and after;
// firstSound finds its start as the end of the first silence.
const QString clickAtOneSecond =
    "aevalsrc='if(between(t,1,1.05),0.8*sin(2*PI*1000*t),0)':s=44100:d=3";

} // namespace

// QTest runs the private slots in the order they are declared, with initTestCase before all
// others, so every test can rely on the sources made there.
class TestAv : public QObject
{
    Q_OBJECT

private:
    // Deleted with everything in it when the test object goes; holds the sources folder, every
    // run's folder and victim.txt.
    QTemporaryDir m_root;
    // Full paths found on PATH in initTestCase; an empty one stops the whole run there.
    QString m_ffmpeg;
    QString m_ffprobe;

    QString sources() const { return m_root.filePath("sources"); }
    // Joins with "/" and no checks, so the odd names from namesWithOddLetters arrive as they are.
    QString source(const QString& name) const { return sources() + "/" + name; }

    // Every test that lists a folder after a run takes that folder from here.
    QString newFolder(const QString& name) const { return AvRuns::NewFolder(m_root, name); }

    // A fresh folder for one run, like the application's work folder.
    Finished
    run(const QString& program, const QStringList& arguments, const QString& folder,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const
    {
        // Finished carries at least the exit status, the standard error bytes and their last line,
        // which the tests compare.
        return AvRuns::Run(program, arguments, folder, environment);
    }

    Finished av(const QStringList& arguments, const QString& folder) const
    {
        // The folder is also the working folder of av, so relative sources and outputs are
        // resolved there.
        return run(avProgram, arguments, folder);
    }

    void ffmpeg(const QStringList& arguments) const
    {
        // "-y" overwrites sources that already exist, and "-loglevel error" keeps the standard
        // error down to real problems, which then show in the failure message.
        const Finished made =
            run(m_ffmpeg, QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments,
                m_root.path());
        // A failing QVERIFY2 here returns from this helper only; the test is still marked failed.
        QVERIFY2(made.status == 0, made.errors.constData());
    }

    QJsonObject probe(const QString& path) const
    {
        QProcess process;
        // The "file:" prefix makes ffprobe read the path as a plain file even when the name starts
        // with "-" or looks like "concat:…".
        process.start(m_ffprobe, {"-v", "error", "-show_format", "-show_streams", "-of", "json",
                                  "file:" + path});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        // A failed or timed-out probe gives unreadable output, so fromJson yields an empty object
        // and every later lookup returns an empty value, which fails the comparison.
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }

    double duration(const QString& path) const
    {
        // ffprobe reports the duration as a string; a missing one becomes 0.
        return probe(path)["format"].toObject()["duration"].toString().toDouble();
    }

    // The loudness of a file's sound: "mean_volume" or "max_volume" in dB.
    double loudness(const QString& path, const QString& measure) const
    {
        // volumedetect prints its report on the standard error, which Finished.errors holds; the
        // decoded sound goes to the null muxer.
        const Finished measured = run(m_ffmpeg,
                                      {"-hide_banner", "-nostdin", "-i", "file:" + path, "-af",
                                       "volumedetect", "-f", "null", "-"},
                                      m_root.path());
        // Matches lines such as "mean_volume: -20.5 dB", which give -20.5.
        const QRegularExpression pattern(measure + R"(: (-?[0-9.]+) dB)");
        const auto match = pattern.match(QString::fromUtf8(measured.errors));
        // NAN makes every comparison in the caller false, so a missing report fails the test.
        return match.hasMatch() ? match.captured(1).toDouble() : NAN;
    }

    // When the picture first turns bright, by the picture's own time stamp.
    double firstBrightPicture(const QString& path) const
    {
        QProcess process;
        // signalstats measures each picture's average luma (YAVG), and metadata=print writes it
        // with the frame's time stamp to "-", the standard output, for the first video stream
        // only.
        process.start(m_ffmpeg,
                      {"-hide_banner", "-nostdin", "-loglevel", "error", "-i", "file:" + path,
                       "-map", "0:v:0", "-vf",
                       "signalstats,metadata=mode=print:key=lavfi.signalstats.YAVG:file=-", "-f",
                       "null", "-"});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        const QString listing = QString::fromUtf8(process.readAllStandardOutput());
        // pts_time is on the frame line and YAVG on the next one; \s+ spans the line break between
        // them.
        const QRegularExpression frame(R"(pts_time:([0-9.]+)\s+lavfi.signalstats.YAVG=([0-9.]+))");
        for (auto match = frame.globalMatch(listing); match.hasNext();) {
            const auto found = match.next();
            // 128 is midway on the 8-bit scale: the black pictures sit far below it and the white
            // ones far above.
            if (found.captured(2).toDouble() > 128)
                return found.captured(1).toDouble();
        }
        return NAN;
    }

    // When the sound first rises above the silence.
    double firstSound(const QString& path) const
    {
        // The clip is silent from 0 s, so the first silence ends where the sound first goes above
        // −20 dB for the detector; a noise threshold of -20dB and d=0.02 ignore quiet noise and
        // gaps shorter than 20 ms.
        const Finished measured =
            run(m_ffmpeg,
                {"-hide_banner", "-nostdin", "-nostats", "-i", "file:" + path, "-map", "0:a:0",
                 "-af", "silencedetect=n=-20dB:d=0.02", "-f", "null", "-"},
                m_root.path());
        const QRegularExpression end(R"(silence_end: ([0-9.]+))");
        // Only the first silence_end is taken, which is the start of the click.
        const auto match = end.match(QString::fromUtf8(measured.errors));
        return match.hasMatch() ? match.captured(1).toDouble() : NAN;
    }

    int pictureCount(const QString& path) const
    {
        QProcess process;
        // -count_frames decodes the whole first video stream to count its pictures, and csv=p=0
        // prints the bare number.
        process.start(m_ffprobe,
                      {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                       "stream=nb_read_frames", "-of", "csv=p=0", "file:" + path});
        process.waitForFinished(AvRuns::kRunTimeoutMs);
        // A failed run prints nothing, and toInt then gives 0.
        return process.readAllStandardOutput().trimmed().toInt();
    }

    // How long each stream of a file lasts, by type.
    QMap<QString, double> streamLengths(const QString& path) const
    {
        QMap<QString, double> lengths;
        // Keyed by codec_type, so with two streams of one type the later one overwrites the
        // earlier one.
        for (const auto& stream : probe(path)["streams"].toArray()) {
            const QJsonObject info = stream.toObject();
            // A stream without a duration gives 0.
            lengths[info["codec_type"].toString()] = info["duration"].toString().toDouble();
        }
        return lengths;
    }

    // A conversion with the application's command line; the output already exists, so it
    // must be replaced.
    QString convert(const QString& source, const Settings& settings, const QString& outputName,
                    Finished* finished = nullptr) const
    {
        // The folder name comes from a hash of the output name, so each name gets a folder of its
        // own.
        const QString output =
            newFolder("out-" + QString::number(qHash(outputName))) + "/" + outputName;
        // Planting an older file at the output name makes each conversion also prove that av
        // replaces it.
        TestFiles::writeFile(output, "an older file of that name");
        // Runs in sources(), where bare source names such as "clip.avi" are found.
        const Finished done = av(conversionArguments(source, settings, output), sources());
        // The caller may pass null when only the output path matters.
        if (finished)
            *finished = done;
        return output;
    }

    static QStringList namesWithOddLetters()
    {
        // Covers a space, quotes, a leading dash that looks like an option, a prefix that looks
        // like an FFmpeg protocol, and letters outside ASCII; initTestCase copies clip.avi under
        // each of them.
        return {"my clip.avi", "quote\"d 'clip'.avi", "-lead.avi", "concat:missing.avi",
                "vidéo ÅÄÖ.avi"};
    }

    QStringList writtenFiles(const QString& folder) const
    {
        // Files only, hidden ones included, sorted by name, so a listing compares against a fixed
        // list and a hidden work file left behind shows up.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The names av's run with that process id made in the folder or below it.
    static QStringList hiddenNamesOf(const QString& folder, const QString& pid)
    {
        QStringList names;
        // Matches the ".av-PID-" prefix at any depth and with any entry type, links and pipes
        // included; returns full paths.
        QDirIterator found(folder, {".av-" + pid + "-*"},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            names << found.next();
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // findExecutable searches PATH and gives an empty string when nothing is found.
        m_ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        m_ffprobe = QStandardPaths::findExecutable("ffprobe");
        if (m_ffmpeg.isEmpty() || m_ffprobe.isEmpty())
            QFAIL("ffmpeg and ffprobe must be on the PATH (Debian package ffmpeg)");
        QVERIFY(QFileInfo(avProgram).isExecutable());
        // Every source below is written into this folder.
        QDir().mkpath(sources());

        // Four seconds of the moving test pattern at 25 pictures a second, a two-second version,
        // and a 440 Hz tone.
        const QString picture = "testsrc2=size=352x288:rate=25:duration=4";
        const QString shortPicture = "testsrc2=size=352x288:rate=25:duration=2";
        const QString tone = "sine=frequency=440:sample_rate=44100:duration=4";
        // Prefix for each generated input; two inputs give one picture and one sound stream.
        const QStringList lavfi{"-f", "lavfi", "-i"};
        // MPEG-4 picture with MP3 sound in AVI; also copied under the odd names at the end.
        ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
               QStringList{"-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame", source("clip.avi")});
        // MPEG-2 picture and MPEG audio in an MPEG program stream.
        ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
               QStringList{"-c:v", "mpeg2video", "-q:v", "3", "-c:a", "mp2", "-f", "vob",
                           source("clip.mpg")});
        // H.264 with AAC in MP4.
        ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
               QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                           source("clip.mp4")});
        // H.263 with AAC at 22050 Hz in 3GP.
        ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
               QStringList{"-c:v", "h263", "-q:v", "3", "-c:a", "aac", "-ar", "22050",
                           source("clip.3gp")});
        // Motion JPEG with uncompressed 16-bit sound in QuickTime.
        ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} +
               QStringList{"-c:v", "mjpeg", "-q:v", "5", "-c:a", "pcm_s16le", source("clip.mov")});
        // Picture only; the conversion test still expects two streams in the output, and the sound
        // test expects that track to be silent.
        ffmpeg(lavfi + QStringList{picture} +
               QStringList{"-c:v", "libx264", "-preset", "ultrafast", source("noaudio.mp4")});
        // The tone is mapped before the endless silent source, so it is the first sound track; -t
        // 4 bounds the silent source.
        ffmpeg(lavfi + QStringList{picture} + lavfi + QStringList{tone} + lavfi +
               QStringList{"anullsrc=sample_rate=44100", "-map", "0", "-map", "1", "-map", "2",
                           "-t", "4", "-c:v", "mpeg4", "-c:a", "aac", source("twoaudio.mov")});
        // Two seconds at 25 pictures a second is 50 pictures, numbered 0 to 49, so a seek to 3 s
        // goes past the end and the last picture is number 49.
        ffmpeg(lavfi + QStringList{shortPicture} + lavfi +
               QStringList{"sine=duration=2", "-c:v", "mpeg4", "-c:a", "libmp3lame",
                           source("short.avi")});
        // Sound only, for the cases that need a picture and find none.
        ffmpeg(lavfi + QStringList{tone, "-c:a", "libmp3lame", source("sound.mp3")});

        // The '/' of "30000/1001" would be a path separator, so the name uses
        // "flash-30000_1001.mp4". The variable-rate file below keeps pictures whose number n has n
        // mod 7 below 3, plus picture 60 (1 s at 60 a second), which 60 mod 7 = 4 would otherwise
        // drop.
        for (const QString& rate : QStringList{"24", "25", "30", "30000/1001", "60"}) {
            ffmpeg(lavfi + QStringList{flashAtOneSecond.arg(rate)} + lavfi +
                   QStringList{clickAtOneSecond, "-c:v", "mpeg4", "-q:v", "3", "-c:a", "aac",
                               source("flash-" + QString(rate).replace('/', '_') + ".mp4")});
        }
        // A phone's variable rate: runs of 60 pictures a second with gaps, the picture at
        // 1 s among those kept.
        ffmpeg(lavfi +
               QStringList{flashAtOneSecond.arg(60) + ",select='lt(mod(n\\,7)\\,3)+eq(n\\,60)'"} +
               lavfi +
               QStringList{clickAtOneSecond, "-fps_mode", "vfr", "-c:v", "mpeg4", "-q:v", "3",
                           "-c:a", "aac", source("flash-variable.mp4")});

        // Six seconds each, so the damaged-source warning can report a known total of 6.0 s.
        const QString sixSeconds = "testsrc2=size=160x120:rate=25:duration=6";
        const QString sixSecondsTone = "sine=frequency=440:sample_rate=44100:duration=6";
        // +faststart puts the MP4 index at the front, so the first two thirds of the file can
        // still be read.
        ffmpeg(lavfi + QStringList{sixSeconds} + lavfi +
               QStringList{sixSecondsTone, "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                           "-movflags", "+faststart", source("whole-indexfirst.mp4")});
        // Without faststart the index is written at the end, so cutting the file loses it and
        // nothing can be read.
        ffmpeg(lavfi + QStringList{sixSeconds} + lavfi +
               QStringList{sixSecondsTone, "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                           source("whole-indexlast.mp4")});
        ffmpeg(lavfi + QStringList{sixSeconds} + lavfi +
               QStringList{sixSecondsTone, "-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame",
                           source("whole.avi")});
        // The cut copies feed the damaged and unreadable source tests; the whole files stay as
        // they are.
        cutShort(source("whole-indexfirst.mp4"), source("cut-indexfirst.mp4"));
        cutShort(source("whole-indexlast.mp4"), source("cut-indexlast.mp4"));
        cutShort(source("whole.avi"), source("cut.avi"));
        cutAviBetweenChunks(source("whole.avi"), source("cut-between-chunks.avi"));
        // A file of no bytes, expected to be reported as empty.
        TestFiles::writeFile(source("empty.avi"), {});
        // Text under a video name; FFmpeg tries it as QuickTime by its extension.
        TestFiles::writeFile(source("notes.mov"), "Shopping list\nmilk\neggs\n");

        // Ten minutes of small pictures and plain sound, quick to make and long to convert.
        ffmpeg(lavfi + QStringList{"testsrc2=size=64x48:rate=5:duration=600"} + lavfi +
               QStringList{"anullsrc=sample_rate=8000:channel_layout=mono", "-t", "600", "-c:v",
                           "mpeg4", "-g", "250", "-c:a", "pcm_u8", source("long.avi")});

        // Raw pictures whose headers give them no size: FFmpeg has nothing to scale.
        ffmpeg(lavfi + QStringList{"testsrc2=size=32x24:rate=5:duration=2", "-c:v", "rawvideo",
                                   "-pix_fmt", "yuv420p", source("zero.avi")});
        // The headers are changed in place; a picture stored as raw frames is then given no size
        // to work from.
        QByteArray zero = TestFiles::readAll(source("zero.avi"));
        // +8 skips each chunk's four-letter tag and 32-bit length to reach its data.
        const qsizetype mainHeader = zero.indexOf("avih") + 8;
        const qsizetype pictureHeader = zero.indexOf("strf") + 8;
        // A missing tag gives indexOf −1 and an offset of 7, so this proves both headers were
        // found.
        QVERIFY(mainHeader > 8 && pictureHeader > 8);
        for (const qsizetype at :
             {mainHeader + 32, mainHeader + 36, pictureHeader + 4, pictureHeader + 8})
            qToLittleEndian<quint32>(0, zero.data() + at);
        TestFiles::writeFile(source("zero.avi"), zero);

        // 64 KiB of bytes from a fixed seed, so the file is the same on every run.
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator generator(20240101);
        for (char& byte : noise)
            byte = static_cast<char>(generator.bounded(256));
        TestFiles::writeFile(source("random.avi"), noise);
        // Each odd-named file is a full copy of clip.avi, so the results compare directly with
        // clip.avi's.
        for (const QString& name : namesWithOddLetters())
            QVERIFY(QFile::copy(source("clip.avi"), source(name)));
    }

    void convertsToWhatThePspPlays_data()
    {
        // Source name in sources(), output name, settings, the title expected back, and whether
        // the bit rates are measured.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<bool>("measureRates");

        const Settings defaults;
        // Each row converts into a folder of its own, since convert derives the folder from the
        // output name.
        QTest::newRow("AVI, application defaults") << "clip.avi"
                                                   << "clip.mp4" << defaults << "Holiday" << true;
        // Aggregate order follows the fields: size, rate, video rate, aspect, channels, sound
        // rate, sample rate, title, volume.
        Settings widescreen{"368x208", "29.97", 384, "16:9", 1, 64, 22050, "Déjà vu", 100};
        QTest::newRow("MPEG program stream, widescreen, mono")
            << "clip.mpg"
            << "clip.mp4" << widescreen << "Déjà vu" << true;
        Settings film{"320x240", "24.00", 512, "4:3", 2, 96, 48000, "He said \"go\"", 100};
        QTest::newRow("MP4 at 24 frames") << "clip.mp4"
                                          << "clip.mp4" << film << "He said \"go\"" << true;
        // The expected title has U+FFFD where the source title has the emoji.
        Settings small{"160x120", "15.00", 256, "4:3", 1, 32, 24000, "Fun 😀", 100};
        QTest::newRow("3GP, small, emoji in the title")
            << "clip.3gp"
            << "clip.mp4" << small << "Fun \uFFFD" << true;
        // An empty title means the test expects no title entry at all.
        Settings untitled = defaults;
        untitled.title.clear();
        untitled.rate = "29.97";
        QTest::newRow("QuickTime, no title") << "clip.mov"
                                             << "clip.mp4" << untitled << QString() << true;
        // Rates are not measured for this row.
        QTest::newRow("no audio") << "noaudio.mp4"
                                  << "noaudio.mp4" << defaults << "Holiday" << false;
        QTest::newRow("two audio tracks") << "twoaudio.mov"
                                          << "two.mp4" << defaults << "Holiday" << true;
        QTest::newRow("2 seconds") << "short.avi"
                                   << "short.mp4" << defaults << "Holiday" << true;
        for (const QString& name : namesWithOddLetters()) {
            // Replaces ".avi" with ".mp4" in a copy, leaving the odd letters before it.
            const QString output = QString(name).replace(".avi", ".mp4");
            QTest::addRow("name %s", qPrintable(name))
                << name << output << defaults << "Holiday" << true;
        }
    }

    void convertsToWhatThePspPlays()
    {
        QFETCH(QString, source);
        QFETCH(QString, outputName);
        QFETCH(Settings, settings);
        QFETCH(QString, expectedTitle);
        QFETCH(bool, measureRates);

        // Read first, so that the source can be shown to be unchanged by the run.
        const QByteArray sourceBytes = TestFiles::readAll(this->source(source));
        Finished finished;
        const QString output = convert(source, settings, outputName, &finished);
        QVERIFY2(finished.status == 0, finished.errors.constData());
        QCOMPARE(TestFiles::readAll(this->source(source)), sourceBytes);
        // Only the output name may be left: the older file was replaced and no hidden work file
        // remains.
        QCOMPARE(writtenFiles(QFileInfo(output).path()), QStringList{outputName});

        const QJsonObject info = probe(output);
        const QJsonObject format = info["format"].toObject();
        // ffprobe reports the file's brand among the format tags.
        QCOMPARE(format["tags"].toObject()["major_brand"].toString(), "MSNV");
        const QJsonArray streams = info["streams"].toArray();
        // Exactly two streams, picture first and sound second, which the lines below rely on.
        QCOMPARE(streams.size(), 2);
        const QJsonObject video = streams[0].toObject();
        const QJsonObject audio = streams[1].toObject();
        QCOMPARE(video["codec_name"].toString(), "mpeg4");
        QCOMPARE(video["profile"].toString(), "Simple Profile");
        QCOMPARE(QString("%1x%2").arg(video["width"].toInt()).arg(video["height"].toInt()),
                 settings.size);
        // Compared as numbers, so "30000/1001" and "29.97" pass within 0.001.
        QVERIFY(std::abs(frameRateValue(video["r_frame_rate"].toString()) -
                         settings.rate.toDouble()) < 0.001);
        QCOMPARE(video["display_aspect_ratio"].toString(), settings.aspect);
        QCOMPARE(audio["codec_name"].toString(), "aac");
        QCOMPARE(audio["profile"].toString(), "LC");
        QCOMPARE(audio["sample_rate"].toString().toInt(), settings.sampleRate);
        QCOMPARE(audio["channels"].toInt(), settings.channels);
        const double sourceLength = duration(this->source(source));
        // The output must last within 0.3 s of what ffprobe reports for the source.
        QVERIFY2(std::abs(format["duration"].toString().toDouble() - sourceLength) < 0.3,
                 qPrintable(format["duration"].toString()));
        if (measureRates) {
            // ffprobe gives bits a second as a string; dividing by 1000 gives kbit/s, so "590000"
            // is 590, and 590/576 − 1 ≈ 0.024 passes.
            const double videoRate = video["bit_rate"].toString().toDouble() / 1000;
            const double audioRate = audio["bit_rate"].toString().toDouble() / 1000;
            // The encoder's rate control has only a few seconds of picture to settle in.
            QVERIFY2(std::abs(videoRate / settings.videoKbps - 1) < 0.25,
                     qPrintable(QString::number(videoRate)));
            QVERIFY2(std::abs(audioRate / settings.audioKbps - 1) < 0.1,
                     qPrintable(QString::number(audioRate)));
        }

        const QByteArray bytes = TestFiles::readAll(output);
        const TitleBox title = readTitle(bytes);
        QVERIFY(title.consistent);
        // A title must be present exactly when one is expected.
        QCOMPARE(title.title.has_value(), !expectedTitle.isEmpty());
        if (title.title)
            QCOMPARE(*title.title, expectedTitle);
        // Both fields of the video profile are 768, whichever video rate was asked for.
        QCOMPARE(profileRates(bytes, "VPRF"), qMakePair(quint32(768), quint32(768)));
        QCOMPARE(profileRates(bytes, "APRF"),
                 qMakePair(quint32(settings.audioKbps), quint32(settings.audioKbps)));
        // The conversion runs in sources(), so FFmpeg's vstats log is looked for there; logs from
        // earlier runs are not removed.
        QVERIFY(!QDir(sources()).entryList({"vstats_*.log"}).isEmpty());
    }

    // The title box counts its bytes in 16 bits: a longer title is cut between two whole
    // characters, and the box still adds up.
    void overlongTitleIsCutWithAWarning()
    {
        Settings settings;
        // é is one UTF-16 unit, so the 16-bit limit falls at a fixed number of characters.
        settings.title = QString(40000, QChar(0x00E9));
        Finished finished;
        const QString output = convert("clip.avi", settings, "titled.mp4", &finished);
        QVERIFY2(finished.status == 0, finished.errors.constData());
        // With readTitle's layout, 32761 characters plus the closing zero make an entry of 10 + 2
        // × 32762 = 65534 bytes; one more character would need 65536, beyond 16 bits.
        QCOMPARE(finished.lastErrorLine, "av: warning: the title was cut to 32761 characters, the "
                                         "most the PSP's title box holds");
        const TitleBox title = readTitle(TestFiles::readAll(output));
        // The cut title must still give a box whose count and length add up.
        QVERIFY(title.consistent);
        QVERIFY(title.title.has_value());
        QCOMPARE(*title.title, QString(32761, QChar(0x00E9)));
    }

    void volumeIsPercent()
    {
        Settings settings;
        // The loudness at 100% is the reference for the other levels.
        const double normal = loudness(convert("clip.avi", settings, "normal.mp4"), "mean_volume");
        for (const int percent : {50, 300}) {
            settings.volume = percent;
            const double changed = loudness(
                convert("clip.avi", settings, QString("vol%1.mp4").arg(percent)), "mean_volume");
            // 50% should be about −6.02 dB and 300% about +9.54 dB from the reference, each within
            // 0.5 dB.
            const double expected = 20 * std::log10(percent / 100.0);
            QVERIFY2(std::abs(changed - normal - expected) < 0.5,
                     qPrintable(QString("%1 %2 %3").arg(percent).arg(normal).arg(changed)));
        }
    }

    void soundComesFromTheFirstTrackOrIsSilent()
    {
        const Settings settings;
        // The first track holds the tone, so its peak is well above −30 dB; taking the silent
        // second track would fail this.
        QVERIFY(loudness(convert("twoaudio.mov", settings, "first.mp4"), "max_volume") > -30);
        // A source without sound still gives a sound track, and it must be nearly silent.
        QVERIFY(loudness(convert("noaudio.mp4", settings, "silent.mp4"), "max_volume") < -80);
    }

    void failedConversionLeavesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("ffmpegSays");
        // No FFmpeg text is checked for this row.
        QTest::newRow("audio only") << "sound.mp3"
                                    << "holds no video stream" << QString();
        QTest::newRow("random bytes") << "random.avi"
                                      << "it is not a video file"
                                      << "Invalid data found when processing input";
        QTest::newRow("missing source") << "nothing.avi"
                                        << "the file does not exist"
                                        << "No such file or directory";
    }

    void failedConversionLeavesNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, reason);
        QFETCH(QString, ffmpegSays);
        // The output goes into a folder of its own, so listing it shows whatever av left.
        const QString folder = newFolder("failed");
        const QByteArray sourceBytes = TestFiles::readAll(this->source(source));
        const Finished finished =
            av(conversionArguments(source, Settings(), folder + "/out.mp4"), sources());
        // Any failing status counts here; the exact status is not checked.
        QVERIFY(finished.status > 0);
        QVERIFY2(finished.lastErrorLine.startsWith("av: ") &&
                     finished.lastErrorLine.contains(reason),
                 qPrintable(finished.lastErrorLine));
        // FFmpeg's own words come before av's line, never in it.
        if (!ffmpegSays.isEmpty()) {
            // FFmpeg's own message has to be in the standard error, on an earlier line than av's.
            QVERIFY2(finished.errors.contains(ffmpegSays.toUtf8()), finished.errors.constData());
            QVERIFY(!finished.lastErrorLine.contains(ffmpegSays));
        }
        // A failed run leaves neither the output nor any hidden file of its own.
        QCOMPARE(writtenFiles(folder), QStringList());
        QCOMPARE(TestFiles::readAll(this->source(source)), sourceBytes);
    }

    void refusesToWriteOverItsInput()
    {
        const QString folder = newFolder("same");
        // A copy of an AVI under an MP4 name, so the input and the output share one path.
        QVERIFY(QFile::copy(source("clip.avi"), folder + "/clip.mp4"));
        const QByteArray before = TestFiles::readAll(folder + "/clip.mp4");
        const Finished finished =
            av(conversionArguments("clip.mp4", Settings(), folder + "/clip.mp4"), folder);
        QCOMPARE(finished.status, 1);
        QCOMPARE(finished.lastErrorLine,
                 "av: the output " + folder + "/clip.mp4 is the input file");
        // The input is unchanged and remains the only file in its folder.
        QCOMPARE(TestFiles::readAll(folder + "/clip.mp4"), before);
        QCOMPARE(writtenFiles(folder), QStringList{"clip.mp4"});
    }

    void thumbnailIsTheFrameThreeSecondsIn_data()
    {
        QTest::addColumn<QString>("source");
        // The container mix from initTestCase plus every odd name.
        for (const QString& name :
             QStringList{"clip.avi", "clip.mpg", "clip.mp4", "clip.3gp", "clip.mov"} +
                 namesWithOddLetters())
            QTest::newRow(qPrintable(name)) << name;
    }

    void thumbnailIsTheFrameThreeSecondsIn()
    {
        QFETCH(QString, source);
        const QString work = newFolder("thumbnail");
        // Passes the full source path and runs in the empty work folder.
        const Finished finished = av(thumbnailArguments(this->source(source)), work);
        QVERIFY2(finished.status == 0, finished.errors.constData());
        QCOMPARE(writtenFiles(work), QStringList{"thumb1.jpg"});

        const QString reference = newFolder("reference") + "/frame.jpg";
        // The reference is made by FFmpeg directly in another folder, so the work folder holds
        // only av's thumbnail; the two JPEG files must match byte for byte.
        ffmpeg({"-i", "file:" + this->source(source), "-ss", "3", "-frames:v", "1", reference});
        QCOMPARE(TestFiles::readAll(work + "/thumb1.jpg"), TestFiles::readAll(reference));
    }

    void thumbnailOfAShortSourceIsItsLastFrame()
    {
        const QString work = newFolder("thumbnail");
        // A 2-second source, where the thumbnail's 3-second seek goes past the last picture.
        const Finished finished = av(thumbnailArguments(source("short.avi")), work);
        QVERIFY2(finished.status == 0, finished.errors.constData());
        QCOMPARE(writtenFiles(work), QStringList{"thumb1.jpg"});

        const QString reference = newFolder("reference") + "/last.jpg";
        ffmpeg(
            {"-i", source("short.avi"), "-vf", "select=eq(n\\,49)", "-frames:v", "1", reference});
        QCOMPARE(TestFiles::readAll(work + "/thumb1.jpg"), TestFiles::readAll(reference));
    }

    void thumbnailWithoutPictureWritesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("audio only") << "sound.mp3";
        QTest::newRow("random bytes") << "random.avi";
    }

    void thumbnailWithoutPictureWritesNothing()
    {
        QFETCH(QString, source);
        const QString work = newFolder("thumbnail");
        // An earlier thumbnail stays as it is.
        TestFiles::writeFile(work + "/thumb1.jpg", "earlier");
        // Neither source holds a picture to save.
        const Finished finished = av(thumbnailArguments(this->source(source)), work);
        // Any failing status counts here.
        QVERIFY(finished.status > 0);
        QVERIFY2(finished.lastErrorLine.startsWith("av: "), qPrintable(finished.lastErrorLine));
        QCOMPARE(writtenFiles(work), QStringList{"thumb1.jpg"});
        // The earlier file keeps its content, so av did not write into it or replace it.
        QCOMPARE(TestFiles::readAll(work + "/thumb1.jpg"), QByteArray("earlier"));
    }

    void pictureKeepsInStepWithSound_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("rate");
        // Six sources times two target rates give twelve rows, named to match the files made in
        // initTestCase.
        for (const QString& sourceRate :
             QStringList{"24", "25", "30", "30000_1001", "60", "variable"}) {
            for (const QString& rate : QStringList{"15.00", "29.97"}) {
                QTest::addRow("%s to %s", qPrintable(sourceRate), qPrintable(rate))
                    << "flash-" + sourceRate + ".mp4" << rate;
            }
        }
    }

    void pictureKeepsInStepWithSound()
    {
        QFETCH(QString, source);
        QFETCH(QString, rate);
        Settings settings;
        settings.rate = rate;
        Finished finished;
        const QString output = convert(source, settings, "step.mp4", &finished);
        QVERIFY2(finished.status == 0, finished.errors.constData());

        const double flash = firstBrightPicture(output);
        const double click = firstSound(output);
        // The length of one output picture: at 15.00 it is 0.0667 s, so the picture may come at
        // most 0.0333 s away from the sound.
        const double frame = 1 / rate.toDouble();
        // The click must stay within 10 ms of 1 s, so the sound itself is not shifted.
        QVERIFY2(std::abs(click - 1) < 0.01, qPrintable(QString::number(click)));
        QVERIFY2(std::abs(flash - click) <= frame / 2,
                 qPrintable(QString("picture %1 s, sound %2 s").arg(flash).arg(click)));

        const double length = duration(this->source(source));
        const int pictures = pictureCount(output);
        // The count must be within one of length × rate: at 29.97 a 3 s source gives 89.91, so 89
        // or 90 pass; at 15.00 only 45 passes.
        QVERIFY2(std::abs(pictures - length * rate.toDouble()) < 1,
                 qPrintable(QString("%1 pictures for %2 s").arg(pictures).arg(length)));
    }

    void damagedSourceIsConvertedAsFarAsItGoes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("cut MP4, index first") << "cut-indexfirst.mp4";
        QTest::newRow("cut AVI") << "cut.avi";
        QTest::newRow("AVI cut between two chunks") << "cut-between-chunks.avi";
    }

    void damagedSourceIsConvertedAsFarAsItGoes()
    {
        QFETCH(QString, source);
        const QString folder = newFolder("damaged");
        // The full path is passed, and the run takes place in sources().
        const Finished finished = av(
            conversionArguments(this->source(source), Settings(), folder + "/out.mp4"), sources());
        QVERIFY2(finished.status == 0, finished.errors.constData());
        const QRegularExpression warning(
            R"(^av: warning: the source is damaged or incomplete; converted ([0-9]+\.[0-9]) s of 6\.0 s$)");
        const auto match = warning.match(finished.lastErrorLine);
        QVERIFY2(match.hasMatch(), qPrintable(finished.lastErrorLine));
        // The "file:" prefix must never appear in anything shown to the user.
        QVERIFY(!finished.errors.contains("file:"));
        QCOMPARE(writtenFiles(folder), QStringList{"out.mp4"});

        // Picture and sound end together, where the warning says.
        const QMap<QString, double> lengths = streamLengths(folder + "/out.mp4");
        // Picture and sound must end within 0.07 s of each other.
        QVERIFY2(std::abs(lengths["video"] - lengths["audio"]) < 0.07,
                 qPrintable(QString("%1 %2").arg(lengths["video"]).arg(lengths["audio"])));
        // The cuts keep roughly two thirds of 6 s, so the result falls between 2 and 5 s.
        QVERIFY(lengths["video"] > 2 && lengths["video"] < 5);
        // The figure in the warning must agree within 0.1 s with the picture's actual length.
        QVERIFY(std::abs(match.captured(1).toDouble() - lengths["video"]) <= 0.1);
    }

    void unreadableSourceIsRefusedInPlainWords_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("ffmpegSays");
        QTest::newRow("cut MP4, index at the end")
            << "cut-indexlast.mp4"
            << "the recording is incomplete: its index is missing, so none of it can be read"
            << "moov atom not found";
        QTest::newRow("empty file") << "empty.avi"
                                    << "the file is empty"
                                    << "Invalid data found when processing input";
        QTest::newRow("text file") << "notes.mov"
                                   << "it is not a video file"
                                   << "moov atom not found";
        QTest::newRow("missing file") << "nothing.avi"
                                      << "the file does not exist"
                                      << "No such file or directory";
    }

    void unreadableSourceIsRefusedInPlainWords()
    {
        QFETCH(QString, source);
        QFETCH(QString, reason);
        QFETCH(QString, ffmpegSays);
        const QString folder = newFolder("refused");
        // Each row runs twice, as a conversion and as a thumbnail, in the same folder.
        for (const QStringList& arguments :
             {conversionArguments(this->source(source), Settings(), folder + "/out.mp4"),
              thumbnailArguments(this->source(source))}) {
            const Finished finished = av(arguments, folder);
            QCOMPARE(finished.status, 1);
            // One plain line that names the file once; FFmpeg's words on the lines before.
            QCOMPARE(finished.lastErrorLine,
                     "av: cannot read " + this->source(source) + ": " + reason);
            QVERIFY2(finished.errors.contains(ffmpegSays.toUtf8()), finished.errors.constData());
            QVERIFY(!finished.errors.contains("file:"));
            // No line may appear twice, so a message is never printed twice.
            const QList<QByteArray> lines = finished.errors.trimmed().split('\n');
            QCOMPARE(QSet<QByteArray>(lines.begin(), lines.end()).size(), lines.size());
            // Checked after each of the two runs, so neither run leaves anything behind.
            QCOMPARE(writtenFiles(folder), QStringList());
        }
    }

    void stopSignalEndsTheRunAndLeavesNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void stopSignalEndsTheRunAndLeavesNothing()
    {
        QFETCH(int, signal);
        const QString folder = newFolder("stopped");
        QProcess process;
        // Runs in sources(), while the output goes to its own folder.
        process.setWorkingDirectory(sources());
        // av and its FFmpeg read nothing from the test's own input.
        process.setStandardInputFile(QProcess::nullDevice());
        // long.avi takes long enough to convert that the signal arrives mid-run.
        process.start(avProgram,
                      conversionArguments(source("long.avi"), Settings(), folder + "/long.mp4"));
        QVERIFY(process.waitForStarted());

        // Stops it once FFmpeg has started writing.
        qint64 ffmpegPid = 0;
        // The lambda is called again on each poll for up to 20 s; when several children are named
        // ffmpeg, the last one found is kept.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto& [pid, name] : Processes::ChildrenOf(process.processId())) {
                    if (name == "ffmpeg")
                        ffmpegPid = pid;
                }
                return ffmpegPid != 0 && !writtenFiles(folder).isEmpty();
            }(),
            20'000);
        // While FFmpeg writes, the only name in the folder is a hidden one of the run, not the
        // output name.
        QVERIFY(writtenFiles(folder).constFirst().startsWith(".av-"));
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);

        QVERIFY(process.waitForFinished(5'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The normal exit and the status 128 + signal (SIGTERM 15 gives 143) show that av catches
        // the signal and exits by itself.
        QCOMPARE(process.exitCode(), 128 + signal);
        QVERIFY(process.readAllStandardError().trimmed().endsWith("av: stopped by signal " +
                                                                  QByteArray::number(signal)));
        // /proc holds an entry for every running process on Linux, so its absence shows that
        // FFmpeg was stopped too.
        QVERIFY2(!QFileInfo::exists("/proc/" + QString::number(ffmpegPid)), "ffmpeg still runs");
        // The hidden work file is removed as well.
        QCOMPARE(writtenFiles(folder), QStringList());
    }

    // Hostile names, links, signals and options: whatever happens, av leaves in the output
    // folder only what the row names (the output, what the test planted, and after a kill
    // only the hidden names of that run), touches no file it was not asked to write, lets
    // no FFmpeg run on, and ends with one plain line that says why.
    //
    // Columns: the command line ("@out" the output folder, "@src" the sources); what the test
    // plants before av starts, where "@pid" is av's process id ("link NAME": a link to a file
    // outside, "file NAME", "folder NAME", "copy SOURCE NAME", "tmpfs": a 200 KiB disk on the
    // output folder); what it does once FFmpeg writes ("kill", "remove NAME", "replace NAME
    // SOURCE"); the exit status (-9 for killed); a pattern for the last line; wildcards for the
    // names left.
    void hostileCasesLeaveNothingBehind_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("during");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("left");

        const Settings settings;
        // The application's command line, with more options before the output.
        const auto movie = [&](const QString& source, const QString& output,
                               const QStringList& more = {}) {
            // A source starting with '@' ("@out/…" or "@out") is taken as it is, and any other
            // source is placed under "@src/"; the output always goes under "@out/".
            QStringList arguments = conversionArguments(
                source.startsWith('@') ? source : "@src/" + source, settings, "@out/" + output);
            for (const QString& option : more)
                arguments.insert(arguments.size() - 1, option);
            return arguments;
        };
        const auto pictures = [](const QString& source, const QStringList& options,
                                 const QString& output) {
            // A plain FFmpeg-style line: input, options, then -y and the output.
            return QStringList{"-i", source} + options + QStringList{"-y", output};
        };
        // The thumbnail options without the input and output, for pictures().
        const QStringList thumbnail{"-vframes", "1", "-ss", "3", "-t", "0.001"};
        // 246 + 4 = 250 bytes, below the 255-byte name limit that the later row passes with 252 +
        // 4 = 256.
        const QString longMovieName = QString(246, 'm') + ".mp4";
        // 243 + 6 = 249 bytes as a pattern, 248 once "%d" becomes "1".
        const QString longPictureName = QString(243, 'p') + "%d.jpg";

        QTest::newRow("link planted at the hidden name of a movie")
            << movie("clip.avi", "out.mp4") << "link .av-@pid-out.mp4"
            << "" << 0 << "" << QStringList{".av-@pid-out.mp4", "out.mp4"};
        QTest::newRow("link planted at the hidden name of a thumbnail")
            << pictures("@src/clip.avi", thumbnail, "@out/thumb%d.jpg")
            << "link .av-@pid-thumb1.jpg"
            << "" << 0 << "" << QStringList{".av-@pid-thumb1.jpg", "thumb1.jpg"};
        QTest::newRow("movie name of 250 bytes") << movie("clip.avi", longMovieName) << ""
                                                 << "" << 0 << "" << QStringList{longMovieName};
        QTest::newRow("picture name of 249 bytes")
            << pictures("@src/clip.avi", thumbnail, "@out/" + longPictureName) << ""
            << "" << 0 << "" << QStringList{QString(longPictureName).replace("%d", "1")};
        QTest::newRow("av killed while FFmpeg writes")
            << movie("long.avi", "long.mp4") << ""
            << "kill" << -9 << "" << QStringList{".av-@pid-*"};
        QTest::newRow("length of zero")
            << movie("clip.avi", "out.mp4", {"-t", "0"}) << ""
            << "" << 2 << "^av: -t 0 asks for nothing: the length must be above 0$"
            << QStringList();
        QTest::newRow("start past the end")
            << movie("clip.avi", "out.mp4", {"-ss", "100"}) << ""
            << "" << 1
            << "^av: nothing was converted: \\S+/clip.avi ends before 100 s, where the "
               "conversion was asked to start$"
            << QStringList();
        QTest::newRow("start past the end, seeking the input")
            << QStringList{"-ss", "00:01:40"} + movie("clip.avi", "out.mp4") << ""
            << "" << 1 << "^av: nothing was converted: \\S+/clip.avi ends before 00:01:40, where"
            << QStringList();
        QTest::newRow("tiny frame rate")
            << movie("clip.avi", "out.mp4", {"-r", "0.0000001"}) << ""
            << "" << 2 << "^av: -r needs a frame rate from 1 to 1000, not '0.0000001'$"
            << QStringList();
        QTest::newRow("picture sequence over its input")
            << pictures("@out/pic2.jpg", {"-vframes", "3"}, "@out/pic%d.jpg")
            << "copy clip.avi pic2.jpg"
            << "" << 1 << "^av: a picture of \\S+/pic%d.jpg would replace the source$"
            << QStringList{"pic2.jpg"};
        QTest::newRow("pattern FFmpeg cannot number")
            << pictures("@src/clip.avi", {"-vframes", "3"}, "@out/p%999d.jpg") << ""
            << "" << 1 << "^av: " << QStringList();
        QTest::newRow("output folder that is a file")
            << movie("clip.avi", "afile/out.mp4") << "file afile"
            << "" << 1
            << "^av: cannot write \\S+/afile/out.mp4: \\S+/afile is a file, not a folder$"
            << QStringList{"afile"};
        QTest::newRow("output folder missing")
            << movie("clip.avi", "nowhere/out.mp4") << ""
            << "" << 1 << "^av: the output folder \\S+/nowhere does not exist$" << QStringList();
        QTest::newRow("output folder removed during the conversion")
            << movie("long.avi", "sub/out.mp4") << "folder sub"
            << "remove sub" << 1
            << "^av: cannot write \\S+/sub/out.mp4: its folder was removed during the "
               "conversion$"
            << QStringList();
        QTest::newRow("source replaced during the conversion")
            << movie("@out/source.avi", "out.mp4") << "copy long.avi source.avi"
            << "replace source.avi clip.avi" << 1
            << "^av: cannot convert \\S+/source.avi: the file was changed or replaced during "
               "the conversion$"
            << QStringList{"source.avi"};
        QTest::newRow("path over the system's limit")
            << movie("clip.avi", QString(QString(200, 'd') + "/").repeated(21) + "out.mp4") << ""
            << "" << 1
            << "^av: cannot write \\S+/out.mp4: the path is longer than the system allows$"
            << QStringList();
        QTest::newRow("name over the file system's limit")
            << movie("clip.avi", QString(252, 'n') + ".mp4") << ""
            << "" << 1
            << "^av: cannot write \\S+.mp4: the name is longer than the 255 bytes the file "
               "system allows$"
            << QStringList();
        QTest::newRow("full disk")
            << movie("clip.avi", "out.mp4") << "tmpfs"
            << "" << 1 << "^av: cannot write \\S+/out.mp4: the disk is full$" << QStringList();
        QTest::newRow("video of 0x0 pictures")
            << movie("zero.avi", "out.mp4") << ""
            << "" << 1 << "^av: cannot convert \\S+/zero.avi: its picture has no size \\(0x0\\)$"
            << QStringList();
        QTest::newRow("thumbnail of 0x0 pictures")
            << pictures("@src/zero.avi", thumbnail, "@out/thumb%d.jpg") << ""
            << "" << 1 << "^av: cannot convert \\S+/zero.avi: its picture has no size \\(0x0\\)$"
            << QStringList();
        QTest::newRow("source that is a pipe")
            << movie("@out/source.avi", "out.mp4") << "fifo source.avi"
            << "" << 1
            << "^av: cannot read \\S+/source.avi: it is a pipe or a device, not a video file$"
            << QStringList{"source.avi"};
        QTest::newRow("source that is the output folder")
            << movie("@out", "out.mp4") << ""
            << "" << 1 << "^av: cannot read \\S+: it is a folder, not a video file$"
            << QStringList();
        QTest::newRow("output that is a pipe")
            << movie("clip.avi", "out.mp4") << "fifo out.mp4"
            << "" << 1 << "^av: cannot write \\S+/out.mp4: a pipe or a device has that name$"
            << QStringList{"out.mp4"};
        QTest::newRow("output that is a folder")
            << movie("clip.avi", "out.mp4") << "folder out.mp4"
            << "" << 1 << "^av: cannot write \\S+/out.mp4: a folder has that name$"
            << QStringList{"out.mp4"};
        QTest::newRow("line break in the name of a missing source")
            << movie("no\nthing.avi", "out.mp4") << ""
            << "" << 1 << "^av: cannot read \\S+/no\\?thing.avi: the file does not exist$"
            << QStringList();
    }

    void hostileCasesLeaveNothingBehind()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, plant);
        QFETCH(QString, during);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(QStringList, left);

        const QString out = newFolder("hostile");
        // Outside the output folder; planted links point here, and its content is checked at the
        // end.
        const QString victim = m_root.filePath("victim.txt");
        TestFiles::writeFile(victim, "precious");
        // Markers in the middle of an argument are replaced too, such as "@out/pic%d.jpg".
        for (QString& argument : arguments)
            argument.replace("@out", out).replace("@src", sources());

        // Started stopped, so that its process id is known before it runs.
        QProcess process;
        // Elsewhere than the output, which then holds only what av writes there.
        process.setWorkingDirectory(newFolder("hostile-work"));
        process.setStandardInputFile(QProcess::nullDevice());
        if (plant == "tmpfs") {
            // unshare -r -m gives the run a mount namespace of its own, where the tmpfs can be
            // mounted without privileges. Exit 99 means the mount failed; otherwise av runs, and
            // ls -A lists the disk on the standard output before it vanishes with the namespace,
            // and av's status is returned.
            process.start("unshare", QStringList{"-rm", "sh", "-c",
                                                 "mount -t tmpfs -o size=200k tovenar \"$0\" || "
                                                 "exit 99; \"$@\"; s=$?; ls -A \"$0\"; "
                                                 "exit $s",
                                                 out, avProgram} +
                                         arguments);
        } else {
            // The shell stops itself and, once continued, execs av under the same process id, so
            // names with that id can be planted before av runs.
            process.start("sh", QStringList{"-c", "kill -STOP $$; exec \"$0\" \"$@\"", avProgram} +
                                    arguments);
        }
        QVERIFY(process.waitForStarted());
        const QString pid = QString::number(process.processId());
        QMap<QString, QByteArray> planted;
        QStringList links;
        QStringList fifos;
        if (plant != "tmpfs") {
            // Waits until Processes::State reports the stopped shell as 'T' before planting.
            QTRY_VERIFY_WITH_TIMEOUT(Processes::State(process.processId()) == 'T', 10'000);
            for (const QString& step : plant.split(';', Qt::SkipEmptyParts)) {
                // Steps are separated by ';' and words by spaces; the last word names the entry
                // under the output folder.
                const QStringList words = QString(step).replace("@pid", pid).split(' ');
                const QString path = out + "/" + words.last();
                if (words[0] == "link") {
                    // Recorded so that the later link check allows this link.
                    QVERIFY(QFile::link(victim, path));
                    links << words.last();
                } else if (words[0] == "file") {
                    TestFiles::writeFile(path, "precious");
                    planted[path] = "precious";
                } else if (words[0] == "folder") {
                    QVERIFY(QDir().mkpath(path));
                } else if (words[0] == "fifo") {
                    // The pipe's path is kept so the end of the test can check that it is still a
                    // pipe.
                    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                    fifos << path;
                } else if (words[0] == "copy") {
                    QVERIFY(QFile::copy(source(words[1]), path));
                    // Records the copied bytes so that any change shows at the end.
                    planted[path] = TestFiles::readAll(path);
                }
            }
            // Resumes the shell, which then execs av.
            QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGCONT), 0);
        }

        if (!during.isEmpty()) {
            const QStringList words = during.split(' ');
            // Once FFmpeg runs and writes under a hidden name of this run.
            QTRY_VERIFY_WITH_TIMEOUT(!hiddenNamesOf(out, pid).isEmpty() &&
                                         Processes::ChildrenOf(process.processId()).size() == 1,
                                     30'000);
            if (words[0] == "kill") {
                // SIGKILL cannot be caught, so av gets no chance to clean up and QProcess reports
                // a crash.
                QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGKILL), 0);
            } else if (words[0] == "remove") {
                QVERIFY(QDir(out + "/" + words[1]).removeRecursively());
            } else if (words[0] == "replace") {
                const QString path = out + "/" + words[1];
                // Written beside the file first and renamed over it, so the path switches to a
                // different file in one step.
                QVERIFY(QFile::copy(source(words[2]), path + ".new"));
                QVERIFY(::rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)) == 0);
                // The new bytes become the expected content.
                planted[path] = TestFiles::readAll(path);
            }
        }

        QVERIFY(process.waitForFinished(AvRuns::kRunTimeoutMs));
        const QByteArray errors = process.readAllStandardError();
        if (status == -9) {
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        } else {
            QVERIFY2(process.exitStatus() == QProcess::NormalExit, errors.constData());
            // 99 is kept for the shell's failed mount, so it is told apart from av's own statuses.
            QVERIFY2(process.exitCode() != 99, "the test disk could not be mounted");
            QVERIFY2(process.exitCode() == status, errors.constData());
        }
        const QList<QByteArray> lines = errors.trimmed().split('\n');
        const QString last = QString::fromUtf8(lines.last());
        // An empty pattern skips the check, as in the rows that succeed or are killed.
        if (!reason.isEmpty())
            QVERIFY2(QRegularExpression(reason).match(last).hasMatch(), qPrintable(last));
        // FFmpeg's own noise and av's hidden names never reach the user.
        QVERIFY2(!errors.contains("Last message repeated"), errors.constData());
        // Matches FFmpeg's "@ 0x…" context prefixes in its log lines.
        QVERIFY2(!QRegularExpression("@ 0x[0-9a-f]+").match(QString::fromUtf8(errors)).hasMatch(),
                 errors.constData());
        QVERIFY2(!errors.contains("/proc/self/fd"), errors.constData());
        QVERIFY2(!errors.contains("file:"), errors.constData());

        // Nothing of the run goes on.
        QTRY_COMPARE_WITH_TIMEOUT(Processes::Naming(m_root.path()), QStringList(), 5'000);

        // The tmpfs is gone once the run ends, so its contents come from the ls output; otherwise
        // every entry type in the folder is listed, hidden ones included.
        QStringList entries =
            plant == "tmpfs"
                ? QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)
                : QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
        // An unchanged copy for the failure message and the checks below, while entries gets
        // consumed.
        const QStringList found = entries;
        for (const QString& pattern : left) {
            // @pid becomes the real id, and the anchors added below make each pattern match a
            // whole name.
            const auto wildcard = QRegularExpression::fromWildcard(
                QString(pattern).replace("@pid", pid), Qt::CaseSensitive,
                QRegularExpression::UnanchoredWildcardConversion);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return QRegularExpression("^" + wildcard.pattern() + "$").match(e).hasMatch();
            });
            QVERIFY2(match != entries.end(),
                     qPrintable(pattern + " missing in " + found.join(", ")));
            // Each pattern removes one matching entry, so two equal names would need two patterns.
            entries.erase(match);
        }
        QVERIFY2(entries.isEmpty(), qPrintable("left behind: " + entries.join(", ")));
        // No entry may be a symbolic link unless the test planted that link.
        for (const QString& entry : found)
            QVERIFY2(!QFileInfo(out + "/" + entry).isSymLink() || links.contains(entry),
                     qPrintable(entry + " is a link"));
        for (const QString& fifo : fifos) {
            // lstat does not follow links, so a link or a file put in place of the pipe fails this
            // check.
            struct stat info;
            QVERIFY2(::lstat(QFile::encodeName(fifo).constData(), &info) == 0 &&
                         S_ISFIFO(info.st_mode),
                     qPrintable(fifo + " was replaced"));
        }
        QCOMPARE(TestFiles::readAll(victim), QByteArray("precious"));
        // Planted files, including a swapped source, must keep exactly the bytes recorded for
        // them.
        for (auto file = planted.cbegin(); file != planted.cend(); ++file)
            QVERIFY2(TestFiles::readAll(file.key()) == file.value(),
                     qPrintable(file.key() + " changed"));
    }

    void missingFfmpegEndsWithStatus127()
    {
        const QString emptyPath = newFolder("empty-path");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // PATH names only an empty folder, so no ffmpeg can be found.
        environment.insert("PATH", emptyPath);
        const QString work = newFolder("thumbnail");
        const Finished finished =
            run(avProgram, thumbnailArguments(source("clip.avi")), work, environment);
        // 127 is the status shells use when a command is not found.
        QCOMPARE(finished.status, 127);
        QCOMPARE(finished.lastErrorLine, "av: ffmpeg not found");
        QCOMPARE(writtenFiles(work), QStringList());
    }
};

// Runs with a QCoreApplication; the moc output is included because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestAv)
#include "tst_Av.moc"
