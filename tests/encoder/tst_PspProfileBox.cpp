/*
 * Builds MP4 layouts in memory with the Mp4Boxes helpers and checks two things.
 * profileVideoRateOffset must find the pair of video rate words inside the PSP profile box of a
 * head that begins with the file type box. setProfileVideoRate must rewrite just those eight bytes
 * of a file on disk. The setter reports problems as text, empty on success, and leaves the file as
 * it was when no profile box is found.
 */
#include "PspProfileBox.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "Mp4Boxes.h"

namespace {

using Mp4Boxes::box;
using Mp4Boxes::bytesOf;
using Mp4Boxes::word;

// A profile box as FFmpeg writes it: file, audio and video entries after the header.
QByteArray profileBox(const QByteArray& videoEntryBody)
{
    // The FPRF entry carries 12 zero bytes and APRF is fixed, so only the VPRF body changes from
    // one test to the next.
    const QByteArray entries = box("FPRF", QByteArray(12, '\0')) +
                               box("APRF", word(0) + word(2) + "mp4a" + word(0x20f) + word(0) +
                                               word(128) + word(128) + word(44100) + word(2)) +
                               box("VPRF", videoEntryBody);
    const QByteArray uuid = QByteArray::fromHex("21d24fcebb88695cfac9c740");
    // After "PROF" and the 12-byte identifier come two words, the second of them 3, and then the
    // three entries.
    return box("uuid", "PROF" + uuid + word(0) + word(3) + entries);
}

// Four words and a tag come before the rate, and the rate is written twice; the offset the tests
// expect points at the first of the pair.
QByteArray videoEntry(quint32 rate)
{
    return word(0) + word(1) + "mp4v" + word(0x103) + word(0) + word(rate) + word(rate) +
           word(15 << 16) + word(15 << 16) + word(320 << 16 | 240) + word(0x10001);
}

const QByteArray fileType = box("ftyp", QByteArray("MSNV") + word(0x200) + "MSNVisomiso2");

} // namespace

class TestPspProfileBox : public QObject
{
    Q_OBJECT

private slots:
    void findsTheVideoRatesWhereFfmpegPutsThem()
    {
        // With 8 header bytes per box and 4 bytes per word, the 124 adds up as 32 for the profile
        // box up to its entries, 20 for FPRF, 44 for APRF, 8 for the VPRF header and 20 for what
        // precedes the rate.
        const QByteArray head = fileType + profileBox(videoEntry(576)) + box("free", {});
        // The file type box is 28 bytes and the rates lie 124 bytes into the profile box.
        QCOMPARE(profileVideoRateOffset(bytesOf(head)), std::optional<std::size_t>(28 + 124));
    }

    void noOffsetWithoutAUsableBox_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no file type first") << profileBox(videoEntry(576));
        QTest::newRow("no profile box") << fileType + box("mdat", QByteArray(64, '\0'));
        // Cut to 100 bytes, the box ends just after the VPRF entry would begin, at 96, well before
        // the rates.
        QTest::newRow("profile box cut short") << fileType + profileBox(videoEntry(576)).left(100);
        // The 20 bytes kept stop exactly where the rate words would start.
        QTest::newRow("video entry too short") << fileType + profileBox(videoEntry(576).left(20));
        // After the 20 bytes that follow "PROF", an entry header declares size zero.
        QTest::newRow("entry of size zero")
            << fileType + box("uuid", "PROF" + QByteArray(20, '\0') + word(0) + word(0));
        // A well-formed FPRF entry on its own, with no video entry to hold a rate.
        QTest::newRow("no video entry")
            << fileType + box("uuid", "PROF" + QByteArray(20, '\0') + box("FPRF", word(0)));
    }

    void noOffsetWithoutAUsableBox()
    {
        QFETCH(QByteArray, head);
        QVERIFY(!profileVideoRateOffset(bytesOf(head)));
    }

    void setRateRewritesBothFieldsOnly()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("clip.mp4");
        const QByteArray original =
            fileType + profileBox(videoEntry(576)) + box("mdat", QByteArray(300, 'x'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();

        // An empty string means the rewrite succeeded.
        QCOMPARE(setProfileVideoRate(path.toStdString(), 768), std::string());

        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray expected = original;
        // Only the eight bytes of the two rate words at 152 may differ; the file type box, the
        // other entries and the mdat payload must come back byte for byte.
        expected.replace(28 + 124, 8, word(768) + word(768));
        QCOMPARE(file.readAll(), expected);
    }

    void setRateReportsAFileWithoutBox()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("clip.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray content = fileType + box("mdat", QByteArray(300, 'x'));
        file.write(content);
        file.close();
        // Without a profile box the call returns a message, and the check after it shows the file
        // is left untouched.
        QCOMPARE(setProfileVideoRate(path.toStdString(), 768),
                 std::string("the output holds no PSP profile box"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        // A path that does not exist yields the system's error text for a missing file.
        QCOMPARE(setProfileVideoRate(folder.filePath("missing.mp4").toStdString(), 768),
                 std::string("No such file or directory"));
    }
};

QTEST_GUILESS_MAIN(TestPspProfileBox)
#include "tst_PspProfileBox.moc"
