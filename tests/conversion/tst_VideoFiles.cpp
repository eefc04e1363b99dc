/*
 * Checks HasVideoExtension against single file names and paths, row by row, and VideosInFolder on
 * a folder of mixed entries. VideosInFolder must return only the videos directly in the folder, as
 * full paths, in the order a reader would expect.
 */
#include "VideoFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which files of a folder are videos, and their order.
class TestVideoFiles : public QObject
{
    Q_OBJECT

private slots:
    void extensions_data();
    void extensions();
    void videosInFolderInReadingOrder();
};

void TestVideoFiles::extensions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("video");

    QTest::newRow("avi") << "a.avi" << true;
    // Extensions match whatever their case.
    QTest::newRow("capitals") << "HOLIDAY.MPG" << true;
    QTest::newRow("mpeg") << "x.mpeg" << true;
    QTest::newRow("mp4") << "/some/where/x.mp4" << true;
    QTest::newRow("3gp") << "phone.3gp" << true;
    QTest::newRow("QuickTime") << "x.MoV" << true;
    QTest::newRow("text") << "notes.txt" << false;
    QTest::newRow("sound") << "song.mp3" << false;
    // A name that is only "avi", with no dot, is not a video.
    QTest::newRow("no extension") << "avi" << false;
    // Only the last extension counts, so a partly downloaded ".avi.part" is not a video.
    QTest::newRow("extension inside") << "x.avi.part" << false;
}

void TestVideoFiles::extensions()
{
    QFETCH(QString, name);
    QFETCH(bool, video);
    QCOMPARE(HasVideoExtension(name), video);
}

void TestVideoFiles::videosInFolderInReadingOrder()
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    // The folder also holds a text file, a hidden .avi, a folder named like a video and a video in
    // a subfolder; none of these may be listed.
    for (const char* name : {"Part 10.avi", "part 2.MP4", "Part 1.mov", "Part 02b.avi", "notes.txt",
                             ".hidden.avi", "b.mpg"}) {
        QFile file(root + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(root + "/folder.avi"));
    QVERIFY(QDir().mkpath(root + "/sub"));
    QFile inner(root + "/sub/inner.avi");
    QVERIFY(inner.open(QIODevice::WriteOnly));

    // Case is ignored and numbers compare by value: "Part 1" < "part 2" < "Part 02b" (02 equals 2,
    // then more text) < "Part 10", with "b.mpg" first.
    QCOMPARE(VideosInFolder(root),
             QStringList({root + "/b.mpg", root + "/Part 1.mov", root + "/part 2.MP4",
                          root + "/Part 02b.avi", root + "/Part 10.avi"}));
}

QTEST_GUILESS_MAIN(TestVideoFiles)
#include "tst_VideoFiles.moc"
