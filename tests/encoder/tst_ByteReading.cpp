/*
 * Checks the byte-reading helpers on spans that Mp4Boxes::bytesOf makes from a QByteArray. hasTag
 * matches four characters at an offset, and bigEndian and littleEndian read numbers of up to eight
 * bytes. isIsoMediaFile recognises an ISO media file by the box that opens it; the boxes are built
 * with Mp4Boxes::box.
 */
#include "ByteReading.h"

#include <QTest>

#include "Mp4Boxes.h"

using Mp4Boxes::bytesOf;

class TestByteReading : public QObject
{
    Q_OBJECT

private slots:
    // The whole tag must lie inside the bytes: three bytes left at offset 4, an offset past the
    // end, or no bytes at all give false instead of a read beyond the end.
    void tags_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("found");
        QTest::newRow("at the start") << QByteArray("RIFFxxxx") << 0 << true;
        QTest::newRow("further on") << QByteArray("xxxxRIFF") << 4 << true;
        QTest::newRow("elsewhere") << QByteArray("xxxxRIFF") << 0 << false;
        QTest::newRow("cut short") << QByteArray("xxxxRIF") << 4 << false;
        QTest::newRow("past the end") << QByteArray("RIFF") << 8 << false;
        QTest::newRow("no bytes") << QByteArray() << 0 << false;
    }

    void tags()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, at);
        QFETCH(bool, found);
        QCOMPARE(hasTag(bytesOf(bytes), std::size_t(at), "RIFF"), found);
    }

    void numbers()
    {
        const QByteArray bytes = QByteArray::fromHex("0102030405060708");
        QCOMPARE(bigEndian(bytesOf(bytes), 0, 4), 0x01020304u);
        // Offset 6 with length 2 reads the last two bytes, 07 08, as 0x0708; eight bytes fill all
        // 64 bits.
        QCOMPARE(bigEndian(bytesOf(bytes), 6, 2), 0x0708u);
        QCOMPARE(bigEndian(bytesOf(bytes), 0, 8), 0x0102030405060708ull);
        QCOMPARE(littleEndian(bytesOf(bytes), 0, 4), 0x04030201u);
        QCOMPARE(littleEndian(bytesOf(bytes), 4, 4), 0x08070605u);
        // Four 0xff bytes give 0xffffffff, so the bytes are read unsigned.
        QCOMPARE(bigEndian(bytesOf(QByteArray::fromHex("ffffffff")), 0, 4), 0xffffffffu);
    }

    void isoMediaFiles_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("isIso");
        // Each listed type is accepted as the first box, followed by eight zero bytes.
        for (const char* box : {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "uuid"})
            QTest::addRow("%s first", box) << Mp4Boxes::box(box, QByteArray(8, '\0')) << true;
        QTest::newRow("AVI") << QByteArray("RIFF\0\0\0\0AVI LIST", 16) << false;
        // The type at offset 0, with no size in front of it, is not a box head; a head cut after
        // three type letters is rejected as well.
        QTest::newRow("box type at the start") << QByteArray("ftypisom") << false;
        QTest::newRow("cut inside the type") << QByteArray("\0\0\0\x20"
                                                           "fty",
                                                           7)
                                             << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void isoMediaFiles()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, isIso);
        QCOMPARE(isIsoMediaFile(bytesOf(head)), isIso);
    }
};

QTEST_GUILESS_MAIN(TestByteReading)
#include "tst_ByteReading.moc"
