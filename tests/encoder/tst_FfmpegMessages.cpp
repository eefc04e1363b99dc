/*
 * Table-driven Qt tests fix how FFmpeg's error lines become messages for the user. withUserPaths
 * swaps names given to FFmpeg for names the user knows, and bareReason also drops a leading path
 * or bracketed context. withoutNoise strips addresses and drops repeat notices, and isAboutFile
 * tells whether lines name a given input. One shared name table feeds the first two, and each row
 * of a _data method is a separate run of the slot with the same name.
 */
#include "FfmpegMessages.h"

#include <QTest>

namespace {

// Each pair maps a name as FFmpeg prints it to the name to show; the hidden output is listed both
// as a file: URL and as a bare path, so either spelling in a message is replaced.
const PathNames names{{"file:/out/.av-7-clip.mp4", "/out/clip.mp4"},
                      {"file:/work/Tovenar/clip.avi", "clip.avi"},
                      {"/out/.av-7-clip.mp4", "/out/clip.mp4"}};

// Converts the test's QStringList into the vector isAboutFile takes.
std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

} // namespace

class TestFfmpegMessages : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reason");
        QTest::newRow("input refused")
            << "file:/work/Tovenar/clip.avi: Invalid data found when processing input"
            << "clip.avi: Invalid data found when processing input"
            << "Invalid data found when processing input";
        // withUserPaths leaves the bracketed demuxer context as it is, while bareReason drops it
        // along with the address.
        QTest::newRow("demuxer context")
            << "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55d0c0e4c5c0] moov atom not found"
            << "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55d0c0e4c5c0] moov atom not found"
            << "moov atom not found";
        // Both spellings of the hidden output are replaced in one line; since no path opens the
        // line, bareReason keeps the whole sentence.
        QTest::newRow("hidden output name, twice")
            << "Could not write header for file:/out/.av-7-clip.mp4 (/out/.av-7-clip.mp4)"
            << "Could not write header for /out/clip.mp4 (/out/clip.mp4)"
            << "Could not write header for /out/clip.mp4 (/out/clip.mp4)";
        QTest::newRow("no path") << "Conversion failed!"
                                 << "Conversion failed!"
                                 << "Conversion failed!";
    }

    void lines()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        QCOMPARE(QString::fromStdString(withUserPaths(line.toStdString(), names)), shown);
        QCOMPARE(QString::fromStdString(bareReason(line.toStdString(), names)), reason);
    }

    // Addresses are removed only from bracketed prefixes of the form [name @ 0x...], nested ones
    // included; an @ 0x elsewhere in the text stays.
    void noiseNeverReachesTheUser_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("resampler address") << "[SWR @ 0x55d0c0e4c5c0] Input channel count 0"
                                           << "[SWR] Input channel count 0";
        QTest::newRow("nested prefixes") << "[aac @ 0x5601] [SWR @ 0xabcdef] too many"
                                         << "[aac] [SWR] too many";
        QTest::newRow("address that is no prefix") << "read at @ 0x10 failed"
                                                   << "read at @ 0x10 failed";
        // A null expected string means the line is dropped altogether, with or without leading
        // spaces.
        QTest::newRow("repeat count") << "    Last message repeated 1234 times" << QString();
        QTest::newRow("repeat count at the start") << "Last message repeated 2 times" << QString();
    }

    void noiseNeverReachesTheUser()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        const auto result = withoutNoise(line.toStdString());
        // QString() and an empty string differ here: only a null one stands for the empty
        // optional.
        QCOMPARE(result.has_value(), !shown.isNull());
        if (result)
            QCOMPARE(QString::fromStdString(*result), shown);
    }

    // A line counts as being about the file only when it starts with that name; a sentence that
    // merely mentions it, as in the third check, does not.
    void linesAboutAFile()
    {
        const auto lines = toStd(
            {"[mov @ 0x1] moov atom not found", "file:/work/Tovenar/clip.avi: Invalid data found"});
        QVERIFY(isAboutFile(lines, "file:/work/Tovenar/clip.avi"));
        QVERIFY(!isAboutFile(lines, "file:/out/.av-7-clip.mp4"));
        QVERIFY(!isAboutFile(toStd({"Error opening file:/work/Tovenar/clip.avi"}),
                             "file:/work/Tovenar/clip.avi"));
    }
};

QTEST_GUILESS_MAIN(TestFfmpegMessages)
#include "tst_FfmpegMessages.moc"
