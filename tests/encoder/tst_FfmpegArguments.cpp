/*
 * Checks that each legacy av command line becomes exactly the expected FFmpeg argument list. A
 * line is built with AvCommandLine::Conversion or written out by hand, then read by
 * parseLegacyCommandLine. Its paths are made absolute against workFolder, and it is passed to
 * movieArguments, pictureArguments or lastPictureArguments. The expected lists are put together
 * from shared pieces (quietStart, the input, stream maps, videoPart, audioPart, pspEnd), so
 * changing one piece changes every row that uses it. toStd and toQt convert between the Qt and
 * standard string lists on the way in and out.
 */
#include "FfmpegArguments.h"
#include "FilePaths.h"

#include <QTest>

#include "AvCommandLine.h"

// Each legacy command line, as the application sends it, and the FFmpeg arguments it
// becomes. av runs in the work folder /work/Tovenar.
namespace {

// Relative names are joined to this folder ("clip.avi" becomes /work/Tovenar/clip.avi); absolute
// names such as /out/clip.mp4 stay as they are.
const QString workFolder = QStringLiteral("/work/Tovenar");

std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

QStringList toQt(const std::vector<std::string>& list)
{
    QStringList result;
    for (const std::string& item : list)
        result << QString::fromStdString(item);
    return result;
}

LegacyRequest parse(const QStringList& legacy)
{
    return parseLegacyCommandLine(toStd(legacy));
}

std::string absolute(const std::string& path)
{
    return absolutePath(workFolder.toStdString(), path);
}

// Every expected list starts with these: no banner, no reading of standard input, no stats, errors
// only, and overwriting.
const QStringList quietStart{"-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};

// The conversion command line of the application with its eleven values.
QStringList conversion(const QString& source, const QString& size, const QString& rate,
                       int videoKbps, const QString& aspect, int channels, int audioKbps,
                       int sampleRate, const QString& title, int volume, const QString& output)
{
    // The nine settings go in as strings, in the order Conversion takes them, between the source
    // and the output.
    return AvCommandLine::Conversion(source,
                                     {size, rate, QString::number(videoKbps), aspect,
                                      QString::number(channels), QString::number(audioKbps),
                                      QString::number(sampleRate), title, QString::number(volume)},
                                     output);
}

// The source's display shape fitted whole into a 320 x 240 frame shown at 4:3, and into a
// 368 x 208 frame shown at 16:9: scaled, made 4:2:0, centred with black bars.
const QString fit320x240at4by3 =
    "scale=w='if(gte(dar,(4/3)),320,max(2,2*round(320*dar/(4/3)/2)))':"
    "h='if(gte(dar,(4/3)),max(2,2*round(240*(4/3)/dar/2)),240)',format=yuv420p,"
    "pad=320:240:(ow-iw)/2:(oh-ih)/2:black";
// For a 4:3 source in the 368x208 frame, gte(1.333,1.778) is false, so w =
// 2*round(368*1.333/1.778/2) = 276, h = 208, and pad adds bars of 46 pixels on each side. For a
// 16:9 source in the 320x240 frame, w = 320, h = 2*round(240*1.333/1.778/2) = 180, with bars of 30
// pixels above and below.
const QString fit368x208at16by9 =
    "scale=w='if(gte(dar,(16/9)),368,max(2,2*round(368*dar/(16/9)/2)))':"
    "h='if(gte(dar,(16/9)),max(2,2*round(208*(16/9)/dar/2)),208)',format=yuv420p,"
    "pad=368:208:(ow-iw)/2:(oh-ih)/2:black";

// The fps filter comes before the fit, and the order of the options matters because whole lists
// are compared. videoRate already carries its "k" suffix.
QStringList videoPart(const QString& size, const QString& rate, const QString& videoRate,
                      const QString& aspect, const QString& fit = fit320x240at4by3)
{
    return {"-vf",      "fps=" + rate + "," + fit,
            "-flags:v", "+bitexact+mv4",
            "-c:v",     "libxvid",
            "-g",       "300",
            "-s",       size,
            "-r",       rate,
            "-b:v",     videoRate,
            "-aspect",  aspect};
}

QStringList audioPart(const QString& channels, const QString& audioRate, const QString& sampleRate)
{
    return {"-flags:a", "+bitexact", "-c:a",    "aac", "-ac",
            channels,   "-b:a",      audioRate, "-ar", sampleRate};
}

// A still picture keeps the frame as the source shows it, in square pixels.
const QString squarePixels = "scale=w='max(1,round(iw*sar))':h=ih,setsar=1";

// Matches defaultConversion: 576 kbps becomes "576k" and 128 becomes "128k".
const QStringList defaultVideo = videoPart("320x240", "15.00", "576k", "4:3");
const QStringList defaultAudio = audioPart("2", "128k", "44100");
// Capital V takes the first video stream that is not an attached picture; audio is the first audio
// stream.
const QStringList mapFirstStreams{"-map", "0:V:0", "-map", "0:a:0"};
// The output is written with a file: prefix, so a name is never taken as a protocol.
const QStringList pspEnd{"-f", "psp", "-vstats", "-vstats_version", "1", "file:/out/clip.mp4"};

// The title metadata comes just before the format, the stats options and the output.
QStringList withTitle(const QString& title)
{
    return QStringList{"-metadata", "title=" + title} + pspEnd;
}

const QStringList defaultConversion = conversion("clip.avi", "320x240", "15.00", 576, "4:3", 2, 128,
                                                 44100, "Holiday", 100, "/out/clip.mp4");

} // namespace

// Lets Sound serve as a QTest data column.
Q_DECLARE_METATYPE(Sound)

class TestFfmpegArguments : public QObject
{
    Q_OBJECT

private slots:
    void movie_data()
    {
        QTest::addColumn<QStringList>("legacy");
        QTest::addColumn<Sound>("sound");
        QTest::addColumn<QStringList>("expected");

        const QStringList input{"-i", "file:/work/Tovenar/clip.avi"};
        const QStringList defaultTail = defaultVideo + defaultAudio + withTitle("Holiday");

        QTest::newRow("application defaults") << defaultConversion << Sound::FirstTrack
                                              << quietStart + input + mapFirstStreams + defaultTail;

        // The legacy options are in another order, with extras such as -muxvb 768 and -vol 100;
        // these leave no trace, so the result matches the defaults.
        QStringList shuffled{"-f",  "psp",     "-title",   "Holiday",      "-vstats",   "-muxvb",
                             "768", "-ar",     "44100",    "-ab",          "128",       "-ac",
                             "2",   "-aspect", "4:3",      "-acodec",      "aac",       "-b",
                             "576", "-r",      "15.00",    "-s",           "320x240",   "-4mv",
                             "-g",  "300",     "-vcodec",  "xvid",         "-bitexact", "-vol",
                             "100", "-i",      "clip.avi", "/out/clip.mp4"};
        QTest::newRow("options in another order, input last")
            << shuffled << Sound::FirstTrack << quietStart + input + mapFirstStreams + defaultTail;

        // A 16:9 aspect with 368x208 uses the widescreen fit; 384 and 64 kbps become "384k" and
        // "64k".
        QTest::newRow("widescreen, NTSC rate, mono, low rates")
            << conversion("clip.avi", "368x208", "29.97", 384, "16:9", 1, 64, 22050, "Holiday", 100,
                          "/out/clip.mp4")
            << Sound::FirstTrack
            << quietStart + input + mapFirstStreams +
                   videoPart("368x208", "29.97", "384k", "16:9", fit368x208at16by9) +
                   audioPart("1", "64k", "22050") + withTitle("Holiday");

        // The comma becomes a point in both the fps filter and -r: "23,98" gives 23.98.
        QTest::newRow("frame rate with a decimal comma")
            << conversion("clip.avi", "320x240", "23,98", 576, "4:3", 2, 128, 44100, "Holiday", 100,
                          "/out/clip.mp4")
            << Sound::FirstTrack
            << quietStart + input + mapFirstStreams + videoPart("320x240", "23.98", "576k", "4:3") +
                   defaultAudio + withTitle("Holiday");

        // Volume 100 adds no filter. Any other value, including 0 and values above 100, adds -af
        // volume=N/100, so 50 gives half volume.
        const QStringList volumeRows[] = {
            {"50", "volume=50/100"}, {"300", "volume=300/100"}, {"0", "volume=0/100"}};
        for (const QStringList& row : volumeRows) {
            QTest::addRow("volume %s%%", qPrintable(row[0]))
                << conversion("clip.avi", "320x240", "15.00", 576, "4:3", 2, 128, 44100, "Holiday",
                              row[0].toInt(), "/out/clip.mp4")
                << Sound::FirstTrack
                << quietStart + input + mapFirstStreams + defaultVideo + defaultAudio +
                       QStringList{"-af", row[1]} + withTitle("Holiday");
        }

        // Titles pass through unchanged, and an empty title still gives "title=". A character
        // beyond 16 bits becomes the replacement character U+FFFD, while accented letters are
        // kept.
        const QStringList titleRows[] = {
            {"empty", "", ""},
            {"quotes", "He said \"go\" 'now'", "He said \"go\" 'now'"},
            {"accents", "Café déjà vu", "Café déjà vu"},
            {"emoji beyond 16 bits", "Fun 😀!", "Fun \uFFFD!"},
        };
        for (const QStringList& row : titleRows) {
            QStringList legacy = conversion("clip.avi", "320x240", "15.00", 576, "4:3", 2, 128,
                                            44100, row[1], 100, "/out/clip.mp4");
            QTest::addRow("title, %s", qPrintable(row[0]))
                << legacy << Sound::FirstTrack
                << quietStart + input + mapFirstStreams + defaultVideo + defaultAudio +
                       withTitle(row[2]);
        }

        // Silence adds anullsrc as a second input; sound is mapped from input 1, and -shortest
        // ends the file with the picture.
        QTest::newRow("source without sound: silent track as long as the picture")
            << defaultConversion << Sound::Silence
            << quietStart + input + QStringList{"-f",    "lavfi", "-i",    "anullsrc", "-map",
                                                "0:V:0", "-map",  "1:a:0", "-shortest"} +
                   defaultTail;

        // Names starting with a dash or holding a colon are still joined to the folder and given
        // the file: prefix; the space in the output name is kept.
        QTest::newRow("names that read as options or protocols stay file names")
            << conversion("-concat:x.avi", "320x240", "15.00", 576, "4:3", 2, 128, 44100, "Holiday",
                          100, "/out/-my clip.mp4")
            << Sound::FirstTrack
            << quietStart + QStringList{"-i", "file:/work/Tovenar/-concat:x.avi"} +
                   mapFirstStreams + defaultVideo + defaultAudio +
                   QStringList{"-metadata", "title=Holiday",   "-f", "psp",
                               "-vstats",   "-vstats_version", "1",  "file:/out/-my clip.mp4"};
    }

    void movie()
    {
        QFETCH(QStringList, legacy);
        QFETCH(Sound, sound);
        QFETCH(QStringList, expected);
        // Input and output are made absolute here, before the arguments are built, as av does in
        // its work folder.
        const LegacyRequest request = parse(legacy);
        QCOMPARE(
            toQt(movieArguments(request, absolute(request.input), absolute(request.output), sound)),
            expected);
    }

    void pictures_data()
    {
        QTest::addColumn<QStringList>("legacy");
        QTest::addColumn<QStringList>("expected");

        // The -vframes given before -i becomes -frames:v after the input, while -ss and -t after
        // -i stay output options. -y is dropped because quietStart already has it. Pictures map
        // the first video stream with lowercase v and keep square pixels.
        QTest::newRow("thumbnail: frame limit before -i still limits the output")
            << QStringList{"-vframes", "1",          "-i", "/home/ann/My Clip.avi",
                           "-ss",      "3",          "-t", "0.001",
                           "-y",       "thumb%d.jpg"}
            << quietStart + QStringList{"-i",
                                        "file:/home/ann/My Clip.avi",
                                        "-map",
                                        "0:v:0",
                                        "-frames:v",
                                        "1",
                                        "-ss",
                                        "3",
                                        "-t",
                                        "0.001",
                                        "-vf",
                                        squarePixels,
                                        "file:/work/Tovenar/thumb%d.jpg"};

        // A seek written before -i stays before the input.
        QTest::newRow("a seek before -i seeks the input")
            << QStringList{"-ss", "00:01:02.5", "-i", "clip.mpg", "-vframes", "2", "still%02d.png"}
            << quietStart + QStringList{"-ss",
                                        "00:01:02.5",
                                        "-i",
                                        "file:/work/Tovenar/clip.mpg",
                                        "-map",
                                        "0:v:0",
                                        "-frames:v",
                                        "2",
                                        "-vf",
                                        squarePixels,
                                        "file:/work/Tovenar/still%02d.png"};
    }

    void pictures()
    {
        QFETCH(QStringList, legacy);
        QFETCH(QStringList, expected);
        const LegacyRequest request = parse(legacy);
        QCOMPARE(toQt(pictureArguments(request, absolute(request.input), absolute(request.output))),
                 expected);
    }

    // Both seeks and -t disappear; the frame is picked by number with select, with the comma
    // escaped for the filter graph. It is fitted to the -s size without format=yuv420p, and -s
    // itself is kept.
    void lastPictureIsPickedByItsNumberWithoutTheSeeks()
    {
        const LegacyRequest request =
            parse({"-ss", "1", "-vframes", "1", "-i", "short.avi", "-ss", "3", "-t", "0.001", "-y",
                   "-s", "160x120", "thumb%d.jpg"});
        const QStringList expected =
            quietStart +
            QStringList{"-i",
                        "file:/work/Tovenar/short.avi",
                        "-map",
                        "0:v:0",
                        "-frames:v",
                        "1",
                        "-vf",
                        "select=eq(n\\,49),"
                        "scale=w='if(gte(dar,(160/120)),160,max(2,2*round(160*dar/"
                        "(160/120)/2)))':h='if(gte(dar,(160/120)),max(2,2*round(120*"
                        "(160/120)/dar/2)),120)',pad=160:120:(ow-iw)/2:(oh-ih)/2:black",
                        "-s",
                        "160x120",
                        "file:/work/Tovenar/.av-7-thumb%d.jpg"};
        // The frame number 49 and the output name are passed in; the name is used as given, with
        // only the file: prefix added.
        QCOMPARE(toQt(lastPictureArguments(request, absolute(request.input),
                                           "/work/Tovenar/.av-7-thumb%d.jpg", 49)),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestFfmpegArguments)
#include "tst_FfmpegArguments.moc"
