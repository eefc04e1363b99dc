#include "SourceProbe.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<int>)

class TestSourceProbe : public QObject
{
    Q_OBJECT

private slots:
    void parseStreamList_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("sound");
        QTest::newRow("picture and sound") << "video,0\naudio,0\n" << true << true;
        QTest::newRow("sound first, two tracks") << "audio,0\naudio,0\nvideo,0\n" << true << true;
        QTest::newRow("no sound") << "video,0\n" << true << false;
        QTest::newRow("MP3 with a cover picture") << "audio,0\nvideo,1\n" << false << true;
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
        QTest::newRow("no picture decoded") << "0\n" << std::optional<int>();
        QTest::newRow("not counted") << "N/A\n" << std::optional<int>();
    }

    void parseFrameCount()
    {
        QFETCH(QString, listing);
        QFETCH(std::optional<int>, count);
        QCOMPARE(::parseFrameCount(listing.toStdString()), count);
    }
};

QTEST_GUILESS_MAIN(TestSourceProbe)
#include "tst_SourceProbe.moc"
