/*
 * Tests the av command line: runAv must end with status 2 and one line on standard error for each
 * kind of bad argument, and parseLegacyCommandLine must fill a LegacyRequest from good ones. Bad
 * lines run through runAv in this process with std::cerr redirected so the exact text can be
 * compared; good lines are parsed directly and the request's fields checked.
 */
#include "AvProgram.h"
#include "LegacyCommandLine.h"

#include <QTest>

#include <iostream>
#include <sstream>

namespace {

std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

// Runs av in this process and returns its status and what it wrote to standard error.
std::pair<int, QString> runCapturingErrors(const QStringList& arguments)
{
    std::ostringstream errors;
    // cerr is pointed at the string buffer only for the call and set back before errors goes out
    // of scope; left redirected, cerr would write into a destroyed buffer.
    std::streambuf* const previous = std::cerr.rdbuf(errors.rdbuf());
    const int status = runAv(toStd(arguments));
    std::cerr.rdbuf(previous);
    return {status, QString::fromStdString(errors.str())};
}

} // namespace

class TestLegacyCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the arguments and the message expected after the 'av: ' prefix.
    void badCommandLineEndsWithStatusTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        QTest::newRow("nothing") << QStringList{} << "no input file (-i)";
        QTest::newRow("no input") << QStringList{"-f", "psp", "out.mp4"} << "no input file (-i)";
        QTest::newRow("no output")
            << QStringList{"-i", "clip.avi", "-f", "psp"} << "no output file";
        // A trailing -i and an -i followed by an empty string get the same message.
        QTest::newRow("-i without a name")
            << QStringList{"-f", "psp", "-i"} << "-i needs a file name";
        QTest::newRow("-i with an empty name")
            << QStringList{"-i", "", "out.mp4"} << "-i needs a file name";
        QTest::newRow("two inputs") << QStringList{"-i", "a.avi", "-i", "b.avi", "out.mp4"}
                                    << "only one input file (-i) can be given";
        // Only the last free-standing argument names the output, so an earlier one is reported,
        // here 'My' from a name split in two.
        QTest::newRow("two free-standing arguments")
            << QStringList{"-i", "a.avi", "My", "Clip.mp4"}
            << "unexpected argument 'My' (only the last one names the output file)";
        QTest::newRow("unknown option")
            << QStringList{"-i", "a.avi", "-vb", "576", "out.mp4"} << "unknown option '-vb'";
        QTest::newRow("value missing at the end")
            << QStringList{"-i", "a.avi", "out.mp4", "-ab"} << "-ab needs a value";
        // Bit rates and counts must be plain digits above 0; a unit suffix such as 128k is
        // refused.
        QTest::newRow("non-numeric bit rate") << QStringList{"-i", "a.avi", "-b", "fast", "out.mp4"}
                                              << "-b needs a whole number above 0, not 'fast'";
        QTest::newRow("bit rate with a unit")
            << QStringList{"-i", "a.avi", "-ab", "128k", "out.mp4"}
            << "-ab needs a whole number above 0, not '128k'";
        QTest::newRow("zero channels") << QStringList{"-i", "a.avi", "-ac", "0", "out.mp4"}
                                       << "-ac needs a whole number above 0, not '0'";
        // Eleven digits exceed what a 32-bit int holds, and the value is refused; -ar 0 itself is
        // allowed, as tested below.
        QTest::newRow("sample rate too large")
            << QStringList{"-i", "a.avi", "-ar", "99999999999", "out.mp4"}
            << "-ar needs a rate in Hz, or 0 for the source's own, not '99999999999'";
        QTest::newRow("negative volume") << QStringList{"-i", "a.avi", "-vol", "-5", "out.mp4"}
                                         << "-vol needs a whole number, not '-5'";
        // Text that is no decimal number, 0.00, or a number ending in a dot gets the format
        // message; a parseable rate outside 1 to 1000 gets the range message.
        QTest::newRow("non-numeric frame rate")
            << QStringList{"-i", "a.avi", "-r", "fast", "out.mp4"}
            << "-r needs a frame rate such as 29.97, not 'fast'";
        QTest::newRow("frame rate zero") << QStringList{"-i", "a.avi", "-r", "0.00", "out.mp4"}
                                         << "-r needs a frame rate such as 29.97, not '0.00'";
        QTest::newRow("tiny frame rate") << QStringList{"-i", "a.avi", "-r", "0.0000001", "out.mp4"}
                                         << "-r needs a frame rate from 1 to 1000, not '0.0000001'";
        QTest::newRow("huge frame rate") << QStringList{"-i", "a.avi", "-r", "100000", "out.mp4"}
                                         << "-r needs a frame rate from 1 to 1000, not '100000'";
        // A well-formed length of zero has its own message.
        QTest::newRow("length of zero")
            << QStringList{"-i", "a.avi", "-t", "00:00:00.000", "out.mp4"}
            << "-t 00:00:00.000 asks for nothing: the length must be above 0";
        QTest::newRow("frame rate without fraction digits")
            << QStringList{"-i", "a.avi", "-r", "15.", "out.mp4"}
            << "-r needs a frame rate such as 29.97, not '15.'";
        // Sizes are width x height with a lower-case x and both parts above 0.
        QTest::newRow("size without height") << QStringList{"-i", "a.avi", "-s", "320", "out.mp4"}
                                             << "-s needs a frame size such as 320x240, not '320'";
        QTest::newRow("size with a capital X")
            << QStringList{"-i", "a.avi", "-s", "320X240", "out.mp4"}
            << "-s needs a frame size such as 320x240, not '320X240'";
        QTest::newRow("size of zero") << QStringList{"-i", "a.avi", "-s", "0x240", "out.mp4"}
                                      << "-s needs a frame size such as 320x240, not '0x240'";
        QTest::newRow("aspect with a slash")
            << QStringList{"-i", "a.avi", "-aspect", "4/3", "out.mp4"}
            << "-aspect needs an aspect ratio such as 4:3, not '4/3'";
        // Times are plain seconds or colon-separated fields; a unit letter or three-digit minutes
        // are refused.
        QTest::newRow("seek that is no time")
            << QStringList{"-i", "a.avi", "-ss", "3s", "out.jpg"}
            << "-ss needs a time such as 3 or 00:00:03.5, not '3s'";
        QTest::newRow("duration with minutes over two digits")
            << QStringList{"-i", "a.avi", "-t", "1:234:00", "out.jpg"}
            << "-t needs a time such as 3 or 00:00:03.5, not '1:234:00'";
        // An empty codec is refused, unlike an empty -title, which is kept.
        QTest::newRow("empty codec")
            << QStringList{"-i", "a.avi", "-vcodec", "", "out.mp4"} << "-vcodec needs a value";
    }

    void badCommandLineEndsWithStatusTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const auto [status, errors] = runCapturingErrors(arguments);
        QCOMPARE(status, 2);
        // The text must match exactly, prefix and trailing newline included.
        QCOMPARE(errors, "av: " + message + "\n");
    }

    // -ss before -i seeks in the input and after -i in the output; only one of the two fields is
    // set.
    void seekPositionDecidesWhatItSeeks()
    {
        const LegacyRequest before = parseLegacyCommandLine({"-ss", "3", "-i", "a.avi", "o.jpg"});
        QCOMPARE(before.inputSeek, std::optional<std::string>("3"));
        QVERIFY(!before.outputSeek);
        const LegacyRequest after = parseLegacyCommandLine({"-i", "a.avi", "-ss", "1:02", "o.jpg"});
        QCOMPARE(after.outputSeek, std::optional<std::string>("1:02"));
        QVERIFY(!after.inputSeek);
    }

    // -b 300 before -i is overridden by the later -b 576; numbers are stored as given, in kbit/s
    // and percent, and -aspect stays text.
    void valuesKeepTheirOldUnitsAndLaterOnesWin()
    {
        const LegacyRequest request = parseLegacyCommandLine(
            {"-b", "300", "-i", "a.avi", "-ab", "96", "-ar", "22050", "-vol", "250", "-b", "576",
             "-title", "", "-aspect", "1.7778", "o.mp4"});
        QCOMPARE(request.videoKbps, std::optional<int>(576));
        QCOMPARE(request.audioKbps, std::optional<int>(96));
        QCOMPARE(request.sampleRate, std::optional<int>(22050));
        QCOMPARE(request.volumePercent, std::optional<int>(250));
        // An empty title is present but empty, unlike no title at all.
        QCOMPARE(request.title, std::optional<std::string>(""));
        QCOMPARE(request.aspect, std::optional<std::string>("1.7778"));
        QCOMPARE(request.output, std::string("o.mp4"));
    }

    void sampleRateZeroAsksForTheSourcesOwn()
    {
        const LegacyRequest request = parseLegacyCommandLine({"-i", "a.avi", "-ar", "0", "o.mp4"});
        // sameRateAsSource is whatever the parser stores for -ar 0.
        QCOMPARE(request.sampleRate, std::optional<int>(sameRateAsSource));
    }

    // The argument after -title is taken whole, even when it starts with a dash and holds an
    // option, so no volume is set.
    void titleValueMayLookLikeAnOption()
    {
        const LegacyRequest request =
            parseLegacyCommandLine({"-i", "a.avi", "-title", "-vol 5", "o.mp4"});
        QCOMPARE(request.title, std::optional<std::string>("-vol 5"));
        QVERIFY(!request.volumePercent);
    }
};

QTEST_GUILESS_MAIN(TestLegacyCommandLine)
#include "tst_LegacyCommandLine.moc"
