/*
 * Tests reading picture and sound lengths from an MP4 index: trackLengthsFromIndex takes the bytes
 * inside moov, and readTrackLengths finds moov in a file, even after a large media box. Each
 * length is a track's length over the movie header's time scale, and stays empty when the index
 * doesn't give it.
 */
#include "Mp4TrackLengths.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "Mp4Boxes.h"

// Index boxes built by hand, as FFmpeg writes them: a movie header with its time scale,
// then tracks whose header holds the length and whose handler names the kind.
namespace {

using Mp4Boxes::box;
using Mp4Boxes::bytesOf;
using Mp4Boxes::longWord;
using Mp4Boxes::movieHeader;
using Mp4Boxes::track;
using Mp4Boxes::word;

} // namespace

Q_DECLARE_METATYPE(std::optional<double>)

class TestMp4TrackLengths : public QObject
{
    Q_OBJECT

private slots:
    void fromIndex_data()
    {
        QTest::addColumn<QByteArray>("movie");
        QTest::addColumn<std::optional<double>>("picture");
        QTest::addColumn<std::optional<double>>("sound");
        // 4000 / 1000 = 4.0 s of picture and 3924 / 1000 = 3.924 s of sound.
        QTest::newRow("picture and sound")
            << movieHeader(1000) + track("vide", 4000) + track("soun", 3924) << std::optional(4.0)
            << std::optional(3.924);
        // Track order doesn't matter: with scale 600, sound 1200 gives 2.0 s and picture 900 gives
        // 1.5 s.
        QTest::newRow("sound first, wide header")
            << movieHeader(600) + track("soun", 1200, true) + track("vide", 900)
            << std::optional(1.5) << std::optional(2.0);
        // The second picture track is ignored: the first gives 10 / 10 = 1.0 s, and with no sound
        // track that length stays empty.
        QTest::newRow("first track of each kind counts")
            << movieHeader(10) + track("vide", 10) + track("vide", 50) << std::optional(1.0)
            << std::optional<double>();
        // Without a movie header there is no time scale, so even a present track gives no length.
        QTest::newRow("no time scale")
            << track("vide", 10) << std::optional<double>() << std::optional<double>();
        // A track cut to 30 bytes yields nothing, not a partial result.
        QTest::newRow("cut inside a track") << movieHeader(1000) + track("vide", 4000).left(30)
                                            << std::optional<double>() << std::optional<double>();
    }

    void fromIndex()
    {
        QFETCH(QByteArray, movie);
        QFETCH(std::optional<double>, picture);
        QFETCH(std::optional<double>, sound);
        const TrackLengths lengths = trackLengthsFromIndex(bytesOf(movie));
        QCOMPARE(lengths.picture, picture);
        QCOMPARE(lengths.sound, sound);
    }

    void findsTheIndexAfterTheMediaData()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("film.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A large media data box given with a 64-bit size, then the index.
        const QByteArray media(100'000, 'x');
        // A size of 1 means a 64-bit size follows the type; the 16 counts size word, type and
        // 64-bit size, so the box spans 100016 bytes and the reader must skip them to reach moov.
        file.write(word(1) + "mdat" + longWord(16 + media.size()) + media);
        // 2500 and 2480 over scale 1000 give 2.5 s and 2.48 s.
        file.write(box("moov", movieHeader(1000) + track("vide", 2500) + track("soun", 2480)));
        file.close();
        const TrackLengths lengths = readTrackLengths(path.toStdString());
        QCOMPARE(lengths.picture, std::optional(2.5));
        QCOMPARE(lengths.sound, std::optional(2.48));
    }

    void fileWithoutIndexHasNoLengths()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("cut.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The media box declares 5000 bytes but only 108 are written, so the file ends inside it
        // and moov is never reached.
        file.write(box("ftyp", "isom") + word(5000) + "mdat" + QByteArray(100, 'x'));
        file.close();
        const TrackLengths lengths = readTrackLengths(path.toStdString());
        QVERIFY(!lengths.picture && !lengths.sound);
        QVERIFY(!readTrackLengths(folder.filePath("missing.mp4").toStdString()).picture);
    }
};

QTEST_GUILESS_MAIN(TestMp4TrackLengths)
#include "tst_Mp4TrackLengths.moc"
