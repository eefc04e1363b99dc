/*
 * Runs the main form against real media. initTestCase checks that the media tools are installed.
 * It then uses FFmpeg to make source clips in a folder whose name has spaces and accented letters,
 * and grabs reference frames at 1 s and 3 s of the video clip. Each test builds a fresh form with
 * a fake desktop: its queued answers serve the file dialogs, and it records message boxes and
 * opened folders for later checks. Add tests click Add, wait with AllFilled until no item is still
 * making its picture, then check states, reasons, kept bitmaps and screen grabs. Go tests set the
 * Output controls, click Go, wait until IsConverting is false and no TVideo2H264Thread runs, then
 * probe the written files.
 */
#include "ThumbnailMaker.h"
#include "VideoAdder.h"
#include "mainunit.h"
#include "ui_mainunit.h"
#include "workThread.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "MediaTools.h"
#include <QTimer>

#include "FakeDesktopServices.h"
#include "PaintRecorder.h"
#include "ScreenContents.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"
#include "ThumbCellMarks.h"

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many processes have `path` open.
int ProcessesReading(const QString& path)
{
    int count = 0;
    // The links under /proc/<pid>/fd hold resolved absolute paths, so the path is canonicalised
    // before comparing.
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QString& process : QDir("/proc").entryList(QDir::Dirs)) {
        // Only numeric /proc entries are processes; names such as self give 0 and are skipped.
        if (process.toLongLong() <= 0)
            continue;
        const QDir fds("/proc/" + process + "/fd");
        // QDir::System brings in links whose targets are not regular files, such as the FIFOs
        // checked here, which QDir::Files alone would leave out. Processes that exit or deny
        // access simply add nothing.
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
                ++count;
        }
    }
    return count;
}

} // namespace

using MediaTools::Ffmpeg;
using MediaTools::MeanDifference;
using MediaTools::Probe;

// The main window with the application's own encoder av (the image ":/exefile/av") and the
// real FFmpeg: Add makes thumbnails of clips made here, Go turns them into PSP files.
class TestMainFormWithAv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addShowsTheFrameThreeSecondsIn();
    void soundFileGetsGreyCellWithoutError();
    void unusableFilesAreMarkedAtAdd_data();
    void unusableFilesAreMarkedAtAdd();
    void goSkipsFilesMarkedAtAddAndReportsThem();
    void pipesAreNeverRead();
    void portraitThumbnailHasBarsLeftAndRight();
    void goConvertsEveryVideoWithTheChosenSettings();

private:
    Ui::TMainForm& controls() { return m_form->Controls(); }

    // A clip of the moving test picture with a tone; every frame differs from the others.
    void MakeClip(const QString& path, const QString& size, int rate, int seconds,
                  const QStringList& codecs)
    {
        // Both lavfi inputs run for the same number of seconds; for example, "320x240", 25, 5
        // gives testsrc2=size=320x240:rate=25:duration=5. Codec options go before the output path,
        // where FFmpeg applies them to that output.
        const QString duration = QString::number(seconds);
        Ffmpeg(QStringList{"-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3")
                               .arg(size, QString::number(rate), duration),
                           "-f", "lavfi", "-i", "sine=frequency=440:duration=" + duration} +
               codecs + QStringList{path});
    }
    // Clicks a picture button of the window the way the user does.
    static void Click(QWidget* picture)
    {
        // QVERIFY in a void helper returns only from Click; the test is marked failed but the
        // caller carries on.
        QVERIFY(picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    }
    // Waits until no item of the list is having its picture made.
    bool AllFilled()
    {
        // Used as a QTRY condition: false while any item is MakingPicture. An empty list counts as
        // filled.
        const TThumbItems& items = controls().PhotoThumbPanel1->ThumbItems();
        for (int i = 0; i < items.count(); ++i)
            if (items.Items(i).State() == TItemState::MakingPicture)
                return false;
        return true;
    }
    static QSet<QRgb> Colours(const QImage& picture)
    {
        // The number of distinct colours serves as the test for a real picture: a flat grey cell
        // gives very few, and a frame of the moving test picture gives far more than 50.
        QSet<QRgb> colours;
        for (int row = 0; row < picture.height(); ++row)
            for (int column = 0; column < picture.width(); ++column)
                colours.insert(picture.pixel(column, row));
        return colours;
    }

    // Lives for the whole run, so the clips made once in initTestCase are shared by every test.
    QTemporaryDir m_clips;
    QString m_videoClip;
    QString m_soundClip;
    QStringList m_jobClips;
    // Reference frames taken by FFmpeg straight from the video clip at 3 s and 1 s.
    QImage m_frameAt3;
    QImage m_frameAt1;

    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
};

void TestMainFormWithAv::initTestCase()
{
    // Stops the whole run if the tools are missing, with their message.
    QVERIFY2(MediaTools::Installed(), MediaTools::kMissingMessage);
    QVERIFY(m_clips.isValid());

    // Canonical, so the expected paths match the file names the form keeps even if the temp folder
    // lies behind a link.
    const QString sources = QDir(m_clips.path()).canonicalPath() + "/Meine Vidéos/";
    QVERIFY(QDir().mkpath(sources));
    m_videoClip = sources + "Sommer Fest ä.avi";
    MakeClip(m_videoClip, "320x240", 25, 5, {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "libmp3lame"});
    m_soundClip = sources + "Lied ö.mp3";
    Ffmpeg(
        {"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "libmp3lame", m_soundClip});

    // Three containers and codecs a phone or camera of the day would write.
    m_jobClips = QStringList{sources + "Mein Urlaub ü.avi", sources + "Straße am Meer.3gp",
                             sources + "Café à Paris.mov"};
    // Each job clip lasts 2 s, which the duration check on the converted files relies on.
    MakeClip(m_jobClips[0], "320x240", 25, 2, {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    MakeClip(m_jobClips[1], "176x144", 15, 2,
             {"-c:v", "h263", "-c:a", "aac", "-ar", "22050", "-ac", "1"});
    MakeClip(m_jobClips[2], "480x270", 30, 2,
             {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});

    const QString at3 = m_clips.path() + "/at3.png";
    const QString at1 = m_clips.path() + "/at1.png";
    // -ss before -i seeks the input, so the single frame written is the one at that time.
    Ffmpeg({"-ss", "3", "-i", m_videoClip, "-frames:v", "1", at3});
    Ffmpeg({"-ss", "1", "-i", m_videoClip, "-frames:v", "1", at1});
    m_frameAt3 = QImage(at3);
    m_frameAt1 = QImage(at1);
    // Confirms both grabs loaded: a QImage of a missing file is null, with size 0 x 0.
    QCOMPARE(m_frameAt3.size(), QSize(320, 240));
    QCOMPARE(m_frameAt1.size(), QSize(320, 240));
}

void TestMainFormWithAv::init()
{
    // A global flag that outlives each form; it is reset so a previous test cannot leave it set.
    IsConverting = false;
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
}

void TestMainFormWithAv::cleanup()
{
    // The form goes before the fake desktop it refers to, and before the work folder it may have
    // written into.
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestMainFormWithAv::addShowsTheFrameThreeSecondsIn()
{
    // Each Add click takes the next queued answer as its list of chosen files.
    m_desktop->fileAnswers.enqueue({m_videoClip});
    Click(controls().pnl1_btnAdd);

    const TThumbItems& items = controls().PhotoThumbPanel1->ThumbItems();
    QCOMPARE(items.count(), 1);
    QCOMPARE(items.Items(0).FileName(), m_videoClip);
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 30000);
    QCOMPARE(items.Items(0).State(), TItemState::None);
    // The item keeps no more than a cell needs on a 2x screen: the 320 x 240 frame fitted into
    // 220 x 180, averaged down as the item does it.
    const QImage& kept = items.Items(0).Bitmap();
    // 320 x 240 fitted into 220 x 180 scales by min(220/320, 180/240) = min(0.6875, 0.75) =
    // 0.6875, which gives 220 x 165.
    QCOMPARE(kept.size(), QSize(220, 165));
    const QImage at3 =
        m_frameAt3.scaled(kept.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage at1 =
        m_frameAt1.scaled(kept.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG leaves small differences; another frame of the moving picture differs far more.
    const double toFrameAt3 = MeanDifference(kept, at3);
    const double toFrameAt1 = MeanDifference(kept, at1);
    // For example, a difference of 1.5 to the 3 s frame needs more than 5.0 to the 1 s frame to
    // pass.
    QVERIFY2(toFrameAt3 < 4.0, qPrintable(QString::number(toFrameAt3)));
    QVERIFY2(toFrameAt1 > 2 * toFrameAt3 + 2.0,
             qPrintable(QStringLiteral("%1 against %2").arg(toFrameAt1).arg(toFrameAt3)));

    // Adding selects the new item, hides the empty-list background, shows the scroll box and opens
    // no message box.
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 0);
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());
    QCOMPARE(m_desktop->boxes.size(), 0);

    // The first cell on screen shows the picture, not the grey ground.
    const QImage shown = ScreenContents::Shown(controls().PhotoThumbPanel1);
    // (5, 5) with size 110 x 90 is the first cell; many distinct colours there mean a frame is
    // shown rather than flat grey.
    QVERIFY(Colours(shown.copy(5, 5, 110, 90)).size() > 50);
}

void TestMainFormWithAv::soundFileGetsGreyCellWithoutError()
{
    // The first Add of the run, then one after a video: neither finds a frame of its own.
    m_desktop->fileAnswers.enqueue({m_soundClip});
    Click(controls().pnl1_btnAdd);
    QCOMPARE(m_desktop->boxes.size(), 0);
    const TThumbItems& items = controls().PhotoThumbPanel1->ThumbItems();
    QCOMPARE(items.count(), 1);
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 30000);
    // A null bitmap is what leaves the cell grey.
    QVERIFY(items.Items(0).Bitmap().isNull());

    m_desktop->fileAnswers.enqueue({m_videoClip});
    Click(controls().pnl1_btnAdd);
    // Another sound file: the same one again would only select its item.
    const QString secondSound = QFileInfo(m_soundClip).path() + QLatin1String("/Second ") +
                                QFileInfo(m_soundClip).fileName();
    QVERIFY(QFile::copy(m_soundClip, secondSound));
    m_desktop->fileAnswers.enqueue({secondSound});
    Click(controls().pnl1_btnAdd);
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 30000);
    QCOMPARE(m_desktop->boxes.size(), 0);
    // Index 0 is the first sound, 1 the video and 2 the copied sound.
    QCOMPARE(items.count(), 3);
    QVERIFY(!items.Items(1).Bitmap().isNull());
    QVERIFY(items.Items(2).Bitmap().isNull());
    // The selection follows the last item added.
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 2);
    for (int i : {0, 2}) {
        QCOMPARE(items.Items(i).State(), TItemState::Unusable);
        QCOMPARE(items.Items(i).StateReason(), QStringLiteral("the file holds no video stream"));
    }
    QCOMPARE(items.Items(1).State(), TItemState::None);

    // On screen the video's cell shows its picture.
    const QImage shown = ScreenContents::Shown(controls().PhotoThumbPanel1);
    // (120, 5) is taken as the second cell, the video's.
    QVERIFY(Colours(shown.copy(120, 5, 110, 90)).size() > 50);
}

void TestMainFormWithAv::unusableFilesAreMarkedAtAdd_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file named .avi")
        << QByteArray("Shopping list\nmilk\nbread\n") << "it is not a video file";
    QTest::newRow("MP4 cut before its index")
        << QByteArray("\0\0\0\x18"
                      "ftypmp42\0\0\0\0mp42isom\0\0\0\x08mdat",
                      32)
        << "the recording is incomplete: its index is missing, so none of it can be read";
    QTest::newRow("empty file") << QByteArray() << "the file is empty";
}

void TestMainFormWithAv::unusableFilesAreMarkedAtAdd()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    // The data tag names the file, with spaces turned into underscores: "text file named .avi"
    // becomes text_file_named_.avi.avi, and the MP4 row becomes MP4_cut_before_its_index.mp4.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString file =
        m_workFolder->dir.path() + "/" + name + (name.contains("MP4") ? ".mp4" : ".avi");
    TestFiles::writeFile(file, contents);

    m_desktop->fileAnswers.enqueue({file});
    Click(controls().pnl1_btnAdd);
    const TThumbItems& items = controls().PhotoThumbPanel1->ThumbItems();
    // The verdict does not come during Add: right after the click, the item is still making its
    // picture.
    QCOMPARE(items.Items(0).State(), TItemState::MakingPicture);
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 30000);
    QCOMPARE(items.Items(0).State(), TItemState::Unusable);
    QCOMPARE(items.Items(0).StateReason(), reason);
    QVERIFY(items.Items(0).Bitmap().isNull());
    // The fault appears only on the item; no message box opens.
    QCOMPARE(m_desktop->boxes.size(), 0);
}

void TestMainFormWithAv::goSkipsFilesMarkedAtAddAndReportsThem()
{
    const QString notes = m_workFolder->dir.path() + "/Notizen.avi";
    TestFiles::writeFile(notes, "not a film at all, just words");
    // One unusable file and one good clip in a single Add.
    m_desktop->fileAnswers.enqueue({notes, m_jobClips[0]});
    Click(controls().pnl1_btnAdd);
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 30000);
    const QString output = m_workFolder->dir.path() + "/out";
    controls().edtOutputPath->setText(output);
    m_form->tabOutputClick();
    Click(controls().pnl3_btnGo);
    // Waits up to 120 s for both the flag and the worker thread to end.
    QTRY_VERIFY_WITH_TIMEOUT(!IsConverting && TVideo2H264Thread::Running() == nullptr, 120000);

    QVERIFY(m_desktop->boxes.size() >= 1);
    const QString report = m_desktop->boxes[0].text;
    QVERIFY2(report.contains("1 of 2 files could not be converted"), qPrintable(report));
    QVERIFY2(report.contains("Notizen.avi: it is not a video file"), qPrintable(report));
    // Only the good clip is written, named by its complete base name plus .mp4.
    QCOMPARE(QDir(output).entryList(QDir::Files),
             QStringList{QFileInfo(m_jobClips[0]).completeBaseName() + ".mp4"});
}

void TestMainFormWithAv::pipesAreNeverRead()
{
    // A named pipe nobody writes to, and one that gives the start of a film and then nothing
    // more without ever ending: the encoder would wait for each for ever.
    const QString silent = m_workFolder->dir.path() + "/nobody writes.avi";
    const QString stalled = m_workFolder->dir.path() + "/stalled.mpg";
    for (const QString& pipe : {silent, stalled})
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The shell opens the pipe itself: opening it blocks until something reads.
    QProcess writer;
    writer.start(
        "sh", {"-c", "exec >\"$1\"; head -c 20000 \"$0\"; exec sleep 600", m_jobClips[0], stalled});
    QVERIFY(writer.waitForStarted());

    m_desktop->fileAnswers.enqueue({silent, stalled, m_videoClip});
    Click(controls().pnl1_btnAdd);
    // Neither pipe is listed: no encoder is ever started on one, so none can wait on it.
    const TThumbItems& items = controls().PhotoThumbPanel1->ThumbItems();
    QCOMPARE(items.count(), 1);
    QCOMPARE(items.Items(0).FileName(), m_videoClip);
    QVERIFY(m_desktop->boxes.size() >= 1);
    // One line per pipe, in the order they were chosen.
    QCOMPARE(m_desktop->boxes[0].text,
             QStringLiteral("\"nobody writes.avi\" is a named pipe, not a video file.\n"
                            "\"stalled.mpg\" is a named pipe, not a video file."));
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 60000);
    // Killed and reaped before counting, so the writer's own end of stalled.mpg is not counted.
    writer.kill();
    writer.waitForFinished();

    // The file after them still gets its picture.
    QCOMPARE(items.Items(0).State(), TItemState::None);
    QVERIFY(!items.Items(0).Bitmap().isNull());
    // Nothing that read them is left running.
    QCOMPARE(ProcessesReading(silent), 0);
    QCOMPARE(ProcessesReading(stalled), 0);
}

void TestMainFormWithAv::portraitThumbnailHasBarsLeftAndRight()
{
    const QString portrait = m_workFolder->dir.path() + "/Hochkant.mp4";
    // 180 x 320 is a 9:16 portrait clip, 4 s long.
    MakeClip(portrait, "180x320", 25, 4,
             {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    m_desktop->fileAnswers.enqueue({portrait});
    Click(controls().pnl1_btnAdd);
    QTRY_VERIFY_WITH_TIMEOUT(AllFilled(), 30000);
    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().Items(0).State(), TItemState::None);

    // A 9:16 picture in a 110 x 90 cell: 50 x 90 in the middle, bars of 30 on either side,
    // down to the strip with the file name.
    const QImage cell = ScreenContents::Shown(controls().PhotoThumbPanel1).copy(5, 5, 110, 90);
    const QSet<QRgb> black{qRgb(0, 0, 0)};
    // Only rows above the name strip are checked.
    const int picture = 90 - kNameStripHeight;
    // Columns 0 to 28 and 81 to 109 must be pure black. The edge columns 29 to 31 and 78 to 80 are
    // left unchecked.
    QCOMPARE(Colours(cell.copy(0, 0, 29, picture)), black);
    QCOMPARE(Colours(cell.copy(81, 0, 29, picture)), black);
    QVERIFY(Colours(cell.copy(32, 0, 46, picture)).size() > 50);
}

void TestMainFormWithAv::goConvertsEveryVideoWithTheChosenSettings()
{
    // One Add per clip, each with its own queued answer.
    for (const QString& clip : m_jobClips) {
        m_desktop->fileAnswers.enqueue({clip});
        Click(controls().pnl1_btnAdd);
    }
    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().count(), 3);
    QCOMPARE(m_desktop->boxes.size(), 0);

    m_form->tabOutputClick();
    // QVERIFY in the lambda returns only from the lambda; the failure is still recorded, and the
    // message names the missing item.
    const auto choose = [](QComboBox* list, const QString& item) {
        const int index = list->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        list->setCurrentIndex(index);
    };
    choose(controls().cmbOutputResolution, "400 x 192");
    choose(controls().cmbAspect, "16:9");
    choose(controls().cmbFrameRate, "29.97 fps");
    choose(controls().cmbChannels, "Mono");
    choose(controls().cmbSampleRate, "48000 HZ");
    const QString title = QStringLiteral("Ferien in Köln, été");
    controls().Edit1->setText(title);
    const QString output =
        QDir(m_workFolder->dir.path()).canonicalPath() + "/Ausgabe Ölberg/PSP Filme";
    // The folder does not exist yet and is two levels deep, with spaces and an umlaut, so Go has
    // to create the whole path.
    QVERIFY(!QDir(output).exists());
    controls().edtOutputPath->setText(output);

    // Records each paint of the bar; more than one means the window repainted while the encoder
    // worked.
    PaintRecorder barPaints(controls().FlatProgressBar1);
    Click(controls().pnl3_btnGo);
    // Right after the click the job is under way, with the bar and Stop shown, so Go does not
    // block until the end.
    QVERIFY(IsConverting);
    QVERIFY(controls().FlatProgressBar1->isVisible());
    QVERIFY(controls().btnStop->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!IsConverting && TVideo2H264Thread::Running() == nullptr, 120000);

    // The window kept running while the encoder worked, and the bar ended full.
    QVERIFY(barPaints.Painted.size() > 1);
    QCOMPARE(controls().FlatProgressBar1->Position(), 100);
    QVERIFY(!controls().FlatProgressBar1->isVisible());
    QVERIFY(!controls().btnStop->isVisible());
    QCOMPARE(controls().sb_status->text(), "PSP video file generation completed.");
    // Exactly two boxes in this order: the information, then a Yes/No question.
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes[0].caption, "Information");
    QCOMPARE(m_desktop->boxes[0].text, "PSP video file generation completed.");
    QCOMPARE(m_desktop->boxes[1].caption, "Tovenar");
    QCOMPARE(m_desktop->boxes[1].text, "Convertion completed. Open the destination folder?");
    QCOMPARE(m_desktop->boxes[1].buttons, TMessageButtons::YesNo);
    // The question was answered No.
    QCOMPARE(m_desktop->openedFolders, QStringList());

    QByteArray titleInBox;
    // Two bytes per character, high byte then low: 'K' (0x004B) gives 00 4B and 'ö' (0x00F6) gives
    // 00 F6. Two zero bytes end the title.
    for (const QChar c : title)
        titleInBox.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    titleInBox.append(2, '\0');

    QStringList expected;
    for (const QString& clip : m_jobClips)
        expected << QFileInfo(clip).completeBaseName() + ".mp4";
    expected.sort();
    // Hidden files are included, so any stray one would break the match; the names are sorted to
    // compare with expected.
    QCOMPARE(QDir(output).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    for (const QString& name : expected) {
        const QString path = output + "/" + name;
        const QJsonObject probe = Probe(path);
        const QJsonObject format = probe["format"].toObject();
        QVERIFY2(!format.isEmpty(), qPrintable(path));
        QCOMPARE(format["tags"].toObject()["major_brand"].toString(), "MSNV");
        // The PSP player reads the title from its own box, in UTF-16 big-endian with an end
        // mark; FFprobe does not read that box.
        QVERIFY2(TestFiles::readAll(path).contains(titleInBox), qPrintable(path));
        // Each source lasts 2 s; 0.3 s of difference is allowed.
        QVERIFY2(std::abs(format["duration"].toString().toDouble() - 2.0) < 0.3,
                 qPrintable(name + ": " + format["duration"].toString()));

        const QJsonArray streams = probe["streams"].toArray();
        // Exactly one video and one audio stream.
        QCOMPARE(streams.size(), 2);
        for (const QJsonValue& value : streams) {
            const QJsonObject stream = value.toObject();
            if (stream["codec_type"] == "video") {
                QCOMPARE(stream["codec_name"].toString(), "mpeg4");
                QCOMPARE(stream["profile"].toString(), "Simple Profile");
                QCOMPARE(stream["width"].toInt(), 400);
                QCOMPARE(stream["height"].toInt(), 192);
                QCOMPARE(stream["display_aspect_ratio"].toString(), "16:9");
                const QStringList rate = stream["r_frame_rate"].toString().split('/');
                QCOMPARE(rate.size(), 2);
                // r_frame_rate is a fraction; 30000/1001 gives 29.97003, which is within 0.005 of
                // 29.97.
                const double framesPerSecond = rate[0].toDouble() / rate[1].toDouble();
                QVERIFY2(std::abs(framesPerSecond - 29.97) < 0.005,
                         qPrintable(stream["r_frame_rate"].toString()));
            } else {
                QCOMPARE(stream["codec_type"].toString(), "audio");
                QCOMPARE(stream["codec_name"].toString(), "aac");
                QCOMPARE(stream["sample_rate"].toString(), "48000");
                QCOMPARE(stream["channels"].toInt(), 1);
            }
        }
    }
}

QTEST_MAIN(TestMainFormWithAv)
#include "tst_MainFormWithAv.moc"
