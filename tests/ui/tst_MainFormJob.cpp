#include "EncoderCommands.h"
#include "WorkFolder.h"
#include "mainunit.h"
#include "ui_mainunit.h"
#include "workThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AvCommandLine.h"
#include "EnvironmentOverride.h"
#include "FakeDesktopServices.h"
#include "StandInEncoder.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"
#include "TimeLimits.h"

#include <memory>

using namespace TestFiles;

// The video list commands and the conversion job as the window drives them,
// with a stand-in encoder that records its runs and fails on request.
class TestMainFormJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goConvertsListWithChosenSettings_data();
    void goConvertsListWithChosenSettings();
    void completionQuestion_data();
    void completionQuestion();
    void jobWithoutFiles();
    void failuresAreReported();
    void outputFolderThatCannotBeMade_data();
    void outputFolderThatCannotBeMade();
    void listChangesDoNotReachRunningJob();
    void secondGoRefusedAndCloseStopsJob();
    void barMovesWhileBoxIsOpen();
    void progressTimerSteps_data();
    void progressTimerSteps();
    void addMakesThumbnails();
    void missingFfmpegStopsAddAndGo();

private:
    QString makeSource(const QString& name);
    void addToList(const QStringList& names);
    void pressGo();
    void waitForJobEnd();
    Ui::TMainForm& controls() { return m_form->Controls(); }

    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
    QString m_sources;
    QString m_output;
};

void TestMainFormJob::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_sources = m_workFolder->dir.path() + QLatin1String("/My Videos/");
    QVERIFY(QDir().mkpath(m_sources));
    // Not there yet: Go makes it.
    m_output = m_workFolder->dir.path() + QLatin1String("/PSP Out/");
    controls().edtOutputPath->setText(m_output);
}

void TestMainFormJob::cleanup()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
    QVERIFY(!IsConverting);
}

QString TestMainFormJob::makeSource(const QString& name)
{
    const QString path = m_sources + name;
    writeFile(path, "source");
    return path;
}

void TestMainFormJob::addToList(const QStringList& names)
{
    for (const QString& name : names)
        controls().PhotoThumbPanel1->ThumbItems().add().SetFileName(makeSource(name));
}

void TestMainFormJob::pressGo()
{
    m_form->tabOutputClick();
    QTest::mouseClick(controls().pnl3_btnGo, Qt::LeftButton, {}, QPoint(40, 15));
}

void TestMainFormJob::waitForJobEnd()
{
    QTRY_VERIFY_WITH_TIMEOUT(!IsConverting, 20000);
    QTRY_VERIFY(!controls().FlatProgressBar1->isVisible());
}

void TestMainFormJob::goConvertsListWithChosenSettings_data()
{
    QTest::addColumn<QList<int>>(
        "choices"); // resolution, frame rate, video, audio, sample rate, channels, volume
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("title");
    // -s -r -b -aspect -ac -ab -ar -title -vol; no title: each video's own file name
    QTest::addColumn<QStringList>("values");

    QTest::newRow("defaults") << QList<int>{3, 0, 5, 4, 2, 1, 1} << "4:3"
                              << "" << QStringList{"320x240", "15.00", "576", "4:3", "2",
                                                   "128",     "44100", "",    "100"};
    // "-ar 0": the encoder keeps the source's own rate.
    QTest::newRow("same as input, 50 %")
        << QList<int>{3, 0, 5, 4, 0, 1, 0} << "4:3"
        << "Holiday"
        << QStringList{"320x240", "15.00", "576", "4:3", "2", "128", "0", "Holiday", "50"};
    QTest::newRow("every list moved")
        << QList<int>{8, 2, 8, 0, 3, 0, 5} << "16:9"
        << "Say \"cheese\" ü"
        << QStringList{"480x160",          "29.97", "1500", "16:9", "1", "32", "48000",
                       "Say \"cheese\" ü", "300"};
}

void TestMainFormJob::goConvertsListWithChosenSettings()
{
    QFETCH(QList<int>, choices);
    QFETCH(QString, aspect);
    QFETCH(QString, title);
    QFETCH(QStringList, values);

    const QStringList names{"b clip.avi", "a.b.mpg", "ünïcode"};
    addToList(names);
    QComboBox* lists[] = {controls().cmbOutputResolution, controls().cmbFrameRate,
                          controls().cmbVideoQuality,     controls().cmbAudioQuality,
                          controls().cmbSampleRate,       controls().cmbChannels,
                          controls().cmbOutputVolume};
    for (int i = 0; i < 7; ++i)
        lists[i]->setCurrentIndex(choices.at(i));
    controls().cmbAspect->setCurrentText(aspect);
    controls().Edit1->setText(title);

    pressGo();
    QVERIFY(IsConverting);
    QVERIFY(controls().FlatProgressBar1->isVisible());
    QVERIFY(m_form->tmrProgress().isActive());
    waitForJobEnd();

    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 3);
    QVERIFY(StandInEncoder::RanOneAfterAnother());
    const QStringList outputs{"b clip.mp4", "a.b.mp4", "ünïcode.mp4"};
    const QStringList fileTitles{"b clip", "a.b", "ünïcode"};
    for (int i = 0; i < 3; ++i) {
        QStringList settings = values;
        // An empty title gives each file its own name.
        if (title.isEmpty())
            settings[7] = fileTitles.at(i);
        const QStringList expected = AvCommandLine::Conversion(
            QFileInfo(m_sources + names.at(i)).canonicalFilePath(), settings,
            QDir(m_output).canonicalPath() + QLatin1Char('/') + outputs.at(i));
        QCOMPARE(runs.at(i).Arguments, expected);
        QCOMPARE(runs.at(i).Folder + QLatin1Char('/'), WorkFolder);
        QVERIFY(QFileInfo(m_output + outputs.at(i)).size() > 0);
    }

    QCOMPARE(controls().sb_status->text(), QStringLiteral("PSP video file generation completed."));
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes.at(0).caption, QStringLiteral("Information"));
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("PSP video file generation completed."));
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::None);
    QCOMPARE(m_desktop->boxes.at(1).caption, QStringLiteral("Tovenar"));
    QCOMPARE(m_desktop->boxes.at(1).text,
             QStringLiteral("Convertion completed. Open the destination folder?"));
    QCOMPARE(m_desktop->boxes.at(1).icon, TMessageIcon::Question);
    QCOMPARE(m_desktop->boxes.at(1).buttons, TMessageButtons::YesNo);
    QVERIFY(!m_form->tmrProgress().isActive());
}

void TestMainFormJob::completionQuestion_data()
{
    QTest::addColumn<TMessageResult>("answer");
    QTest::newRow("No leaves the folder closed") << TMessageResult::No;
    QTest::newRow("Yes opens the folder") << TMessageResult::Yes;
}

void TestMainFormJob::completionQuestion()
{
    QFETCH(TMessageResult, answer);
    addToList({"clip.avi"});
    m_desktop->messageAnswers << TMessageResult::Ok << answer;
    // The flag stays up until the question is answered: a Go meanwhile is refused.
    bool busyDuringQuestion = false;
    m_desktop->whileBoxOpen = [&](const QString& caption) {
        if (caption == QLatin1String("Tovenar"))
            busyDuringQuestion = IsConverting;
    };

    pressGo();
    waitForJobEnd();

    QVERIFY(busyDuringQuestion);
    QCOMPARE(m_desktop->openedFolders,
             answer == TMessageResult::Yes ? QStringList{m_output} : QStringList());
}

void TestMainFormJob::jobWithoutFiles()
{
    pressGo();
    waitForJobEnd();
    QCOMPARE(StandInEncoder::Runs().size(), 0);
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("PSP video file generation completed."));
    QVERIFY(QFileInfo(m_output).isDir());
}

void TestMainFormJob::failuresAreReported()
{
    addToList({"fail.avi", "crash.avi", "silent.avi", "good.avi"});
    pressGo();
    waitForJobEnd();

    const QString headline = QStringLiteral(
        "PSP video file generation completed with errors: 3 of 4 files could not be converted.");
    QCOMPARE(m_form->StatusText(), headline);
    // Shown whole as a tooltip where the strip is too short for it.
    const QLabel& status = *controls().sb_status;
    QVERIFY(status.geometry().right() < 433);
    QCOMPARE(status.text() == headline ? headline : status.toolTip(), headline);
    const QString report = m_desktop->boxes.at(0).text;
    QVERIFY2(report.startsWith(headline), qPrintable(report));
    for (const char* name : {"fail.avi", "crash.avi", "silent.avi"})
        QVERIFY2(report.contains(name), qPrintable(report));
    QVERIFY(!report.contains(QLatin1String("good.avi")));
    QVERIFY(report.contains(QLatin1String("av: the source is broken")));
    // Half-written outputs are gone; the good one stays.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"good.mp4"});
}

void TestMainFormJob::outputFolderThatCannotBeMade_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty field") << QString();
    QTest::newRow("below a file") << "<file>/out/";
}

void TestMainFormJob::outputFolderThatCannotBeMade()
{
    QFETCH(QString, folder);
    addToList({"clip.avi"});
    folder.replace(QLatin1String("<file>"), makeSource(QStringLiteral("plain file")));
    controls().edtOutputPath->setText(folder);

    pressGo();

    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("Unable to create directory."));
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::Critical);
    QVERIFY(!IsConverting);
    QVERIFY(!controls().FlatProgressBar1->isVisible());
    QVERIFY(!m_form->tmrProgress().isActive());
    // No worker was started, so no encoder can run later either.
    QVERIFY(TVideo2H264Thread::Running() == nullptr);
    QCOMPARE(StandInEncoder::Runs().size(), 0);
}

void TestMainFormJob::listChangesDoNotReachRunningJob()
{
    addToList({"one.avi", "two.avi", "three.avi"});
    pressGo();
    m_form->tabAddPhotosClick();
    m_form->pnl1_btnDelAllClick();
    waitForJobEnd();

    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 3);
    QVERIFY(runs.at(2).Arguments.at(1).endsWith(QLatin1String("three.avi")));
}

void TestMainFormJob::secondGoRefusedAndCloseStopsJob()
{
    addToList({"hang.avi"});
    pressGo();
    QTRY_COMPARE(StandInEncoder::Runs().size(), 1);
    // The long "Generating" text stops short of the moving bar.
    QTRY_VERIFY(m_form->StatusText().startsWith(QLatin1String("Generating ")));
    QVERIFY(controls().sb_status->geometry().right() < controls().FlatProgressBar1->x());
    QVERIFY(controls().sb_status->text().endsWith(QLatin1String("hang.mp4 ...")));

    QTest::mouseClick(controls().pnl3_btnGo, Qt::LeftButton, {}, QPoint(40, 15));
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).caption, QStringLiteral("Kestrom Tovenar"));
    QCOMPARE(m_desktop->boxes.at(0).text,
             QStringLiteral("The application is converting video to PSP format, just wait."));
    QCOMPARE(StandInEncoder::Runs().size(), 1);

    // Closing does not wait for the hanging encoder: it is stopped, with
    // everything it started, and its half-written output removed.
    const QList<qint64> processes = StandInEncoder::ProcessIds();
    QElapsedTimer closing;
    closing.start();
    QTest::mouseClick(controls().Image2, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY2(closing.elapsed() < TimeLimits::Within(10000),
             qPrintable(QString::number(closing.elapsed())));
    QVERIFY(!m_form->isVisible());
    QVERIFY(!IsConverting);
    for (qint64 process : processes)
        QVERIFY2(!StandInEncoder::IsAlive(process), qPrintable(QString::number(process)));
    QCOMPARE(entriesBelow(m_output), QStringList());
    QCOMPARE(m_desktop->boxes.size(), 1);
}

void TestMainFormJob::barMovesWhileBoxIsOpen()
{
    addToList({"clip.avi"});
    QList<int> positions;
    m_desktop->whileBoxOpen = [&](const QString&) {
        const int before = controls().FlatProgressBar1->Position();
        positions << before;
        // The box's call holds the job; the window's timer still moves the bar.
        QTRY_VERIFY_WITH_TIMEOUT(controls().FlatProgressBar1->Position() != before,
                                 TimeLimits::Within(5000));
        positions << controls().FlatProgressBar1->Position();
    };
    pressGo();
    waitForJobEnd();
    QCOMPARE(positions.size(), 4);
    QVERIFY(positions.at(1) != positions.at(0));
    QVERIFY(positions.at(3) != positions.at(2));
}

void TestMainFormJob::progressTimerSteps_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("start") << 0 << 5;
    QTest::newRow("90") << 90 << 95;
    QTest::newRow("94") << 94 << 99;
    QTest::newRow("95 wraps") << 95 << 20;
    QTest::newRow("99 wraps") << 99 << 20;
}

void TestMainFormJob::progressTimerSteps()
{
    QFETCH(int, before);
    QFETCH(int, after);
    controls().FlatProgressBar1->setPosition(before);
    m_form->tmrProgressTimer();
    QCOMPARE(controls().FlatProgressBar1->Position(), after);
}

void TestMainFormJob::addMakesThumbnails()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(200, 30, 30));
    const QString picture = m_sources + QLatin1String("frame.jpg");
    QVERIFY(frame.save(picture));
    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;

    // Cancelling the dialog runs nothing.
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(m_desktop->fileDialogFilters.size(), 1);
    QCOMPARE(
        m_desktop->fileDialogFilters.at(0),
        QStringList({"All video files (*.avi *.mpg *.mp4 *.3gp *.mov *.mp3)", "AVI Files (*.avi)",
                     "Mpeg Files (*.mpg)", "Mp4 Files (*.mp4)", "3GP Files (*.3gp)",
                     "Quick Time Files (*.mov)", "Mp3 Files (*.mp3)", "All Files (*.*)"}));
    QCOMPARE(StandInEncoder::Runs().size(), 0);

    m_desktop->fileAnswers.enqueue({picture});
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel.ThumbItems().count(), 1);
    QTRY_COMPARE(panel.ThumbItems().Items(0).State(), TItemState::None);
    const QImage thumbnail = panel.ThumbItems().Items(0).Bitmap();
    QVERIFY(!thumbnail.isNull());
    QVERIFY(thumbnail.width() <= 220 && thumbnail.height() <= 180);
    QVERIFY(qAbs(QColor(thumbnail.pixel(10, 10)).red() - 200) < 20);
    QCOMPARE(StandInEncoder::Runs().at(0).Arguments,
             QStringList(
                 {"-vframes", "1", "-i", picture, "-ss", "3", "-t", "0.001", "-y", "thumb%d.jpg"}));
    QCOMPARE(panel.SelectedIndex(), 0);
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());

    // A source without a picture gets no picture of its own, never the previous frame, and
    // the mark that says why; the selection follows it.
    m_desktop->fileAnswers.enqueue({makeSource(QStringLiteral("song.mp3"))});
    panel.SetSelectedIndex(0);
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel.ThumbItems().count(), 2);
    QCOMPARE(panel.SelectedIndex(), 1);
    QTRY_COMPARE(panel.ThumbItems().Items(1).State(), TItemState::Unusable);
    QVERIFY(panel.ThumbItems().Items(1).Bitmap().isNull());
    QCOMPARE(panel.ThumbItems().Items(1).StateReason(),
             QStringLiteral("the file holds no video stream"));
    QCOMPARE(m_desktop->boxes.size(), 0);
}

void TestMainFormJob::missingFfmpegStopsAddAndGo()
{
    {
        QTemporaryDir emptyFolder;
        const EnvironmentOverride path("PATH", emptyFolder.path().toUtf8());

        m_desktop->fileAnswers.enqueue({makeSource(QStringLiteral("clip.avi"))});
        QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
        pressGo();
    }

    QCOMPARE(m_desktop->boxes.size(), 2);
    for (const FakeDesktopServices::Box& box : m_desktop->boxes) {
        QCOMPARE(box.icon, TMessageIcon::Critical);
        QVERIFY2(box.text.contains(QLatin1String("ffmpeg")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QLatin1String("apt-get install ffmpeg")), qPrintable(box.text));
    }
    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().count(), 0);
    QVERIFY(!IsConverting);
    QCOMPARE(StandInEncoder::Runs().size(), 0);
}

QTEST_MAIN(TestMainFormJob)
#include "tst_MainFormJob.moc"
