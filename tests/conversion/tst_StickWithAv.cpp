/*
 * Runs whole conversion jobs with the real encoder and FFmpeg, on clips made for each test, into
 * folders marked as PSP Memory Sticks or left ordinary. The checks cover where the videos and
 * thumbnails land and how they are numbered, and the refusals for too little room or files over 4
 * GB. They also cover a stick filling up during a job, and how mounted sticks are found and
 * recognised. For each test, init makes a fresh temporary directory with a work folder holding the
 * encoder and a Videos folder for the clips. Run fills a job record from conversion choices, runs
 * a ConversionJob to its end against a RecordingFrontEnd, and keeps the job so its outcomes can be
 * read. Tests then compare the front end's recorded calls and the files left behind. A small stick
 * is a tmpfs mount recorded in m_mounted, and cleanup drops the job, unmounts it and only then
 * removes the directory.
 */
#include "ConversionJob.h"
#include "ConversionSettings.h"
#include "EncoderCommands.h"
#include "MemoryStick.h"
#include "StickThumbnail.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include "MediaTools.h"
#include "PrivateMounts.h"
#include "RecordingFrontEnd.h"
#include "TestFiles.h"

using MediaTools::Ffmpeg;
using MediaTools::MeanDifference;
using MediaTools::Probe;

// Jobs to a folder that looks like a PSP Memory Stick, with the real encoder
// av and the real FFmpeg on clips made here; small sticks are tmpfs mounts
// private to this test.
class TestStickWithAv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void threeVideosGoWhereThePspLooks();
    void numbersGoOnAfterTheHighest();
    void ordinaryFolderIsUntouched();
    void smallStickRefusesBeforeConverting();
    void fileOverFourGigabytesIsRefusedByName();
    void fullStickStopsTheJobCleanly();
    void mountedStickIsListed();
    void driveMountedAtPspFolderMakesNoStick();

private:
    // Makes a clip of `seconds` in the Videos folder from the given lavfi-style picture source and
    // frame size, and returns its full path.
    QString Clip(const QString& name, int seconds, const QString& picture = "testsrc2",
                 const QString& size = "320x240")
    {
        const QString path = m_sources + name;
        MediaTools::MakeClip(path, seconds, {.picture = picture, .size = size});
        return path;
    }
    // A folder that a PSP would take for its Memory Stick.
    QString MakeStick(const QString& root)
    {
        // QVERIFY returns from the function it is in, so the checks sit in a lambda that is called
        // at once. A failed check marks the test failed and ends only the lambda, while the helper
        // still returns its QString.
        [&] {
            QVERIFY(QDir().mkpath(root + "/PSP"));
            // The mark only has to exist: opening for writing creates it empty, and it is closed
            // when `mark` goes out of scope.
            QFile mark(root + "/MEMSTICK.IND");
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }();
        return root;
    }
    // A stick on a tmpfs of `kilobytes`.
    QString MountSmallStick(int kilobytes)
    {
        // Every call uses the same mount point, so a test mounts at most one small stick.
        const QString root = m_dir->path() + "/small";
        [&] {
            QVERIFY(QDir().mkpath(root));
            PrivateMounts::MountTmpfs(root, kilobytes);
            // Recorded so that cleanup unmounts it even when a later check fails.
            m_mounted = root;
        }();
        // The PSP folder and the mark are made on the tmpfs itself, so they take a little of its
        // room.
        return MakeStick(root);
    }
    void Run(const QString& outputFolder, const QStringList& files, RecordingFrontEnd& frontEnd,
             int videoBitRateIndex = kDefaultVideoBitRateIndex,
             int audioBitRateIndex = kDefaultAudioBitRateIndex)
    {
        // Only these fields are set; FillWorkThreadInfo turns the choices into the job's record
        // and fills the other settings from the defaults.
        TConversionChoices choices;
        choices.OutputFolder = outputFolder;
        choices.Files = files;
        choices.VideoBitRateIndex = videoBitRateIndex;
        choices.AudioBitRateIndex = audioBitRateIndex;
        TWorkThreadInfo info;
        FillWorkThreadInfo(info, choices);
        // The record names the work folder that init set up, where EnsureEncoder put the encoder.
        info.WorkFolder = WorkFolder;
        // Kept in m_job so tests can read Outcomes() after Run returns, and so cleanup releases it
        // before unmounting.
        m_job = std::make_unique<ConversionJob>(info);
        m_job->Run(frontEnd);
    }
    // The picture at 3 seconds of `clip` as the stick's thumbnail should show it.
    QImage ExpectedThumbnail(const QString& clip, const QString& seconds = "3")
    {
        const QString frame = m_dir->path() + "/frame.png";
        // With "-ss" before "-i", FFmpeg seeks the input to `seconds` and then writes one frame as
        // PNG into the test directory.
        Ffmpeg({"-ss", seconds, "-i", clip, "-frames:v", "1", frame});
        const QImage picture = StickThumbnailPicture(QImage(frame));
        // The frame file is removed so that nothing extra is left in the test directory between
        // calls.
        QFile::remove(frame);
        return picture;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConversionJob> m_job;
    // Ends with '/', so file names are simply appended.
    QString m_sources;
    // Empty while nothing is mounted; cleanup unmounts whatever it names.
    QString m_mounted;
};

void TestStickWithAv::initTestCase()
{
    // A failure here fails initTestCase, and QtTest then runs none of the tests, with the message
    // saying what is missing.
    QVERIFY2(MediaTools::Installed(), MediaTools::kMissingMessage);
}

void TestStickWithAv::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The canonical path resolves any links in the temporary path, so the folders the job reports
    // compare equal to the ones built here.
    const QString root = QDir(m_dir->path()).canonicalPath();
    WorkFolder = root + "/work/";
    m_sources = root + "/Videos/";
    QVERIFY(QDir().mkpath(WorkFolder));
    QVERIFY(QDir().mkpath(m_sources));
    // The encoder is written into the work folder before any job runs.
    QVERIFY(EnsureEncoder(WorkFolder));
    // The global busy flag is reset so that a test that failed while a job was busy cannot leave
    // it set for the next one.
    IsConverting = false;
}

void TestStickWithAv::cleanup()
{
    // The job goes first and the mount next, because the tmpfs lies inside m_dir and the directory
    // can only be fully removed once it is unmounted.
    m_job.reset();
    // Copied and cleared before unmounting, so m_mounted is empty again whatever Unmount does.
    const QString mounted = m_mounted;
    m_mounted.clear();
    if (!mounted.isEmpty())
        PrivateMounts::Unmount(mounted);
    m_dir.reset();
}

void TestStickWithAv::threeVideosGoWhereThePspLooks()
{
    // A folder with a PSP folder and MEMSTICK.IND, so the job writes into the stick layout instead
    // of next to the sources.
    const QString stick = MakeStick(m_dir->path() + "/stick");
    const QStringList clips{Clip("Holiday.avi", 4), Clip("Bars.mov", 4, "smptebars"),
                            Clip("Wide.mp4", 4, "rgbtestsrc", "640x360")};
    RecordingFrontEnd frontEnd;
    Run(stick, clips, frontEnd);

    // The folder on the stick where the PSP looks for videos.
    const QString folder = stick + "/MP_ROOT/100MNV01/";
    // QDir::Hidden is included so that a hidden temporary file left by the job would also break
    // the comparison. Names are sorted, so each video is followed by its thumbnail.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"M4V00001.MP4", "M4V00001.THM", "M4V00002.MP4", "M4V00002.THM",
                          "M4V00003.MP4", "M4V00003.THM"}));
    // On a stick the box names each numbered output with an arrow back to its source, in the order
    // the files were given.
    QCOMPARE(frontEnd.Calls.filter("box: "),
             QStringList{QString::fromUtf8("box: PSP video file generation completed.\n"
                                           "M4V00001.MP4 \u2190 Holiday.avi\n"
                                           "M4V00002.MP4 \u2190 Bars.mov\n"
                                           "M4V00003.MP4 \u2190 Wide.mp4")});
    QCOMPARE(frontEnd.Faults, QStringList());

    std::vector<QImage> expected;
    for (const QString& clip : clips)
        expected.push_back(ExpectedThumbnail(clip));
    for (int i = 0; i < 3; ++i) {
        // i = 0, 1, 2 gives M4V00001.MP4 to M4V00003.MP4, the same order as `clips`.
        const QString video = folder + QString("M4V0000%1.MP4").arg(i + 1);
        const QJsonObject format = Probe(video)["format"].toObject();
        // Each video must carry the MSNV major brand in its container tags.
        QCOMPARE(format["tags"].toObject()["major_brand"].toString(), "MSNV");
        // Each clip is 4 s long, so a duration above 3.5 s shows that nearly all of it was
        // converted.
        QVERIFY(format["duration"].toString().toDouble() > 3.5);

        // StickThumbnailPath gives the .THM name beside the video, as the listing above shows.
        const QString thumbnail = StickThumbnailPath(video);
        QImageReader reader(thumbnail);
        // QImageReader detects the format from the content, so this checks that the .THM really
        // holds a JPEG.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage picture = reader.read();
        QCOMPARE(picture.size(), QSize(160, 120));
        // Each picture is its own video's frame: near it, far from the others'.
        const double own = MeanDifference(picture, expected[size_t(i)]);
        // The threshold of 12 leaves room for JPEG loss; the value is printed if the check fails.
        QVERIFY2(own < 12.0, qPrintable(QString::number(own)));
        for (int other = 0; other < 3; ++other) {
            if (other != i)
                QVERIFY(MeanDifference(picture, expected[size_t(other)]) > 3 * own);
        }
    }
    // The frame 3 seconds in, not another one of the same video.
    const QImage first(folder + "M4V00001.THM", "JPG");
    // The frame at 1 s of the same clip must differ at least 1.5 times more than the frame at 3 s
    // does.
    QVERIFY(MeanDifference(first, ExpectedThumbnail(clips[0], "1")) >
            1.5 * MeanDifference(first, expected[0]));
    // The wide video keeps its shape: black bars above and below.
    const QImage wide(folder + "M4V00003.THM", "JPG");
    // 640x360 scaled into 160x120 keeps its shape as 160x90. That leaves (120 - 90) / 2 = 15 black
    // rows above and below, and rows 3 and 116 lie in those bands of the middle column.
    QVERIFY(qGray(wide.pixel(80, 3)) < 20);
    QVERIFY(qGray(wide.pixel(80, 116)) < 20);
}

void TestStickWithAv::numbersGoOnAfterTheHighest()
{
    const QString stick = MakeStick(m_dir->path() + "/stick");
    const QString folder = stick + "/MP_ROOT/100MNV01/";
    // Only number 7 is present, so the next video gets 8 and not the lowest free number.
    QVERIFY(QDir().mkpath(folder));
    QFile older(folder + "M4V00007.MP4");
    QVERIFY(older.open(QIODevice::WriteOnly));
    // This content is read back at the end to show the older file was not touched.
    older.write("an older video");
    older.close();

    RecordingFrontEnd frontEnd;
    Run(stick, {Clip("Next.avi", 4)}, frontEnd);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"M4V00007.MP4", "M4V00008.MP4", "M4V00008.THM"}));
    // The same QFile is reopened read-only after close.
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("an older video"));
    // value(0) is an empty string when there is no box, so a missing box fails the check without
    // going out of range.
    QVERIFY(frontEnd.Calls.filter("box: ").value(0).endsWith(
        QString::fromUtf8("\nM4V00008.MP4 \u2190 Next.avi")));
}

void TestStickWithAv::ordinaryFolderIsUntouched()
{
    // No MEMSTICK.IND and no PSP folder, so this folder is not a stick. The subfolder Old shows
    // that what is already there is kept.
    const QString output = m_dir->path() + "/Ordinary";
    QVERIFY(QDir().mkpath(output + "/Old"));
    RecordingFrontEnd frontEnd;
    Run(output, {Clip("Holiday.avi", 4)}, frontEnd);
    // The output is named after its source, with no MP_ROOT folder and no thumbnail.
    QCOMPARE(TestFiles::tree(output), (QStringList{"Holiday.mp4", "Old"}));
    // For an ordinary folder the box carries only the headline, with no per-file lines.
    QCOMPARE(frontEnd.Calls.filter("box: "),
             QStringList{"box: PSP video file generation completed."});
}

void TestStickWithAv::smallStickRefusesBeforeConverting()
{
    // 2048 KB of tmpfs, part of which the PSP folder and mark already take.
    const QString stick = MountSmallStick(2048);
    // Three clips of 20 s make the minute of streams the estimate below speaks of.
    const QStringList clips{Clip("One.avi", 20), Clip("Two.avi", 20), Clip("Three.avi", 20)};
    // Taken before the run so that any file written on the stick would show.
    const QStringList before = TestFiles::tree(stick);
    RecordingFrontEnd frontEnd;
    Run(stick, clips, frontEnd);

    // 576 + 128 kbit/s for a minute are about 5.3 MB of streams; the tmpfs holds 2 MB.
    static const QRegularExpression message(
        "^These videos need about 5\\.[4-7] MB; the Memory Stick has 2\\.0 MB free\\.$");
    const QStringList boxes = frontEnd.Calls.filter("box: ");
    QCOMPARE(boxes.size(), 1);
    // mid(5) strips the "box: " prefix before matching.
    QVERIFY2(message.match(boxes[0].mid(5)).hasMatch(), qPrintable(boxes[0]));
    // The box is the last recorded call, so nothing is reported after the refusal.
    QCOMPARE(frontEnd.Calls.last(), boxes[0]);
    // The completion question is not asked, and no "Generating" status shows that no file was
    // started.
    QCOMPARE(frontEnd.Calls.filter("question: "), QStringList());
    QCOMPARE(frontEnd.Calls.filter("Generating"), QStringList());
    // No outcomes at all: the whole job was refused before its first file, not file by file.
    QVERIFY(m_job->Outcomes().empty());
    QCOMPARE(TestFiles::tree(stick), before);
}

void TestStickWithAv::fileOverFourGigabytesIsRefusedByName()
{
    const QString stick = MakeStick(m_dir->path() + "/stick");
    // Five hours, made in a moment: a tiny picture every ten seconds and no sound.
    const QString longSource = m_sources + "Whole Night.avi";
    // One 16x16 blue frame every 10 s for 18000 s is 5 hours of video in only 1800 frames, with no
    // audio stream.
    Ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=16x16:rate=1/10:duration=18000", "-c:v",
            "mpeg4", longSource});
    const QStringList before = TestFiles::tree(stick);
    RecordingFrontEnd frontEnd;
    // 1500 kbit/s video and 576 kbit/s sound.
    Run(stick, {Clip("Short.avi", 4), longSource}, frontEnd, 8, 11);

    // Only the long file is named, but no file of the job is converted, not even the short clip.
    QCOMPARE(frontEnd.Calls.filter("box: "),
             QStringList{"box: Whole Night.avi would become a file of about 4.8 GB, more than "
                         "the 4 GB a file on the Memory Stick can hold."});
    QCOMPARE(frontEnd.Calls.filter("Generating"), QStringList());
    QVERIFY(m_job->Outcomes().empty());
    // The stick is left exactly as it was before the run.
    QCOMPARE(TestFiles::tree(stick), before);
}

void TestStickWithAv::fullStickStopsTheJobCleanly()
{
    const QString stick = MountSmallStick(2048);
    // A raw H.264 stream tells no length, so the room check cannot see that it is too long.
    const QString endless = m_sources + "Endless.h264";
    // 40 s at 25 frames per second, written as a raw stream with no container.
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=40", "-c:v", "libx264",
            "-preset", "ultrafast", endless});
    const QStringList clips{Clip("First.avi", 4), endless, Clip("Last.avi", 4)};
    RecordingFrontEnd frontEnd;
    // At 1500 kbit/s, 40 s is far more than the 2 MB tmpfs holds, while each 4 s clip fits.
    Run(stick, clips, frontEnd, 8); // 1500 kbit/s: 40 s are about 8 MB

    const QString folder = stick + "/MP_ROOT/100MNV01/";
    // Only the first video and its thumbnail are on the stick.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"M4V00001.MP4", "M4V00001.THM"}));
    // The first video must be complete and carry the MSNV brand even though the stick filled up
    // after it.
    QCOMPARE(Probe(folder + "M4V00001.MP4")["format"]
                 .toObject()["tags"]
                 .toObject()["major_brand"]
                 .toString(),
             "MSNV");
    // The file that filled the stick is reported as such, and the file after it is reported as not
    // converted for the same reason.
    QCOMPARE(frontEnd.Calls.filter("box: "),
             QStringList{
                 QString::fromUtf8(
                     "box: PSP video file generation completed with errors: 2 of 3 files could not "
                     "be converted.\n"
                     "M4V00001.MP4 \u2190 First.avi\n") +
                 "Endless.h264: the Memory Stick is full\n"
                 "Last.avi: not converted: the Memory Stick is full"});
    // There is one outcome for each of the three files, and only the first is converted.
    QCOMPARE(m_job->Outcomes().size(), size_t(3));
    QVERIFY(m_job->Outcomes()[0].Converted);
    // Nothing of the videos that did not fit is left, under any name.
    QCOMPARE(TestFiles::tree(stick), (QStringList{"MEMSTICK.IND", "MP_ROOT", "MP_ROOT/100MNV01",
                                                  "MP_ROOT/100MNV01/M4V00001.MP4",
                                                  "MP_ROOT/100MNV01/M4V00001.THM", "PSP"}));
}

void TestStickWithAv::mountedStickIsListed()
{
    const QString stick = MountSmallStick(2048);
    std::vector<TMountedStick> found;
    for (const TMountedStick& mounted : MountedMemorySticks()) {
        // Roots are listed with a trailing '/', so the mount point is compared with one added.
        if (mounted.Root == stick + "/")
            found.push_back(mounted);
    }
    QCOMPARE(found.size(), size_t(1));
    // The total is exactly the 2048 KB the tmpfs was mounted with.
    QCOMPARE(found[0].TotalBytes, qint64(2048 * 1024));
    // The free bytes are at most the total and above 2000 KB, since the stick's own folder and
    // mark use only a little.
    QVERIFY(found[0].FreeBytes > 2000 * 1024 && found[0].FreeBytes <= 2048 * 1024);
}

void TestStickWithAv::driveMountedAtPspFolderMakesNoStick()
{
    // A drive mounted at a folder named PSP: that folder is no mark of the one around it.
    const QString outer = m_dir->path() + "/outer";
    QVERIFY(QDir().mkpath(outer + "/PSP"));
    // Before the mount, a PSP folder alone is enough to mark `outer`, without MEMSTICK.IND.
    QVERIFY(IsMemoryStick(outer));
    // A 64 KB tmpfs mounted on the PSP folder makes that folder the root of another file system.
    PrivateMounts::MountTmpfs(outer + "/PSP", 64);
    // Recorded so that cleanup unmounts it.
    m_mounted = outer + "/PSP";
    // Once PSP is a mount point it no longer marks `outer` as a stick.
    QVERIFY(!IsMemoryStick(outer));
    QVERIFY(QDir().mkpath(outer + "/PSP/PSP"));
    // A PSP folder inside the mounted drive makes that drive a stick in its own right.
    QVERIFY(IsMemoryStick(outer + "/PSP"));
}

PRIVATE_MOUNTS_MAIN(TestStickWithAv, QCoreApplication)

#include "tst_StickWithAv.moc"
