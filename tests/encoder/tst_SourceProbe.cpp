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
        QTest::addColumn<std::optional<int>>("video");
        QTest::addColumn<std::optional<int>>("audio");
        const std::optional<int> none;
        QTest::newRow("picture and sound") << "0,video,0\n1,audio,0\n" << std::optional(0)
                                           << std::optional(1);
        QTest::newRow("sound first, two tracks") << "0,audio,0\n1,audio,0\n2,video,0\n"
                                                 << std::optional(2) << std::optional(0);
        QTest::newRow("no audio") << "0,video,0\n" << std::optional(0) << none;
        QTest::newRow("MP3 with a cover picture") << "0,audio,0\n1,video,1\n" << none
                                                  << std::optional(0);
        QTest::newRow("cover before the film") << "0,video,1\n1,video,0\n2,subtitle,0\n3,audio,0"
                                               << std::optional(1) << std::optional(3);
        QTest::newRow("data streams and junk skipped") << "0,data,0\nnonsense\nx,video,0\n"
                                                       << none << none;
        QTest::newRow("empty") << "" << none << none;
    }

    void parseStreamList()
    {
        QFETCH(QString, listing);
        QFETCH(std::optional<int>, video);
        QFETCH(std::optional<int>, audio);
        const SourceStreams streams = ::parseStreamList(listing.toStdString());
        QCOMPARE(streams.video, video);
        QCOMPARE(streams.audio, audio);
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
