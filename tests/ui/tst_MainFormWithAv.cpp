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
#include "ScreenContents.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"

#include <memory>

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
    void goConvertsEveryVideoWithTheChosenSettings();

private:
    Ui::TMainForm& controls() { return m_form->Controls(); }

    // A clip of the moving test picture with a tone; every frame differs from the others.
    void MakeClip(const QString& path, const QString& size, int rate, int seconds,
                  const QStringList& codecs)
    {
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
        QVERIFY(picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    }
    static QSet<QRgb> Colours(const QImage& picture)
    {
        QSet<QRgb> colours;
        for (int row = 0; row < picture.height(); ++row)
            for (int column = 0; column < picture.width(); ++column)
                colours.insert(picture.pixel(column, row));
        return colours;
    }

    QTemporaryDir m_clips;
    QString m_videoClip;
    QString m_soundClip;
    QStringList m_jobClips;
    QImage m_frameAt3;
    QImage m_frameAt1;

    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
};

void TestMainFormWithAv::initTestCase()
{
    QVERIFY2(MediaTools::Installed(), MediaTools::kMissingMessage);
    QVERIFY(m_clips.isValid());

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
    MakeClip(m_jobClips[0], "320x240", 25, 2, {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    MakeClip(m_jobClips[1], "176x144", 15, 2,
             {"-c:v", "h263", "-c:a", "aac", "-ar", "22050", "-ac", "1"});
    MakeClip(m_jobClips[2], "480x270", 30, 2,
             {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});

    const QString at3 = m_clips.path() + "/at3.png";
    const QString at1 = m_clips.path() + "/at1.png";
    Ffmpeg({"-ss", "3", "-i", m_videoClip, "-frames:v", "1", at3});
    Ffmpeg({"-ss", "1", "-i", m_videoClip, "-frames:v", "1", at1});
    m_frameAt3 = QImage(at3);
    m_frameAt1 = QImage(at1);
    QCOMPARE(m_frameAt3.size(), QSize(320, 240));
    QCOMPARE(m_frameAt1.size(), QSize(320, 240));
}

void TestMainFormWithAv::init()
{
    IsConverting = false;
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
}

void TestMainFormWithAv::cleanup()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestMainFormWithAv::addShowsTheFrameThreeSecondsIn()
{
    m_desktop->fileAnswers.enqueue({m_videoClip});
    Click(controls().pnl1_btnAdd);

    const TThumbItems& items = controls().PhotoThumbPanel1->ThumbItems();
    QCOMPARE(items.count(), 1);
    QCOMPARE(items.Items(0).FileName(), m_videoClip);
    // The item keeps no more than a cell needs on a 2x screen: 220 x 180 of the 320 x 240 frame,
    // averaged down as the item does it.
    const QImage& kept = items.Items(0).Bitmap();
    QCOMPARE(kept.size(), QSize(220, 180));
    const QImage at3 =
        m_frameAt3.scaled(kept.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage at1 =
        m_frameAt1.scaled(kept.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG leaves small differences; another frame of the moving picture differs far more.
    const double toFrameAt3 = MeanDifference(kept, at3);
    const double toFrameAt1 = MeanDifference(kept, at1);
    QVERIFY2(toFrameAt3 < 4.0, qPrintable(QString::number(toFrameAt3)));
    QVERIFY2(toFrameAt1 > 2 * toFrameAt3 + 2.0,
             qPrintable(QStringLiteral("%1 against %2").arg(toFrameAt1).arg(toFrameAt3)));

    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 0);
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());
    QCOMPARE(m_desktop->boxes.size(), 0);

    // The first cell on screen shows the picture, not the grey ground.
    const QImage shown = ScreenContents::Shown(controls().PhotoThumbPanel1);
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
    QVERIFY(items.Items(0).Bitmap().isNull());
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 0);

    m_desktop->fileAnswers.enqueue({m_videoClip});
    Click(controls().pnl1_btnAdd);
    // Another sound file: the same one again would only select its item.
    const QString secondSound = QFileInfo(m_soundClip).path() + QLatin1String("/Second ") +
                                QFileInfo(m_soundClip).fileName();
    QVERIFY(QFile::copy(m_soundClip, secondSound));
    m_desktop->fileAnswers.enqueue({secondSound});
    Click(controls().pnl1_btnAdd);
    QCOMPARE(m_desktop->boxes.size(), 0);
    QCOMPARE(items.count(), 3);
    QVERIFY(!items.Items(1).Bitmap().isNull());
    QVERIFY(items.Items(2).Bitmap().isNull());
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 0);

    // On screen the sound files' cells are plain grey, the video's is not.
    const QImage shown = ScreenContents::Shown(controls().PhotoThumbPanel1);
    const QSet<QRgb> grey{QColor(216, 216, 216).rgb()};
    QCOMPARE(Colours(shown.copy(5, 5, 110, 90)), grey);
    QVERIFY(Colours(shown.copy(120, 5, 110, 90)).size() > 50);
    QCOMPARE(Colours(shown.copy(235, 5, 110, 90)), grey);
}

void TestMainFormWithAv::goConvertsEveryVideoWithTheChosenSettings()
{
    for (const QString& clip : m_jobClips) {
        m_desktop->fileAnswers.enqueue({clip});
        Click(controls().pnl1_btnAdd);
    }
    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().count(), 3);
    QCOMPARE(m_desktop->boxes.size(), 0);

    m_form->tabOutputClick();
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
    QVERIFY(!QDir(output).exists());
    controls().edtOutputPath->setText(output);

    QSignalSpy steps(&m_form->tmrProgress(), &QTimer::timeout);
    Click(controls().pnl3_btnGo);
    QVERIFY(IsConverting);
    QVERIFY(controls().FlatProgressBar1->isVisible());
    QVERIFY(m_form->tmrProgress().isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!IsConverting && TVideo2H264Thread::Running() == nullptr, 120000);

    // The window kept running while the encoder worked.
    QVERIFY(steps.count() > 0);
    QVERIFY(!controls().FlatProgressBar1->isVisible());
    QVERIFY(!m_form->tmrProgress().isActive());
    QCOMPARE(controls().sb_status->text(), "PSP video file generation completed.");
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes[0].caption, "Information");
    QCOMPARE(m_desktop->boxes[0].text, "PSP video file generation completed.");
    QCOMPARE(m_desktop->boxes[1].caption, "Tovenar");
    QCOMPARE(m_desktop->boxes[1].text, "Convertion completed. Open the destination folder?");
    QCOMPARE(m_desktop->boxes[1].buttons, TMessageButtons::YesNo);
    // The question was answered No.
    QCOMPARE(m_desktop->openedFolders, QStringList());

    QByteArray titleInBox;
    for (const QChar c : title)
        titleInBox.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    titleInBox.append(2, '\0');

    QStringList expected;
    for (const QString& clip : m_jobClips)
        expected << QFileInfo(clip).completeBaseName() + ".mp4";
    expected.sort();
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
        QVERIFY2(std::abs(format["duration"].toString().toDouble() - 2.0) < 0.3,
                 qPrintable(name + ": " + format["duration"].toString()));

        const QJsonArray streams = probe["streams"].toArray();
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
