/*
 * Checks ReadCommandLine, IsCommandLineRun, HelpText and VersionText against the conversion
 * window. Each option value must land on the same item index that a default TConversionChoices
 * uses, and any value the window does not list must fail. A TCommandLine carries the result in
 * Action (Convert, Wrong, Help, Version or Window), with Choices, Inputs, Quiet and Error filled
 * in as fits. Each data-driven slot pairs a _data table of argument lists with a body that parses
 * every row and compares the fields that row names. Help and version outrank every other argument,
 * and only the program's own options keep a run away from the window.
 */
#include "ConversionSettings.h"
#include "ConvertOptions.h"

#include <QDir>
#include <QTest>

// The options of `tovenar --convert`: every value the window offers, and nothing else.
class TestConvertOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAreTheWindows();
    void valuesGiveTheWindowsItems_data();
    void valuesGiveTheWindowsItems();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void pathsAreTakenFromTheCurrentFolder();
    void helpAndVersionGoFirst();
    void onlyOwnArgumentsLeaveTheWindowAside_data();
    void onlyOwnArgumentsLeaveTheWindowAside();
    void helpListsEveryOptionWithItsValues();
};

void TestConvertOptions::defaultsAreTheWindows()
{
    // With nothing but --convert and one file, every choice must equal a default-constructed
    // TConversionChoices, so the command line and the window start from the same items.
    const TCommandLine command = ReadCommandLine({"--convert", "a.avi"});
    QCOMPARE(command.Action, TCommandAction::Convert);
    const TConversionChoices window;
    // The output folder is checked against DefaultOutputFolder() rather than against a field of
    // the window's defaults.
    QCOMPARE(command.Choices.OutputFolder, DefaultOutputFolder());
    QCOMPARE(command.Choices.ResolutionIndex, window.ResolutionIndex);
    QCOMPARE(command.Choices.Aspect, window.Aspect);
    QCOMPARE(command.Choices.FrameRateIndex, window.FrameRateIndex);
    QCOMPARE(command.Choices.VideoBitRateIndex, window.VideoBitRateIndex);
    QCOMPARE(command.Choices.AudioBitRateIndex, window.AudioBitRateIndex);
    QCOMPARE(command.Choices.SampleRateIndex, window.SampleRateIndex);
    QCOMPARE(command.Choices.ChannelsIndex, window.ChannelsIndex);
    QCOMPARE(command.Choices.VolumeIndex, window.VolumeIndex);
    // Without --title the title stays an empty QString, and without --quiet progress is shown.
    QCOMPARE(command.Choices.Title, QString());
    QVERIFY(!command.Quiet);
}

// Each row gives the options, a key into the chosen map of valuesGiveTheWindowsItems, and the
// expected index in the window's list. The lists run in the order that wrongCommandLines_data
// spells out, so resolutions go from 176x120 (0) to 480x160 (8) and 368x208 is 4.
void TestConvertOptions::valuesGiveTheWindowsItems_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");

    QTest::newRow("resolution") << QStringList{"--resolution", "480x160"} << "resolution" << 8;
    // The option=value form is read the same as two separate arguments.
    QTest::newRow("resolution, first, = form")
        << QStringList{"--resolution=176x120"} << "resolution" << 0;
    // Spaces around the x, as the window shows its items, are accepted.
    QTest::newRow("resolution as the window writes it")
        << QStringList{"--resolution", "368 x 208"} << "resolution" << 4;
    QTest::newRow("frame rate 29.97") << QStringList{"--frame-rate", "29.97"} << "frame" << 2;
    // Unit suffixes such as "fps", "kbps", "Hz" and "%" are accepted after the number, with or
    // without a space.
    QTest::newRow("frame rate 24 fps") << QStringList{"--frame-rate", "24 fps"} << "frame" << 1;
    QTest::newRow("video 1500") << QStringList{"--video-bitrate", "1500"} << "video" << 8;
    QTest::newRow("video 128kbps") << QStringList{"--video-bitrate=128kbps"} << "video" << 0;
    QTest::newRow("audio 32") << QStringList{"--audio-bitrate", "32"} << "audio" << 0;
    QTest::newRow("audio 576") << QStringList{"--audio-bitrate", "576"} << "audio" << 11;
    QTest::newRow("mono") << QStringList{"--channels", "1"} << "channels" << 0;
    QTest::newRow("same rate") << QStringList{"--sample-rate", "same"} << "rate" << 0;
    // Matching of "same" ignores case.
    QTest::newRow("same rate, capital") << QStringList{"--sample-rate", "Same"} << "rate" << 0;
    QTest::newRow("24000") << QStringList{"--sample-rate", "24000"} << "rate" << 1;
    QTest::newRow("48000 Hz") << QStringList{"--sample-rate", "48000 Hz"} << "rate" << 3;
    QTest::newRow("volume 50") << QStringList{"--volume", "50"} << "volume" << 0;
    QTest::newRow("volume 300%") << QStringList{"--volume", "300%"} << "volume" << 5;
    // For aspect the index points into AspectItems, and the value itself is compared with
    // c.Aspect.
    QTest::newRow("16:9") << QStringList{"--aspect", "16:9"} << "aspect" << 1;
}

void TestConvertOptions::valuesGiveTheWindowsItems()
{
    QFETCH(QStringList, options);
    QFETCH(QString, field);
    QFETCH(int, index);

    const TCommandLine command =
        ReadCommandLine(QStringList{"--convert"} + options + QStringList{"a.avi"});
    QVERIFY2(command.Action == TCommandAction::Convert, qPrintable(command.Error));
    const TConversionChoices& c = command.Choices;
    // Aspect is held as an item value rather than an index, so rows for it compare c.Aspect with
    // AspectItems[index] instead of reading this map.
    const QMap<QString, int> chosen{
        {"resolution", c.ResolutionIndex}, {"frame", c.FrameRateIndex},
        {"video", c.VideoBitRateIndex},    {"audio", c.AudioBitRateIndex},
        {"channels", c.ChannelsIndex},     {"rate", c.SampleRateIndex},
        {"volume", c.VolumeIndex},         {"aspect", int(AspectItems.size())}};
    if (field == "aspect")
        QCOMPARE(c.Aspect, AspectItems[index]);
    else
        QCOMPARE(chosen.value(field), index);
    // The other choices keep the window's defaults.
    const TConversionChoices window;
    // Counts how many of the eight choices still equal the window's defaults. Every row picks a
    // non-default item (for example volume 50 is index 0 while the default 100 is 1), so exactly
    // seven must match.
    int unchanged = 0;
    unchanged += c.ResolutionIndex == window.ResolutionIndex;
    unchanged += c.FrameRateIndex == window.FrameRateIndex;
    unchanged += c.VideoBitRateIndex == window.VideoBitRateIndex;
    unchanged += c.AudioBitRateIndex == window.AudioBitRateIndex;
    unchanged += c.ChannelsIndex == window.ChannelsIndex;
    unchanged += c.SampleRateIndex == window.SampleRateIndex;
    unchanged += c.VolumeIndex == window.VolumeIndex;
    unchanged += c.Aspect == window.Aspect;
    QCOMPARE(unchanged, 7);
    // The one "a.avi" after the options is the only input.
    QCOMPARE(command.Inputs.size(), 1);
}

// Each row gives a full command line and a part of the error text; the check only needs the error
// to contain that part.
void TestConvertOptions::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // The full form names the option and its value, then lists the allowed values in window order.
    QTest::newRow("frame rate 25") << QStringList{"--convert", "--frame-rate", "25", "a.avi"}
                                   << "--frame-rate 25: the value must be one of: 15, 24, 29.97";
    QTest::newRow("frame rate 30")
        << QStringList{"--convert", "--frame-rate=30", "a.avi"} << "one of: 15, 24, 29.97";
    QTest::newRow("resolution not offered")
        << QStringList{"--convert", "--resolution", "640x480", "a.avi"}
        << "one of: 176x120, 240x176, 320x176, 320x240, 368x208, 384x160, 416x176, 400x192, "
           "480x160";
    QTest::newRow("aspect") << QStringList{"--convert", "--aspect", "5:4", "a.avi"}
                            << "one of: 4:3, 16:9";
    QTest::newRow("three channels")
        << QStringList{"--convert", "--channels", "3", "a.avi"} << "one of: 1, 2";
    QTest::newRow("sample rate") << QStringList{"--convert", "--sample-rate", "22050", "a.avi"}
                                 << "one of: same, 24000, 44100, 48000";
    QTest::newRow("video bit rate") << QStringList{"--convert", "--video-bitrate", "1000", "a.avi"}
                                    << "one of: 128, 192, 256, 384, 512, 576, 640, 768, 1500";
    QTest::newRow("audio bit rate") << QStringList{"--convert", "--audio-bitrate", "-1", "a.avi"}
                                    << "one of: 32, 48, 64, 96, 128, 160, 192, 224, 256, 320, "
                                       "384, 576";
    // 256 characters is one over the limit.
    QTest::newRow("title over 255 characters")
        << QStringList{"--convert", "--title", QString(256, QLatin1Char('t')), "a.avi"}
        << "--title: at most 255 characters, as in the window";
    QTest::newRow("volume") << QStringList{"--convert", "--volume", "75", "a.avi"}
                            << "one of: 50, 100, 150, 200, 250, 300";
    // An empty value after "=" is rejected like any value that is not offered, and the allowed
    // list is still given.
    QTest::newRow("empty value") << QStringList{"--convert", "--volume=", "a.avi"}
                                 << "one of: 50, 100";
    QTest::newRow("unknown option")
        << QStringList{"--convert", "--speed", "2", "a.avi"} << "unknown option --speed";
    QTest::newRow("short unknown option")
        << QStringList{"--convert", "-x", "a.avi"} << "unknown option -x";
    // --title as the last argument has nothing after it to take.
    QTest::newRow("value missing")
        << QStringList{"--convert", "a.avi", "--title"} << "--title needs a value";
    // An empty string passed to --output is rejected rather than taken as the current folder.
    QTest::newRow("empty output") << QStringList{"--convert", "--output", "", "a.avi"}
                                  << "--output needs a folder";
    // Options without any file or folder cannot convert anything.
    QTest::newRow("no files") << QStringList{"--convert", "--quiet"}
                              << "--convert needs at least one file or folder";
}

void TestConvertOptions::wrongCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const TCommandLine command = ReadCommandLine(arguments);
    QCOMPARE(command.Action, TCommandAction::Wrong);
    // The whole error text is printed when the part is not found.
    QVERIFY2(command.Error.contains(error), qPrintable(command.Error));
}

void TestConvertOptions::pathsAreTakenFromTheCurrentFolder()
{
    const QString current = QDir::currentPath();
    // --title before --convert still counts, and its value is taken even though it starts with
    // "--". A lone "--" ends the options, so "--odd name.avi" is an input. Relative paths get the
    // current folder in front, the output folder gets a trailing slash, and an absolute path stays
    // as given.
    const TCommandLine command =
        ReadCommandLine({"--title", "-- not an option", "--convert", "--output", "out/psp",
                         "clip.avi", "--", "--odd name.avi", "/abs/x.mov"});
    QCOMPARE(command.Action, TCommandAction::Convert);
    QCOMPARE(command.Choices.OutputFolder, current + "/out/psp/");
    QCOMPARE(command.Choices.Title, "-- not an option");
    QCOMPARE(command.Inputs,
             QStringList({current + "/clip.avi", current + "/--odd name.avi", "/abs/x.mov"}));
}

void TestConvertOptions::helpAndVersionGoFirst()
{
    // --help wins even over an invalid --frame-rate 25 that would otherwise make the command line
    // Wrong.
    QCOMPARE(ReadCommandLine({"--convert", "--frame-rate", "25", "--help"}).Action,
             TCommandAction::Help);
    QCOMPARE(ReadCommandLine({"-h"}).Action, TCommandAction::Help);
    QCOMPARE(ReadCommandLine({"--version", "a.avi"}).Action, TCommandAction::Version);
    // Without any of the program's options, files are left for the window, and so is an empty
    // command line.
    QCOMPARE(ReadCommandLine({"a.avi"}).Action, TCommandAction::Window);
    QCOMPARE(ReadCommandLine({}).Action, TCommandAction::Window);
}

// Rows are raw argv bytes; commandLine is true when the run should go without the window.
void TestConvertOptions::onlyOwnArgumentsLeaveTheWindowAside_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<bool>("commandLine");

    QTest::newRow("nothing") << QList<QByteArray>{} << false;
    QTest::newRow("files for the window") << QList<QByteArray>{"a.avi", "b.avi"} << false;
    // A Qt option such as -platform is not one of the program's own.
    QTest::newRow("Qt's own option") << QList<QByteArray>{"-platform", "xcb"} << false;
    QTest::newRow("convert") << QList<QByteArray>{"--convert", "a.avi"} << true;
    QTest::newRow("convert later") << QList<QByteArray>{"--quiet", "--convert", "a"} << true;
    QTest::newRow("help") << QList<QByteArray>{"--help"} << true;
    QTest::newRow("-h") << QList<QByteArray>{"-h"} << true;
    QTest::newRow("version") << QList<QByteArray>{"--version"} << true;
    // After "--", "--convert" is a file name.
    QTest::newRow("a file named --convert") << QList<QByteArray>{"--", "--convert"} << false;
}

void TestConvertOptions::onlyOwnArgumentsLeaveTheWindowAside()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(bool, commandLine);

    // argv starts with the program name, as main receives it; the QByteArrays it points into live
    // until the end of the slot.
    std::vector<const char*> argv{"tovenar"};
    for (const QByteArray& argument : arguments)
        argv.push_back(argument.constData());
    QCOMPARE(IsCommandLineRun(int(argv.size()), argv.data()), commandLine);
}

void TestConvertOptions::helpListsEveryOptionWithItsValues()
{
    const QString help = HelpText();
    // Each option must appear with its placeholder word where it takes a value.
    for (const char* option :
         {"--convert", "--output DIR", "--resolution WxH", "--aspect", "--frame-rate",
          "--video-bitrate KBPS", "--audio-bitrate KBPS", "--channels", "--sample-rate",
          "--volume PERCENT", "--title TEXT", "--quiet", "--help", "--version"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(help.contains(DefaultOutputFolder()));
    // Every list starts with its default marked "(default)", followed by the other items in window
    // order; 320x240 is index 3 among the resolutions.
    QVERIFY(help.contains("320x240 (default), 176x120, 240x176, 320x176, 368x208, 384x160, "
                          "416x176, 400x192, 480x160"));
    QVERIFY(help.contains("4:3 (default), 16:9"));
    QVERIFY(help.contains("15 (default), 24, 29.97"));
    QVERIFY(help.contains("576 (default), 128, 192, 256, 384, 512, 640, 768, 1500"));
    QVERIFY(help.contains("128 (default), 32, 48, 64, 96, 160, 192, 224, 256, 320, 384, 576"));
    QVERIFY(help.contains("2 (default), 1"));
    QVERIFY(help.contains("44100 (default), same, 24000, 48000"));
    QVERIFY(help.contains("100 (default), 50, 150, 200, 250, 300"));
    // The help also documents the exit status.
    QVERIFY(help.contains("Exit status: 0"));
    // The version line is the program name, the TOVENAR_VERSION macro and a newline, joined by
    // string literal concatenation.
    QCOMPARE(VersionText(), "tovenar " TOVENAR_VERSION "\n");
}

// The command line needs no GUI application.
QTEST_GUILESS_MAIN(TestConvertOptions)
#include "tst_ConvertOptions.moc"
