/*
 * Checks the encoder command built for one conversion job. It covers how job settings become an
 * argument list and how that list reads as one line of text. It also covers the output path and
 * thumbnail command a source gets, and where the encoder program lies. Each slot starts from
 * defaultJob, changes only the fields it is about, and finds a value by the flag just before it,
 * so most checks hold whatever order the other arguments take. The frame-rate slot switches both
 * Qt's default locale and the C numeric locale and sets them back to C at its end.
 */
#include "EncoderCommands.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QLocale>
#include <QTest>

#include <clocale>

#include "AvCommandLine.h"

namespace {

// With a source of /v/clip.avi these settings give the full line expected in commandLineText;
// Title stays empty, so the title there comes from the source's name.
TJobSettings defaultJob()
{
    TJobSettings job;
    job.FrameSize = {320, 240};
    job.Aspect = QStringLiteral("4:3");
    job.Channels = 2;
    job.SampleRate = 44100;
    job.FrameRate = 15;
    job.VideoBitRate = 576;
    job.AudioBitRate = 128;
    job.Volume = 100;
    return job;
}

} // namespace

class TestEncoderCommands : public QObject
{
    Q_OBJECT

private slots:
    void frameRate_data();
    void frameRate();
    void conversionArguments();
    void valuesStayOneArgument_data();
    void valuesStayOneArgument();
    void emptyTitleGivesFileName_data();
    void emptyTitleGivesFileName();
    void thumbnailArguments();
    void outputFilePath_data();
    void outputFilePath();
    void commandLineText();
    void encoderProgramIsInWorkFolder();
};

void TestEncoderCommands::frameRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("15") << 15.0 << "15.00";
    QTest::newRow("24") << 24.0 << "24.00";
    QTest::newRow("29.97") << 29.97 << "29.97";
}

void TestEncoderCommands::frameRate()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    // A locale with a decimal comma must not leak into the command line.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both Qt and the C library now format numbers the German way, so a rate formatted through
    // either route would read 15,00.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    TJobSettings job = defaultJob();
    job.FrameRate = static_cast<long double>(rate);
    const QStringList arguments =
        ConversionArguments(job, QStringLiteral("/in.avi"), QStringLiteral("/out.mp4"));

    // The value right after -r needs two decimals and a full stop: 15 gives 15.00, and 29.97 stays
    // 29.97.
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("-r")) + 1), text);
    // Setting the C locale back keeps later slots from formatting under German rules.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

void TestEncoderCommands::conversionArguments()
{
    TJobSettings job = defaultJob();
    job.FrameSize = {480, 160};
    job.Aspect = QStringLiteral("16:9");
    job.Channels = 1;
    job.SampleRate = 48000;
    job.FrameRate = 29.97L;
    job.VideoBitRate = 1500;
    job.AudioBitRate = 32;
    job.Volume = 300;
    job.Title = QStringLiteral("Holiday");

    // Each setting is given as the text it must become: the frame size {480, 160} as 480x160, the
    // rate 29.97L as 29.97, and the volume 300 unchanged.
    const QStringList expected = AvCommandLine::Conversion(
        "/videos/clip.avi",
        {"480x160", "29.97", "1500", "16:9", "1", "32", "48000", "Holiday", "300"},
        "/out/clip.mp4");
    QCOMPARE(ConversionArguments(job, QStringLiteral("/videos/clip.avi"),
                                 QStringLiteral("/out/clip.mp4")),
             expected);
}

void TestEncoderCommands::valuesStayOneArgument_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    // Each row holds values that a splitting parser would break up or take for an option: blanks,
    // quotes, a leading dash, and characters outside ASCII.
    QTest::newRow("blanks") << "My Title"
                            << "/My Videos/My Clip.avi"
                            << "/My PSP/My Clip.mp4";
    QTest::newRow("quotes") << "say \"cheese\""
                            << "/v/\"quoted\".avi"
                            << "/o/\"quoted\".mp4";
    QTest::newRow("leading dash") << "-y"
                                  << "-i.avi"
                                  << "-vstats.mp4";
    QTest::newRow("non-ASCII") << "Zoë à l'été 🎬"
                               << "/vidéos/Ærø.avi"
                               << "/o/Ærø.mp4";
}

void TestEncoderCommands::valuesStayOneArgument()
{
    QFETCH(QString, title);
    QFETCH(QString, source);
    QFETCH(QString, output);
    TJobSettings job = defaultJob();
    job.Title = title;

    const QStringList arguments = ConversionArguments(job, source, output);

    // 34 is the default job's count, as in the line commandLineText expects: fifteen flag-value
    // pairs, three lone flags and the output. Any value split apart would raise it.
    QCOMPARE(arguments.size(), 34);
    // The source sits right after -i at index 1, and the output is always the last argument.
    QCOMPARE(arguments.at(1), source);
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("-title")) + 1), title);
    QCOMPARE(arguments.last(), output);
}

void TestEncoderCommands::emptyTitleGivesFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // An empty title falls back to the source's file name with only its last extension cut, so Day
    // 1.part.two.mp4 gives Day 1.part.two.
    QTest::newRow("plain") << ""
                           << "/v/clip.avi"
                           << "clip";
    QTest::newRow("blanks and dots") << ""
                                     << "/My Videos/Day 1.part.two.mp4"
                                     << "Day 1.part.two";
    QTest::newRow("no extension") << ""
                                  << "/v/holiday"
                                  << "holiday";
    QTest::newRow("non-ASCII") << ""
                               << "/vidéos/Ærø été.mov"
                               << "Ærø été";
    QTest::newRow("typed title wins") << "Holiday"
                                      << "/v/clip.avi"
                                      << "Holiday";
    // A title of one blank is not empty, so it goes through as typed instead of the file name.
    QTest::newRow("typed blank title wins") << " "
                                            << "/v/clip.avi"
                                            << " ";
}

void TestEncoderCommands::emptyTitleGivesFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    TJobSettings job = defaultJob();
    job.Title = title;
    const QStringList arguments = ConversionArguments(job, source, QStringLiteral("/o/x.mp4"));
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("-title")) + 1), expected);
}

void TestEncoderCommands::thumbnailArguments()
{
    QCOMPARE(ThumbnailArguments(QStringLiteral("/My Videos/My Clip.avi")),
             (QStringList{"-vframes", "1", "-i", "/My Videos/My Clip.avi", "-ss", "3", "-t",
                          "0.001", "-y", "thumb%d.jpg"}));
}

void TestEncoderCommands::outputFilePath_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // The output keeps the base name, drops only the last extension, and gets a lower-case .mp4 in
    // the given folder. A full stop in a folder name is not taken for an extension.
    QTest::newRow("blank kept") << "/home/me/My Videos/My Clip.avi"
                                << "/PSP/My Clip.mp4";
    QTest::newRow("last full stop only") << "/v/holiday.part1.mpeg"
                                         << "/PSP/holiday.part1.mp4";
    QTest::newRow("no extension") << "/v/clip"
                                  << "/PSP/clip.mp4";
    QTest::newRow("dot in folder only") << "/v.d/clip"
                                        << "/PSP/clip.mp4";
    QTest::newRow("already mp4") << "/v/clip.MP4"
                                 << "/PSP/clip.mp4";
}

void TestEncoderCommands::outputFilePath()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(OutputFilePath(QStringLiteral("/PSP/"), source), expected);
}

void TestEncoderCommands::commandLineText()
{
    TJobSettings job = defaultJob();
    QCOMPARE(
        CommandLineText(QStringLiteral("av"),
                        ConversionArguments(job, QStringLiteral("/v/clip.avi"),
                                            QStringLiteral("/PSP/My Clip.mp4"))),
        QStringLiteral("av -i /v/clip.avi -bitexact -vcodec xvid -g 300 -4mv -s 320x240 -r 15.00 "
                       "-b 576 -acodec aac -aspect 4:3 -ac 2 -ab 128 -ar 44100 -title clip "
                       "-vol 100 -f psp -muxvb 768 -vstats \"/PSP/My Clip.mp4\""));
    // Plain values such as 15.00 stay bare and a value with a blank is wrapped in quotes. An empty
    // value becomes two quotes, and inner quotes get a backslash inside the wrapping quotes.
    QCOMPARE(CommandLineText(QStringLiteral("av"), {QStringLiteral("-title"), QString()}),
             QStringLiteral("av -title \"\""));
    QCOMPARE(CommandLineText(QStringLiteral("av"),
                             {QStringLiteral("-title"), QStringLiteral("say \"hi\"")}),
             QStringLiteral("av -title \"say \\\"hi\\\"\""));
}

void TestEncoderCommands::encoderProgramIsInWorkFolder()
{
    // The expected path is av.exe appended straight to the folder, whose trailing slash supplies
    // the separator.
    WorkFolder = QStringLiteral("/run/user/1000/Tovenar/");
    QCOMPARE(EncoderProgram(WorkFolder), QStringLiteral("/run/user/1000/Tovenar/av.exe"));
}

QTEST_GUILESS_MAIN(TestEncoderCommands)
#include "tst_EncoderCommands.moc"
