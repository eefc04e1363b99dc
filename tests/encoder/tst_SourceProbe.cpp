/*
 * Checks three parsers of ffprobe output. parseStreamList reads lines of a stream type and a flag
 * and tells whether a real picture stream and any sound stream exist. parseFrameCount reads a
 * picture count. parseDeclaredLengths reads key=value blocks for each stream, plus the container's
 * lines, and derives a picture length and a sound length.
 */
#include "SourceProbe.h"

#include <QTest>

#include <cmath>

// QFETCH needs these optional types registered before they can be used as columns.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestSourceProbe : public QObject
{
    Q_OBJECT

private slots:
    void parseStreamList_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("sound");
        // Each line is a type and a 0 or 1 flag; a video line counts as a picture only with 0.
        QTest::newRow("picture and sound") << "video,0\naudio,0\n" << true << true;
        QTest::newRow("sound first, two tracks") << "audio,0\naudio,0\nvideo,0\n" << true << true;
        QTest::newRow("no sound") << "video,0\n" << true << false;
        // A video line flagged 1, as a cover picture is, gives no picture on its own.
        QTest::newRow("MP3 with a cover picture") << "audio,0\nvideo,1\n" << false << true;
        // A later video line flagged 0 still counts, and a missing final newline is accepted.
        QTest::newRow("cover before the film")
            << "video,1\nvideo,0\nsubtitle,0\naudio,0" << true << true;
        QTest::newRow("data streams only") << "data,0\nsubtitle,0\n" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void parseStreamList()
    {
        QFETCH(QString, listing);
        QFETCH(bool, picture);
        QFETCH(bool, sound);
        const SourceStreams streams = ::parseStreamList(listing.toStdString());
        QCOMPARE(streams.picture, picture);
        QCOMPARE(streams.sound, sound);
    }

    void parseFrameCount_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<std::optional<int>>("count");
        QTest::newRow("pictures") << "50\n" << std::optional(50);
        QTest::newRow("no picture stream") << "" << std::optional<int>();
        // A zero count, N/A and empty text all give no count.
        QTest::newRow("no picture decoded") << "0\n" << std::optional<int>();
        QTest::newRow("not counted") << "N/A\n" << std::optional<int>();
        // ffprobe adds an empty column for the side data of a turned picture stream.
        QTest::newRow("turned pictures") << "3,\n" << std::optional(3);
    }

    void parseFrameCount()
    {
        QFETCH(QString, listing);
        QFETCH(std::optional<int>, count);
        QCOMPARE(::parseFrameCount(listing.toStdString()), count);
    }

    void parseDeclaredLengths_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<std::optional<double>>("picture");
        QTest::addColumn<std::optional<double>>("sound");
        // One block per stream in this key order; %5 is the attached-picture flag.
        const QString stream = "codec_type=%1\navg_frame_rate=%2\nduration=%3\nnb_frames=%4\n"
                               "DISPOSITION:attached_pic=%5\n";
        QTest::newRow("whole MP4") << stream.arg("video", "25/1", "6.000000", "150", "0") +
                                          stream.arg("audio", "0/0", "5.990000", "258", "0")
                                   << std::optional(6.0) << std::optional(5.99);
        // For AVI the header's 151 pictures at 25 a second give 6.04 s, longer than the 4.04 s
        // declared, while the sound keeps its own duration.
        QTest::newRow("AVI cut short: the header still counts every picture")
            << stream.arg("video", "25/1", "4.040000", "151", "0") +
                   stream.arg("audio", "0/0", "4.022857", "231", "0") + "format_name=avi\n"
            << std::optional(6.04) << std::optional(4.022857);
        // For MP4 the declared 4.7 s wins, although 150 pictures at 25 a second would give 6.0 s.
        QTest::newRow("MP4 with an edited start: its count includes hidden pictures")
            << stream.arg("video", "25/1", "4.700000", "150", "0") +
                   stream.arg("audio", "0/0", "4.700000", "259", "0") +
                   "format_name=mov,mp4,m4a,3gp,3g2,mj2\n"
            << std::optional(4.7) << std::optional(4.7);
        // 105 pictures at 105/4 a second is 4 s, the same as the duration; with no sound block the
        // sound length stays empty.
        QTest::newRow("variable rate") << stream.arg("video", "105/4", "4.000000", "105", "0")
                                       << std::optional(4.0) << std::optional<double>();
        // The flagged cover is skipped, the first film and the first sound stream give 3.0 and
        // 3.5, and the second sound's 9.0 is not used.
        QTest::newRow("cover picture, then the film, two sound tracks")
            << stream.arg("video", "0/0", "N/A", "1", "1") +
                   stream.arg("audio", "0/0", "3.5", "N/A", "0") +
                   stream.arg("video", "30/1", "3.000000", "N/A", "0") +
                   stream.arg("audio", "0/0", "9.0", "N/A", "0")
            << std::optional(3.0) << std::optional(3.5);
        // With no stream durations, the container's 6.003 s, given after format_name, becomes the
        // picture length only.
        QTest::newRow("Matroska: only the container knows its length")
            << stream.arg("video", "25/1", "N/A", "N/A", "0") +
                   stream.arg("audio", "0/0", "N/A", "N/A", "0") +
                   "format_name=matroska,webm\nduration=6.003000\n"
            << std::optional(6.003) << std::optional<double>();
        // A stream that declares 4.0 keeps it over the container's 9.0.
        QTest::newRow("the container's length does not override the streams'")
            << stream.arg("video", "25/1", "4.0", "N/A", "0") + "format_name=mpegts\nduration=9.0\n"
            << std::optional(4.0) << std::optional<double>();
        // A rate of 0/0 with no duration and no count leaves the picture length unknown.
        QTest::newRow("no lengths known") << stream.arg("video", "0/0", "N/A", "N/A", "0")
                                          << std::optional<double>() << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>() << std::optional<double>();
    }

    void parseDeclaredLengths()
    {
        QFETCH(QString, listing);
        QFETCH(std::optional<double>, picture);
        QFETCH(std::optional<double>, sound);
        const DeclaredLengths lengths = ::parseDeclaredLengths(listing.toStdString());
        QCOMPARE(lengths.picture.has_value(), picture.has_value());
        QCOMPARE(lengths.sound.has_value(), sound.has_value());
        // Lengths are computed in floating point, so they are compared within 1e-9.
        if (picture)
            QVERIFY(std::abs(*lengths.picture - *picture) < 1e-9);
        if (sound)
            QVERIFY(std::abs(*lengths.sound - *sound) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestSourceProbe)
#include "tst_SourceProbe.moc"
