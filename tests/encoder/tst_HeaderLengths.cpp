/*
 * Tests read declared lengths from file headers without decoding. aviPictureLength works on the
 * raw start of an AVI file; lengthsInHeaders opens a path and returns the picture and sound
 * lengths its AVI or MP4/QuickTime header gives. AVI bytes are built here field by field, MP4
 * boxes by the Mp4Boxes helpers, and each length is an optional left empty when the data gives
 * none.
 */
#include "HeaderLengths.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

#include "Mp4Boxes.h"
#include "TestFiles.h"

namespace {

using Mp4Boxes::box;
using Mp4Boxes::bytesOf;
using Mp4Boxes::movieHeader;
using Mp4Boxes::track;

// Four bytes holding value in little-endian order, as RIFF fields are stored.
QByteArray littleWord(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The start of an AVI file as muxers write it: the RIFF header, the header list and its
// main header (frame duration in microseconds, three other words, the frame count).
QByteArray aviHead(quint32 microsecondsPerFrame, quint32 frames)
{
    // Offsets: RIFF at 0, AVI at 8, LIST at 12, hdrl at 20, avih at 24, its size at 28, the frame
    // duration at 32 and the frame count at 48, so left(48) ends just before the count.
    return "RIFF" + littleWord(100000) + "AVI LIST" + littleWord(4000) + "hdrlavih" +
           littleWord(56) + littleWord(microsecondsPerFrame) + littleWord(0) + littleWord(0) +
           littleWord(0x10) + littleWord(frames) + QByteArray(36, '\0');
}

} // namespace

// Registers the optional with Qt's meta-type system so it can serve as a data column and be
// fetched.
Q_DECLARE_METATYPE(std::optional<double>)

class TestHeaderLengths : public QObject
{
    Q_OBJECT

private slots:
    void aviLength_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<std::optional<double>>("length");
        // The length is frames times microseconds per frame: 150 × 40000 µs = 6.0 s, and 300 ×
        // 33367 µs = 10.0101 s; a zero in either factor gives no length.
        QTest::newRow("150 pictures at 25 a second") << aviHead(40000, 150) << std::optional(6.0);
        QTest::newRow("NTSC rate") << aviHead(33367, 300) << std::optional(10.0101);
        QTest::newRow("no frame count") << aviHead(40000, 0) << std::optional<double>();
        QTest::newRow("no frame duration") << aviHead(0, 150) << std::optional<double>();
        // Writing WAVE over AVI at offset 8 is enough for the header to be refused.
        QTest::newRow("WAV file") << aviHead(40000, 150).replace(8, 4, "WAVE")
                                  << std::optional<double>();
        QTest::newRow("cut before the count")
            << aviHead(40000, 150).left(48) << std::optional<double>();
    }

    void aviLength()
    {
        QFETCH(QByteArray, head);
        QFETCH(std::optional<double>, length);
        QCOMPARE(aviPictureLength(bytesOf(head)), length);
    }

    // MP4 and QuickTime files are read by their index, whichever box comes first.
    void readsTheIndexOfMp4AndQuickTime_data()
    {
        QTest::addColumn<QByteArray>("firstBox");
        QTest::newRow("MP4") << box("ftyp", "isom");
        QTest::newRow("QuickTime with a preview") << box("pnot", QByteArray(12, '\0'));
        QTest::newRow("QuickTime with a box of its own") << box("uuid", QByteArray(16, '\0'));
        QTest::newRow("QuickTime with a wide box") << box("wide", {});
        QTest::newRow("index first") << QByteArray();
    }

    void readsTheIndexOfMp4AndQuickTime()
    {
        QFETCH(QByteArray, firstBox);
        QTemporaryDir folder;
        const QString path = folder.filePath("film.mov");
        // The time scale of 600 turns track lengths 1500 and 1200 into 2.5 s and 2.0 s, whatever
        // box comes before moov.
        TestFiles::writeFile(path, firstBox + box("moov", movieHeader(600) + track("vide", 1500) +
                                                              track("soun", 1200)));
        const DeclaredLengths lengths = lengthsInHeaders(path.toStdString());
        QCOMPARE(lengths.picture, std::optional(2.5));
        QCOMPARE(lengths.sound, std::optional(2.0));
    }

    void readsTheFileItselfOnly()
    {
        QTemporaryDir folder;
        const QString avi = folder.filePath("film.avi");
        QFile file(avi);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(aviHead(40000, 150));
        file.close();
        const DeclaredLengths lengths = lengthsInHeaders(avi.toStdString());
        QCOMPARE(lengths.picture, std::optional(6.0));
        // An AVI header yields only the picture length.
        QVERIFY(!lengths.sound);

        // A pipe is left alone: reading it would block, and take what FFmpeg has to read.
        const QString pipe = folder.filePath("pipe.avi");
        // Opening a FIFO for reading blocks until a writer appears, so this check would hang if
        // lengthsInHeaders read it; a missing file also yields nothing.
        QCOMPARE(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
        QVERIFY(!lengthsInHeaders(pipe.toStdString()).picture);
        QVERIFY(!lengthsInHeaders(folder.filePath("missing.avi").toStdString()).picture);
    }
};

QTEST_GUILESS_MAIN(TestHeaderLengths)
#include "tst_HeaderLengths.moc"
