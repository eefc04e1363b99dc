/*
 * Tests the Memory Stick side of a job. It checks how a stick root is recognised, where its video
 * folder and M4V names lie, the size a job's outputs will take and whether it fits, the .THM
 * pictures, flushing to the device, and which mounted volumes are offered. init gives each slot a
 * fresh temporary folder whose stick subfolder is m_root, and Touch fills it with empty files.
 * Several slots compare TestFiles::tree before and after a call to show that planning and naming
 * only read the stick.
 */
#include "MemoryStick.h"
#include "StickPlan.h"
#include "StickRoom.h"
#include "StickThumbnail.h"
#include "WriteThrough.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

namespace {

// The frame marker of a JPEG file: 0xC0 for baseline, 0xC2 for progressive;
// 0 when the data holds none before the picture data.
int JpegFrameMarker(const QByteArray& data)
{
    // The data must open with the JPEG start-of-image bytes FF D8, or there is no frame marker.
    if (!data.startsWith("\xFF\xD8"))
        return 0;
    qsizetype at = 2;
    // Each pass needs four bytes, a marker and its two-byte big-endian length. The length counts
    // itself but not the marker, hence the jump of 2 + length to the next segment.
    while (at + 4 <= data.size()) {
        if (static_cast<uchar>(data[at]) != 0xFF)
            return 0;
        const int marker = static_cast<uchar>(data[at + 1]);
        // Of the codes 0xC0 to 0xCF, all but the three excluded here count as frame markers, and
        // the first one found is returned.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        if (marker == 0xDA) // the picture data begins
            return 0;
        const int length =
            (static_cast<uchar>(data[at + 2]) << 8) | static_cast<uchar>(data[at + 3]);
        at += 2 + length;
    }
    return 0;
}

void Touch(const QString& path)
{
    // Parent folders are made first, so a file deep in a new tree takes one call; opening for
    // writing leaves it empty.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Recognising a Memory Stick, the PSP's names on it, the room a job needs,
// the .THM pictures and writing through to the device; no encoder runs here.
class TestMemoryStick : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recognisesStick_data();
    void recognisesStick();
    void videoFolderOfRoot();
    void rootOfFolderOnStick_data();
    void rootOfFolderOnStick();
    void namesGoOnAfterHighest_data();
    void namesGoOnAfterHighest();
    void namesRunOutAt99999();
    void thumbnailPathBesideVideo_data();
    void thumbnailPathBesideVideo();
    void estimateFollowsLengthAndBitRates();
    void sizesRoundAgainstTheUser_data();
    void sizesRoundAgainstTheUser();
    void roomRefusal_data();
    void roomRefusal();
    void planNamesEveryVideoAndTouchesNothing();
    void planRefusesWhatDoesNotFit();
    void reportLineNamesBoth();
    void thumbnailPictureKeepsShapeWithBars_data();
    void thumbnailPictureKeepsShapeWithBars();
    void thumbnailIsBaselineJpeg();
    void thumbnailReplacesOlderAndLeavesNoTemporary();
    void thumbnailInMissingFolderFails();
    void syncReportsWhatItCouldNotReach();
    void mountedSticksAreWritableStickRoots();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void TestMemoryStick::init()
{
    // init runs before every slot, so replacing the pointer removes the previous temporary folder
    // and each slot starts clean.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = m_dir->path() + "/stick";
    QVERIFY(QDir().mkpath(m_root));
}

void TestMemoryStick::recognisesStick_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("stick");
    // Either mark file or either folder is enough, in any letter case, but only as the kind of
    // entry named: a file called PSP or a folder called MEMSTICK.IND does not count.
    QTest::newRow("MEMSTICK.IND") << QStringList{"MEMSTICK.IND"} << QStringList{} << true;
    QTest::newRow("MSTK_PRO.IND") << QStringList{"MSTK_PRO.IND"} << QStringList{} << true;
    QTest::newRow("PSP folder") << QStringList{} << QStringList{"PSP"} << true;
    QTest::newRow("MP_ROOT folder") << QStringList{} << QStringList{"MP_ROOT"} << true;
    QTest::newRow("lower case, as a FAT mount may show")
        << QStringList{"memstick.ind"} << QStringList{} << true;
    QTest::newRow("lower-case psp folder") << QStringList{} << QStringList{"psp"} << true;
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << false;
    QTest::newRow("ordinary videos")
        << QStringList{"Holiday.mp4", "PSP.txt"} << QStringList{"My_PSP"} << false;
    QTest::newRow("a file named PSP is no folder") << QStringList{"PSP"} << QStringList{} << false;
    QTest::newRow("a folder named MEMSTICK.IND is no mark")
        << QStringList{} << QStringList{"MEMSTICK.IND"} << false;
}

void TestMemoryStick::recognisesStick()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(bool, stick);
    for (const QString& file : files)
        Touch(m_root + "/" + file);
    for (const QString& folder : folders)
        QVERIFY(QDir(m_root).mkpath(folder));
    QCOMPARE(IsMemoryStick(m_root), stick);
    // The root must be recognised the same with and without a trailing slash.
    QCOMPARE(IsMemoryStick(m_root + "/"), stick);
}

void TestMemoryStick::videoFolderOfRoot()
{
    // The video folder is MP_ROOT/100MNV01/ under the root, with a slash added only when the root
    // lacks one; it is built from text, since /media/me/PSP need not exist.
    QCOMPARE(StickVideoFolder("/media/me/PSP"), QString("/media/me/PSP/MP_ROOT/100MNV01/"));
    QCOMPARE(StickVideoFolder("/media/me/PSP/"), QString("/media/me/PSP/MP_ROOT/100MNV01/"));
    QVERIFY(!IsMemoryStick(m_root + "/missing"));
    QVERIFY(!IsMemoryStick(QString()));
}

void TestMemoryStick::rootOfFolderOnStick_data()
{
    QTest::addColumn<QString>("folder"); // under the temporary folder
    QTest::addColumn<QString>("root");   // empty: not a stick
    // The root is found from itself, from MP_ROOT or from its video folder, in either case, and
    // comes back with a trailing slash. Any other folder, even one on the stick, gives an empty
    // text.
    QTest::newRow("the root") << "/stick"
                              << "/stick/";
    QTest::newRow("the root with a slash") << "/stick/"
                                           << "/stick/";
    QTest::newRow("MP_ROOT") << "/stick/MP_ROOT"
                             << "/stick/";
    QTest::newRow("the video folder") << "/stick/MP_ROOT/100MNV01/"
                                      << "/stick/";
    QTest::newRow("lower case") << "/stick/mp_root/100mnv01"
                                << "/stick/";
    QTest::newRow("another folder on the stick") << "/stick/VIDEO" << QString();
    // MP_ROOTS only begins like MP_ROOT, so the match is on whole folder names.
    QTest::newRow("a name that only begins alike") << "/stick/MP_ROOTS" << QString();
    QTest::newRow("a folder of an ordinary one") << "/plain/Videos" << QString();
    QTest::newRow("ordinary folder") << "/plain" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestMemoryStick::rootOfFolderOnStick()
{
    QFETCH(QString, folder);
    QFETCH(QString, root);
    Touch(m_root + "/MEMSTICK.IND");
    QVERIFY(QDir().mkpath(m_root + "/MP_ROOT/100MNV01"));
    QVERIFY(QDir().mkpath(m_root + "/mp_root/100mnv01"));
    QVERIFY(QDir().mkpath(m_root + "/VIDEO"));
    QVERIFY(QDir().mkpath(m_dir->path() + "/plain/Videos"));
    const QString base = m_dir->path();
    // Empty rows stay empty instead of being put under the temporary folder, so an empty argument
    // really is tested.
    QCOMPARE(StickRootOf(folder.isEmpty() ? folder : base + folder),
             root.isEmpty() ? root : base + root);
}

void TestMemoryStick::namesGoOnAfterHighest_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("expected");
    // New names continue after the highest number among .MP4 and .THM names of any case, and they
    // come out in upper case. A name counts only as M4V, exactly five digits and the extension.
    QTest::newRow("empty folder") << QStringList{}
                                  << QStringList{"M4V00001.MP4", "M4V00002.MP4", "M4V00003.MP4"};
    QTest::newRow("after M4V00007") << QStringList{"M4V00007.MP4", "M4V00007.THM"}
                                    << QStringList{"M4V00008.MP4", "M4V00009.MP4", "M4V00010.MP4"};
    QTest::newRow("gaps are never filled")
        << QStringList{"M4V00002.MP4", "M4V00040.MP4"}
        << QStringList{"M4V00041.MP4", "M4V00042.MP4", "M4V00043.MP4"};
    QTest::newRow("a thumbnail whose video is gone keeps its number")
        << QStringList{"M4V00003.MP4", "M4V00005.THM"}
        << QStringList{"M4V00006.MP4", "M4V00007.MP4", "M4V00008.MP4"};
    QTest::newRow("names in lower case count")
        << QStringList{"m4v00011.mp4"}
        << QStringList{"M4V00012.MP4", "M4V00013.MP4", "M4V00014.MP4"};
    QTest::newRow("other names do not count")
        << QStringList{"M4V0009.MP4", "M4V123456.MP4", "XM4V00050.MP4", "Holiday.mp4",
                       "M4V00x99.MP4"}
        << QStringList{"M4V00001.MP4", "M4V00002.MP4", "M4V00003.MP4"};
    QTest::newRow("up to the last number")
        << QStringList{"M4V99996.MP4"}
        << QStringList{"M4V99997.MP4", "M4V99998.MP4", "M4V99999.MP4"};
}

void TestMemoryStick::namesGoOnAfterHighest()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, expected);
    const QString folder = StickVideoFolder(m_root);
    for (const QString& name : present)
        Touch(folder + name);
    // The tree is compared afterwards to show that naming only reads the folder.
    const QStringList before = TestFiles::tree(m_root);
    QCOMPARE(NextStickVideoNames(folder, 3), expected);
    QCOMPARE(TestFiles::tree(m_root), before);
}

void TestMemoryStick::namesRunOutAt99999()
{
    const QString folder = StickVideoFolder(m_root);
    Touch(folder + "M4V99998.MP4");
    // With only 99999 left, asking for three gives the one name that remains.
    QCOMPARE(NextStickVideoNames(folder, 3), QStringList{"M4V99999.MP4"});
    Touch(folder + "M4V99999.THM");
    // A .THM at 99999 takes the last number, so no names remain.
    QVERIFY(NextStickVideoNames(folder, 1).isEmpty());
    // A missing folder starts at the first number.
    QCOMPARE(NextStickVideoNames(m_root + "/nowhere/", 1), QStringList{"M4V00001.MP4"});
}

void TestMemoryStick::thumbnailPathBesideVideo_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("thumbnail");
    QTest::newRow("name") << "M4V00008.MP4"
                          << "M4V00008.THM";
    // Only the file name's extension is replaced, so the full stop in a.b stays, and a name
    // without an extension gets .THM added.
    QTest::newRow("path") << "/media/a.b/MP_ROOT/100MNV01/M4V00012.MP4"
                          << "/media/a.b/MP_ROOT/100MNV01/M4V00012.THM";
    QTest::newRow("no extension") << "/media/a.b/M4V00001"
                                  << "/media/a.b/M4V00001.THM";
}

void TestMemoryStick::thumbnailPathBesideVideo()
{
    QFETCH(QString, video);
    QFETCH(QString, thumbnail);
    QCOMPARE(StickThumbnailPath(video), thumbnail);
}

void TestMemoryStick::estimateFollowsLengthAndBitRates()
{
    // 100 s at 576 + 128 kbit/s: 8,800,000 bytes of streams, 2 % on top, 64 KiB per video.
    QCOMPARE(EstimatedOutputBytes(100, 576, 128), qint64(8976000 + 65536));
    // A length that is zero, negative or NaN counts as none, leaving only the 64 KiB per video.
    QCOMPARE(EstimatedOutputBytes(0, 576, 128), qint64(65536));
    QCOMPARE(EstimatedOutputBytes(-1, 576, 128), qint64(65536));
    QCOMPARE(EstimatedOutputBytes(std::numeric_limits<double>::quiet_NaN(), 576, 128),
             qint64(65536));
    // Doubling the length doubles the streams' share.
    QCOMPARE(EstimatedOutputBytes(200, 576, 128) - 65536,
             2 * (EstimatedOutputBytes(100, 576, 128) - 65536));
    // Five hours at 1500 + 576 kbit/s pass what FAT32 holds in one file; four do not.
    QVERIFY(EstimatedOutputBytes(5 * 3600, 1500, 576) > kLargestStickFile);
    QVERIFY(EstimatedOutputBytes(4 * 3600, 1500, 576) < kLargestStickFile);
}

void TestMemoryStick::sizesRoundAgainstTheUser_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<bool>("inGigabytes");
    QTest::addColumn<QString>("text");
    // Units are decimal, 1,000,000 bytes to the MB. The one decimal rounds up for a need and down
    // for free space: 1.234 GB needed reads 1.3, 0.987 GB free reads 0.9, and an exact 1.3 stays.
    QTest::newRow("need, up") << qint64(1'234'000'000) << true << true << "1.3 GB";
    QTest::newRow("free, down") << qint64(987'000'000) << false << true << "0.9 GB";
    QTest::newRow("exact stays") << qint64(1'300'000'000) << true << true << "1.3 GB";
    QTest::newRow("megabytes up") << qint64(2'010'000) << true << false << "2.1 MB";
    QTest::newRow("megabytes down") << qint64(2'090'000) << false << false << "2.0 MB";
    QTest::newRow("nothing free") << qint64(0) << false << false << "0.0 MB";
    QTest::newRow("4.6 GB") << qint64(4'512'000'000) << true << true << "4.6 GB";
}

void TestMemoryStick::sizesRoundAgainstTheUser()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, roundUp);
    QFETCH(bool, inGigabytes);
    QFETCH(QString, text);
    QCOMPARE(ApproximateSize(bytes, roundUp, inGigabytes), text);
}

void TestMemoryStick::roomRefusal_data()
{
    QTest::addColumn<QList<double>>("lengths");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("refusal");
    // 576 + 128 kbit/s are 88,000 bytes a second; with the margins 89,760 bytes and 64 KiB.
    QTest::newRow("fits") << QList<double>{600, 600} << qint64(1'000'000'000) << QString();
    // Need equal to free space is no refusal. One byte less is refused, showing 9.04 MB needed
    // rounded up to 9.1 and 9.04 MB free rounded down to 9.0.
    QTest::newRow("fits exactly") << QList<double>{100} << qint64(8976000 + 65536) << QString();
    QTest::newRow("one byte short")
        << QList<double>{100} << qint64(8976000 + 65535)
        << "These videos need about 9.1 MB; the Memory Stick has 9.0 MB free.";
    // 14,000 s at 89,760 bytes a second plus three times 64 KiB is about 1.257 GB, shown as 1.3.
    QTest::newRow("the issue's example: 1.3 GB against 0.9 GB")
        << QList<double>{5000, 5000, 4000} << qint64(987'654'321)
        << "These videos need about 1.3 GB; the Memory Stick has 0.9 GB free.";
    // Two videos of unknown length need only their 64 KiB each, which the free space meets
    // exactly.
    QTest::newRow("unknown lengths count as empty")
        << QList<double>{-1, -1} << qint64(2 * 65536) << QString();
    // One second needs 89,760 + 65,536 = 155,296 bytes, rounded up to 0.2 MB.
    QTest::newRow("nothing free")
        << QList<double>{1} << qint64(0)
        << "These videos need about 0.2 MB; the Memory Stick has 0.0 MB free.";
}

void TestMemoryStick::roomRefusal()
{
    QFETCH(QList<double>, lengths);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, refusal);
    std::vector<TStickVideo> videos;
    for (double length : lengths)
        videos.push_back({"/videos/clip.avi", length});
    // An empty refusal means the videos fit.
    QCOMPARE(StickRoomRefusal(videos, 576, 128, freeBytes), refusal);
}

void TestMemoryStick::planNamesEveryVideoAndTouchesNothing()
{
    Touch(m_root + "/MEMSTICK.IND");
    Touch(StickVideoFolder(m_root) + "M4V00007.MP4");
    const QStringList before = TestFiles::tree(m_root);
    QStringList asked;
    // The callback supplies each source's length; here it is asked once per source in the given
    // order, and every length is 60 s.
    const TStickPlan plan = PlanStickJob(m_root, {"/v/a.avi", "/v/b.mpg"}, 576, 128, 1'000'000'000,
                                         [&](const QString& source) {
                                             asked << source;
                                             return 60.0;
                                         });
    QVERIFY2(plan.Refusal.isEmpty(), qPrintable(plan.Refusal));
    QCOMPARE(plan.VideoFolder, StickVideoFolder(m_root));
    // With M4V00007.MP4 present, the outputs continue at 00008 and 00009, one per source.
    QCOMPARE(plan.Outputs, (QStringList{StickVideoFolder(m_root) + "M4V00008.MP4",
                                        StickVideoFolder(m_root) + "M4V00009.MP4"}));
    QCOMPARE(asked, (QStringList{"/v/a.avi", "/v/b.mpg"}));
    QCOMPARE(TestFiles::tree(m_root), before);
}

void TestMemoryStick::planRefusesWhatDoesNotFit()
{
    Touch(m_root + "/MEMSTICK.IND");
    const QStringList before = TestFiles::tree(m_root);
    // A 5-hour recording at the highest bit rates, beside a short clip.
    const TStickPlan tooLong = PlanStickJob(
        m_root, {"/v/short.avi", "/v/Whole Night.mpg"}, 1500, 576, 64'000'000'000,
        [](const QString& source) { return source.contains("Night") ? 5 * 3600.0 : 10.0; });
    // Though 64 GB are free, the 5 h source alone would be about 4.76 GB, over the single-file
    // limit, so the plan is refused with no outputs. The refusal names the file without its
    // folder.
    QCOMPARE(tooLong.Refusal, QString("Whole Night.mpg would become a file of about 4.8 GB, more "
                                      "than the 4 GB a file on the Memory Stick can hold."));
    QVERIFY(tooLong.Outputs.isEmpty());

    const TStickPlan noRoom = PlanStickJob(m_root, {"/v/a.avi"}, 576, 128, 1'000'000,
                                           [](const QString&) { return 60.0; });
    // 60 s at 89,760 bytes a second plus 65,536 is 5,451,136 bytes, shown as 5.5 MB against 1.0
    // MB.
    QCOMPARE(noRoom.Refusal,
             QString("These videos need about 5.5 MB; the Memory Stick has 1.0 MB free."));
    QVERIFY(noRoom.Outputs.isEmpty());
    QCOMPARE(TestFiles::tree(m_root), before);
}

void TestMemoryStick::reportLineNamesBoth()
{
    // The line names both files without their folders, joined by a left arrow.
    QCOMPARE(StickReportLine("/media/s/MP_ROOT/100MNV01/M4V00012.MP4", "/home/me/Holiday.avi"),
             QString::fromUtf8("M4V00012.MP4 \u2190 Holiday.avi"));
}

void TestMemoryStick::thumbnailPictureKeepsShapeWithBars_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("picture"); // where the frame lands; black around it
    // The frame is scaled to fit 160 by 120 without changing shape, then centred. 640x360 becomes
    // 160x90 with 15 black rows above and below, 240x320 becomes 90x120 with 35 black columns at
    // each side, and a small 4:3 frame grows to fill.
    QTest::newRow("4:3 fills") << QSize(320, 240) << QRect(0, 0, 160, 120);
    QTest::newRow("16:9 gets bars above and below") << QSize(640, 360) << QRect(0, 15, 160, 90);
    QTest::newRow("portrait gets bars left and right") << QSize(240, 320) << QRect(35, 0, 90, 120);
    QTest::newRow("small frame grows") << QSize(80, 60) << QRect(0, 0, 160, 120);
}

void TestMemoryStick::thumbnailPictureKeepsShapeWithBars()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, picture);
    QImage source(frame, QImage::Format_RGB32);
    source.fill(QColor(240, 200, 40));
    const QImage thumbnail = StickThumbnailPicture(source);
    QCOMPARE(thumbnail.size(), QSize(160, 120));
    // Every pixel is checked: inside the picture it must stay near the yellow fill, and outside it
    // must be pure black.
    for (int y = 0; y < 120; y += 1) {
        for (int x = 0; x < 160; x += 1) {
            const QPoint at(x, y);
            const QColor colour = thumbnail.pixelColor(at);
            // Edges may blend when scaling; the inside and the bars may not.
            if (picture.adjusted(1, 1, -1, -1).contains(at))
                QVERIFY2(colour.red() > 200 && colour.blue() < 80,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
            else if (!picture.adjusted(-1, -1, 1, 1).contains(at))
                QVERIFY2(colour == Qt::black, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    // A null image still yields a 160 by 120 picture, black at its centre.
    QImage none = StickThumbnailPicture(QImage());
    QCOMPARE(none.size(), QSize(160, 120));
    QCOMPARE(none.pixelColor(80, 60), QColor(Qt::black));
}

void TestMemoryStick::thumbnailIsBaselineJpeg()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::white);
    const QString path = m_root + "/M4V00001.THM";
    QVERIFY(WriteStickThumbnail(frame, path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray data = written.readAll();
    // The file must be baseline, marker 0xC0, and readable as a 160 by 120 JPEG despite its .THM
    // name.
    QCOMPARE(JpegFrameMarker(data), 0xC0);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(160, 120));

    // The check itself tells a progressive picture from a baseline one.
    QByteArray progressive;
    QBuffer buffer(&progressive);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(frame));
    // Without this check, a helper unable to find a progressive marker would make the 0xC0 result
    // above prove nothing.
    QCOMPARE(JpegFrameMarker(progressive), 0xC2);
}

void TestMemoryStick::thumbnailReplacesOlderAndLeavesNoTemporary()
{
    const QString path = m_root + "/M4V00002.THM";
    // An empty older file stands in the way. Afterwards the path must hold a readable 160 by 120
    // JPEG and be the only entry, so no temporary file remains.
    Touch(path);
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(Qt::red);
    QVERIFY(WriteStickThumbnail(frame, path));
    QCOMPARE(QImage(path, "JPG").size(), QSize(160, 120));
    QCOMPARE(TestFiles::tree(m_root), QStringList{"M4V00002.THM"});
}

void TestMemoryStick::thumbnailInMissingFolderFails()
{
    // Writing into a missing folder fails and creates neither the folder nor a file.
    QVERIFY(!WriteStickThumbnail(QImage(), m_root + "/missing/M4V00001.THM"));
    QCOMPARE(TestFiles::tree(m_root), QStringList{});
}

void TestMemoryStick::syncReportsWhatItCouldNotReach()
{
    Touch(m_root + "/a/M4V00001.MP4");
    Touch(m_root + "/a/M4V00001.THM");
    // SyncToDevice takes a file or a folder. SyncFilesAndFolders succeeds only when every path can
    // be reached, so one missing path makes it false.
    QVERIFY(SyncToDevice(m_root + "/a/M4V00001.MP4"));
    QVERIFY(SyncToDevice(m_root + "/a"));
    QVERIFY(SyncFilesAndFolders({m_root + "/a/M4V00001.MP4", m_root + "/a/M4V00001.THM"}));
    QVERIFY(!SyncToDevice(m_root + "/a/missing.MP4"));
    QVERIFY(!SyncFilesAndFolders({m_root + "/a/M4V00001.MP4", m_root + "/a/missing.THM"}));
}

void TestMemoryStick::mountedSticksAreWritableStickRoots()
{
    // Whatever this machine has mounted: every volume offered is a writable stick root.
    for (const TMountedStick& stick : MountedMemorySticks()) {
        QVERIFY(stick.Root.endsWith('/'));
        QVERIFY(IsMemoryStick(stick.Root));
        QVERIFY(QFileInfo(stick.Root).isWritable());
        QVERIFY(stick.FreeBytes <= stick.TotalBytes);
    }
}

QTEST_GUILESS_MAIN(TestMemoryStick)
#include "tst_MemoryStick.moc"
