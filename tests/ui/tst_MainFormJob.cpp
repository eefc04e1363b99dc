/*
 * Drives the main window's video list and conversion job end to end through QTest, with a
 * FakeDesktopServices that records every message box, notification, file dialog and opened folder,
 * and answers boxes from a queue, plus a StandInEncoder that records each run's arguments, folder
 * and process id. Before each test, init builds a fresh work folder, fake desktop and shown
 * window, makes a source folder and types a not yet existing output folder into the field. After
 * each test, cleanup tears these down in reverse and checks that no job is still converting. The
 * helpers put files straight into the thumb panel's items, press Go on the output tab, and wait on
 * the global IsConverting flag and on the progress bar hiding. Source file names such as fail,
 * crash, silent, hang and warn choose what the encoder is expected to do with that file.
 */
#include "EncoderCommands.h"
#include "VideoAdder.h"
#include "WorkFolder.h"
#include "mainunit.h"
#include "ui_mainunit.h"
#include "workThread.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "ThumbCellMarks.h"

#include "AvCommandLine.h"
#include "EnvironmentOverride.h"
#include "FakeDesktopServices.h"
#include "PaintRecorder.h"
#include "ScreenContents.h"
#include "StandInEncoder.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"
#include "TimeLimits.h"

#include <memory>

#include <sys/stat.h>

using namespace TestFiles;

namespace {

// Stopping with the button, stopping with Escape and closing the window mid-job are all expected
// to ask this same question, so each of those tests compares the box text to it.
const QString kStopQuestion =
    QStringLiteral("Stop converting? The videos already converted are kept.");

// Notes the bar's position each time it is painted: what the screen got.
class PaintPositions : public QObject
{
public:
    // The list is held by reference, so it must outlive the recorder; in the test it is declared
    // first and so is destroyed last.
    PaintPositions(TFlatProgressBar* bar, QList<int>& shown) : FBar(bar), FShown(shown)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A position is noted only on a paint and only when it differs from the last one noted, so
        // paints at 0, 0, 40, 40, 100 give {0, 40, 100}; the first paint always adds an entry.
        if (watched == FBar && event->type() == QEvent::Paint &&
            (FShown.isEmpty() || FShown.last() != FBar->Position()))
            FShown << FBar->Position();
        // Returning false lets every event, paints included, go on to the bar unchanged.
        return false;
    }

private:
    TFlatProgressBar* FBar;
    QList<int>& FShown;
};

// Where the panel draws item `index`: cells of its size, 5 pixels apart and from the edges.
QRect CellRect(const TPhotoThumbPanel& panel, int index)
{
    // For example, with 3 columns, cells 100 by 80 and index 4: column 1 and row 1, giving
    // QRect(110, 90, 100, 80), since 5 + 1 * 105 = 110 and 5 + 1 * 85 = 90.
    const int column = index % panel.ColumnCount();
    const int row = index / panel.ColumnCount();
    return QRect(5 + column * (panel.CellWidth() + 5), 5 + row * (panel.CellHeight() + 5),
                 panel.CellWidth(), panel.CellHeight());
}

// What the stand-in writes as the output of `source`.
QByteArray converted(const QString& source)
{
    // canonicalFilePath resolves links and is empty for a file that does not exist, so call this
    // only while the source is still there; tests compare it with whole output files.
    return "converted " + QFileInfo(source).canonicalFilePath().toUtf8() + "\n";
}

} // namespace

// The video list commands and the conversion job as the window drives them,
// with a stand-in encoder that records its runs and fails on request.
class TestMainFormJob : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before, and cleanup after, each test function and each of its data rows, so
    // every row starts with a new window and folders.
    void init();
    void cleanup();

    // Each _data function fills the table that its test reads with QFETCH, one run per newRow.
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
    void barStandsStillWhileBoxIsOpen();
    void barNeverGoesBackOverThreeFiles();
    void statusLineKeepsTheFileName_data();
    void statusLineKeepsTheFileName();
    void stopAsksFirst_data();
    void stopAsksFirst();
    void closingAsksFirst_data();
    void closingAsksFirst();
    void cellMarksAfterJob();
    void desktopIsToldWhenTheWindowIsNotActive();
    void addMakesThumbnails();
    void missingFfmpegStopsAddAndGo();
    void relativeOutputFolderIsInHome_data();
    void relativeOutputFolderIsInHome();
    void outputsNeverReplaceSourcesOrEachOther();
    void sameFileListedTwiceIsConvertedOnce();
    void secondAddOfListedFileSelectsIt();
    void filesInTheWayAreAskedAboutOnce_data();
    void filesInTheWayAreAskedAboutOnce();
    void addRefusesWhatIsNotAFile();
    void nothingConvertedAsksNothing();
    void reportNamesEachFileOnceOnOneLine();
    void statisticsFilesGoWhenTheRunEnds();
    void anotherCopysWorkFolderIsLeftAlone();

private:
    QString makeSource(const QString& name);
    void addToList(const QStringList& names);
    void pressGo();
    void waitForJobEnd();
    Ui::TMainForm& controls() { return m_form->Controls(); }

    // The window gets a reference to the desktop, so cleanup destroys the window before the
    // desktop, and only then the folder the files live in.
    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
    QString m_sources;
    QString m_output;
    // Empty unless relativeOutputFolderIsInHome saved it, and then cleanup puts it back.
    QByteArray m_home; // HOME before a test changed it
};

void TestMainFormJob::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    m_form->show();
    // Clicks, key presses and paint checks below need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The space in both folder names makes every source, output and argument path carry a space.
    m_sources = m_workFolder->dir.path() + QLatin1String("/My Videos/");
    QVERIFY(QDir().mkpath(m_sources));
    // Not there yet: Go makes it.
    m_output = m_workFolder->dir.path() + QLatin1String("/PSP Out/");
    controls().edtOutputPath->setText(m_output);
}

void TestMainFormJob::cleanup()
{
    // The window goes first, while the desktop it asks and the folders it works in still exist.
    m_form.reset();
    if (!m_home.isEmpty())
        qputenv("HOME", m_home);
    m_desktop.reset();
    m_workFolder.reset();
    // A job that is still running after its window is gone would fail here.
    QVERIFY(!IsConverting);
}

QString TestMainFormJob::makeSource(const QString& name)
{
    const QString path = m_sources + name;
    // Every source holds the six bytes of "source", which the tooltip check for "6 bytes" relies
    // on.
    writeFile(path, "source");
    return path;
}

void TestMainFormJob::addToList(const QStringList& names)
{
    // Files added this way skip the Add button, so no thumbnail runs are recorded before Go and
    // Runs() counts only conversions.
    for (const QString& name : names)
        controls().PhotoThumbPanel1->ThumbItems().add().SetFileName(makeSource(name));
}

void TestMainFormJob::pressGo()
{
    // The Go button sits on the output tab, so the tab is opened first; (40, 15) is a point inside
    // the button.
    m_form->tabOutputClick();
    QTest::mouseClick(controls().pnl3_btnGo, Qt::LeftButton, {}, QPoint(40, 15));
}

void TestMainFormJob::waitForJobEnd()
{
    // Converting ends first, then the bar is hidden, and the test waits for both; a job that is
    // still running after 20 seconds fails the test.
    QTRY_VERIFY_WITH_TIMEOUT(!IsConverting, 20000);
    QTRY_VERIFY(!controls().FlatProgressBar1->isVisible());
}

void TestMainFormJob::goConvertsListWithChosenSettings_data()
{
    // One list index per combo box, in the order of the lists array in the test.
    QTest::addColumn<QList<int>>(
        "choices"); // resolution, frame rate, video, audio, sample rate, channels, volume
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("title");
    // -s -r -b -aspect -ac -ab -ar -title -vol; no title: each video's own file name
    QTest::addColumn<QStringList>("values");

    // Each row pairs the chosen indexes with the values expected on the command line, in the order
    // of the comment above the values column.
    QTest::newRow("defaults") << QList<int>{3, 0, 5, 4, 2, 1, 1} << "4:3"
                              << "" << QStringList{"320x240", "15.00", "576", "4:3", "2",
                                                   "128",     "44100", "",    "100"};
    // "-ar 0": the encoder keeps the source's own rate.
    QTest::newRow("same as input, 50 %")
        << QList<int>{3, 0, 5, 4, 0, 1, 0} << "4:3"
        << "Holiday"
        << QStringList{"320x240", "15.00", "576", "4:3", "2", "128", "0", "Holiday", "50"};
    // Moves every list away from its default; the title carries quotes and a non-ASCII letter,
    // which must reach the encoder as a single argument.
    QTest::newRow("every list moved")
        << QList<int>{8, 2, 8, 0, 3, 0, 5} << "16:9"
        << "Say \"cheese\" ü"
        << QStringList{"480x160",          "29.97", "1500", "16:9", "1", "32", "48000",
                       "Say \"cheese\" ü", "300"};
    // The field keeps 255 characters, well inside what the PSP's title box holds.
    QTest::newRow("title over 255 characters")
        << QList<int>{3, 0, 5, 4, 2, 1, 1} << "4:3" << QString(300, QLatin1Char('t'))
        << QStringList{"320x240", "15.00", "576",   "4:3",
                       "2",       "128",   "44100", QString(255, QLatin1Char('t')),
                       "100"};
}

void TestMainFormJob::goConvertsListWithChosenSettings()
{
    QFETCH(QList<int>, choices);
    QFETCH(QString, aspect);
    QFETCH(QString, title);
    QFETCH(QStringList, values);

    // A space, an extra dot and no extension at all: only the last suffix is replaced, so
    // "a.b.mpg" gives "a.b.mp4" and "ünïcode" gives "ünïcode.mp4".
    const QStringList names{"b clip.avi", "a.b.mpg", "ünïcode"};
    addToList(names);
    QComboBox* lists[] = {controls().cmbOutputResolution, controls().cmbFrameRate,
                          controls().cmbVideoQuality,     controls().cmbAudioQuality,
                          controls().cmbSampleRate,       controls().cmbChannels,
                          controls().cmbOutputVolume};
    // Seven lists and seven choices; the index of each list matches its column in the data.
    for (int i = 0; i < 7; ++i)
        lists[i]->setCurrentIndex(choices.at(i));
    controls().cmbAspect->setCurrentText(aspect);
    controls().Edit1->setText(title);

    // These three checks run right after the click, before any wait, so Go must return while the
    // job is still running.
    pressGo();
    QVERIFY(IsConverting);
    QVERIFY(controls().FlatProgressBar1->isVisible());
    QVERIFY(controls().btnStop->isVisible());
    waitForJobEnd();

    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 3);
    // Runs must not overlap: each file starts only after the previous one has ended.
    QVERIFY(StandInEncoder::RanOneAfterAnother());
    const QStringList outputs{"b clip.mp4", "a.b.mp4", "ünïcode.mp4"};
    const QStringList fileTitles{"b clip", "a.b", "ünïcode"};
    for (int i = 0; i < 3; ++i) {
        // A fresh copy for each file, because only index 7, the title, differs between files when
        // the title field is empty.
        QStringList settings = values;
        // An empty title gives each file its own name.
        if (title.isEmpty())
            settings[7] = fileTitles.at(i);
        // The expected line is built from canonical source and output paths, so the window must
        // hand the encoder resolved paths, not the folder exactly as typed.
        const QStringList expected = AvCommandLine::JobConversion(
            QFileInfo(m_sources + names.at(i)).canonicalFilePath(), settings,
            QDir(m_output).canonicalPath() + QLatin1Char('/') + outputs.at(i));
        QCOMPARE(runs.at(i).Arguments, expected);
        // The run's folder has no trailing slash, while WorkFolder has one.
        QCOMPARE(runs.at(i).Folder + QLatin1Char('/'), WorkFolder);
        QVERIFY(QFileInfo(m_output + outputs.at(i)).size() > 0);
    }

    QCOMPARE(controls().sb_status->text(), QStringLiteral("PSP video file generation completed."));
    // Two boxes in this order: the report, with no icon, then the yes/no question about opening
    // the destination folder.
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes.at(0).caption, QStringLiteral("Information"));
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("PSP video file generation completed."));
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::None);
    QCOMPARE(m_desktop->boxes.at(1).caption, QStringLiteral("Tovenar"));
    QCOMPARE(m_desktop->boxes.at(1).text,
             QStringLiteral("Convertion completed. Open the destination folder?"));
    QCOMPARE(m_desktop->boxes.at(1).icon, TMessageIcon::Question);
    QCOMPARE(m_desktop->boxes.at(1).buttons, TMessageButtons::YesNo);
    QVERIFY(!controls().btnStop->isVisible());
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
    // Answers are used in the order the boxes appear: Ok for the report, then the row's answer for
    // the question.
    m_desktop->messageAnswers << TMessageResult::Ok << answer;
    // The flag stays up until the question is answered: a Go meanwhile is refused.
    bool busyDuringQuestion = false;
    // Called while each box is open, with its caption; only the completion question's caption is
    // checked.
    m_desktop->whileBoxOpen = [&](const QString& caption) {
        if (caption == QLatin1String("Tovenar"))
            busyDuringQuestion = IsConverting;
    };

    pressGo();
    waitForJobEnd();

    QVERIFY(busyDuringQuestion);
    // Yes opens the folder exactly as it was typed in the field, and No opens nothing.
    QCOMPARE(m_desktop->openedFolders,
             answer == TMessageResult::Yes ? QStringList{m_output} : QStringList());
}

void TestMainFormJob::jobWithoutFiles()
{
    // Go with an empty list still runs a job, so the wait has something to see end.
    pressGo();
    waitForJobEnd();
    QCOMPARE(StandInEncoder::Runs().size(), 0);
    // Nothing was converted, so there is no folder worth opening.
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("PSP video file generation completed."));
    // The output folder is made even when there is nothing to put in it.
    QVERIFY(QFileInfo(m_output).isDir());
}

void TestMainFormJob::failuresAreReported()
{
    // Three files expected to fail in three different ways, and one that converts.
    addToList({"fail.avi", "crash.avi", "silent.avi", "good.avi"});
    pressGo();
    waitForJobEnd();

    const QString headline = QStringLiteral(
        "PSP video file generation completed with errors: 3 of 4 files could not be converted.");
    // StatusText holds the whole line, while the label itself may show less.
    QCOMPARE(m_form->StatusText(), headline);
    // Shown whole as a tooltip where the strip is too short for it.
    const QLabel& status = *controls().sb_status;
    QVERIFY(status.geometry().right() < 433);
    // Either the label shows the whole headline or its tooltip does; in both cases the headline
    // must be somewhere the user can read it.
    QCOMPARE(status.text() == headline ? headline : status.toolTip(), headline);
    const QString report = m_desktop->boxes.at(0).text;
    QVERIFY2(report.startsWith(headline), qPrintable(report));
    for (const char* name : {"fail.avi", "crash.avi", "silent.avi"})
        QVERIFY2(report.contains(name), qPrintable(report));
    QVERIFY(!report.contains(QLatin1String("good.avi")));
    // One line per file: its name once, then the reason in plain words.
    QVERIFY2(report.contains(QLatin1String("\nfail.avi: the source is broken")),
             qPrintable(report));
    QVERIFY2(report.contains(QLatin1String("\ncrash.avi: the encoder crashed")),
             qPrintable(report));
    QVERIFY2(report.contains(QLatin1String("\nsilent.avi: the encoder wrote no output")),
             qPrintable(report));
    // Files are named by their bare names only, never by their full paths.
    QVERIFY2(!report.contains(m_sources), qPrintable(report));
    // Half-written outputs are gone; the good one stays.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"good.mp4"});
}

void TestMainFormJob::outputFolderThatCannotBeMade_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    // An empty field, a path below a regular file, the file itself, and the file with a trailing
    // slash.
    QTest::newRow("empty field") << QString() << "Unable to create directory.";
    QTest::newRow("below a file") << "<file>/out/"
                                  << "Unable to create directory.";
    QTest::newRow("a file") << "<file>"
                            << "\"<file>\" is a file, not a folder.";
    QTest::newRow("a file, typed as a folder") << "<file>/"
                                               << "\"<file>\" is a file, not a folder.";
}

void TestMainFormJob::outputFolderThatCannotBeMade()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    addToList({"clip.avi"});
    const QString file = makeSource(QStringLiteral("plain file"));
    folder.replace(QLatin1String("<file>"), file);
    message.replace(QLatin1String("<file>"), file);
    controls().edtOutputPath->setText(folder);

    pressGo();

    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).text, message);
    // The file in the way is neither overwritten nor truncated.
    QCOMPARE(readAll(file), "source");
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::Critical);
    QVERIFY(!IsConverting);
    QVERIFY(!controls().FlatProgressBar1->isVisible());
    QVERIFY(!controls().btnStop->isVisible());
    // No worker was started, so no encoder can run later either.
    QVERIFY(TVideo2H264Thread::Running() == nullptr);
    QCOMPARE(StandInEncoder::Runs().size(), 0);
}

void TestMainFormJob::listChangesDoNotReachRunningJob()
{
    addToList({"one.avi", "two.avi", "three.avi"});
    pressGo();
    // The list is switched to and emptied while the job runs; the job is expected to keep the list
    // it started with.
    m_form->tabAddPhotosClick();
    m_form->pnl1_btnDelAllClick();
    waitForJobEnd();

    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 3);
    // The third run still names the third file, even though the list was emptied before the run
    // began.
    QVERIFY(runs.at(2).Arguments.at(2).endsWith(QLatin1String("three.avi")));
}

void TestMainFormJob::secondGoRefusedAndCloseStopsJob()
{
    addToList({"hang.avi"});
    pressGo();
    // Waits until the hanging run has started, so that a job is really in progress.
    QTRY_COMPARE(StandInEncoder::Runs().size(), 1);
    // The long "Generating" text stops short of the moving bar.
    QTRY_VERIFY(m_form->StatusText().startsWith(QLatin1String("Generating ")));
    // The status label ends left of the bar, so the bar never covers its text.
    QVERIFY(controls().sb_status->geometry().right() < controls().FlatProgressBar1->x());
    QVERIFY(controls().sb_status->text().startsWith(QLatin1String("Generating hang.mp4 ...\n")));

    // A second Go during a job must be refused with a box and start no second run.
    QTest::mouseClick(controls().pnl3_btnGo, Qt::LeftButton, {}, QPoint(40, 15));
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).caption, QStringLiteral("Kestrom Tovenar"));
    QCOMPARE(m_desktop->boxes.at(0).text,
             QStringLiteral("The application is converting video to PSP format, just wait."));
    QCOMPARE(StandInEncoder::Runs().size(), 1);

    // Closing does not wait for the hanging encoder: once the user has said Yes to the
    // question it is stopped, with everything it started, and its half-written output removed.
    m_desktop->messageAnswers << TMessageResult::Yes;
    // The ids are taken before closing, so the processes can still be checked after the window is
    // gone.
    const QList<qint64> processes = StandInEncoder::ProcessIds();
    QElapsedTimer closing;
    closing.start();
    // Clicking Image2 at (4, 4) closes the window, as closingAsksFirst also relies on.
    QTest::mouseClick(controls().Image2, Qt::LeftButton, {}, QPoint(4, 4));
    // The elapsed time is printed on failure to show how long the close took.
    QVERIFY2(closing.elapsed() < TimeLimits::Within(10000),
             qPrintable(QString::number(closing.elapsed())));
    QVERIFY(!m_form->isVisible());
    QVERIFY(!IsConverting);
    for (qint64 process : processes)
        QVERIFY2(!StandInEncoder::IsAlive(process), qPrintable(QString::number(process)));
    // The output folder is left empty: the hanging run's partial file has been removed.
    QCOMPARE(entriesBelow(m_output), QStringList());
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes.at(1).text, kStopQuestion);
}

void TestMainFormJob::barStandsStillWhileBoxIsOpen()
{
    addToList({"clip.avi"});
    QList<int> positions;
    // Paints are cleared as each box opens, so only paints made while that box was open are
    // counted.
    PaintRecorder paints(controls().FlatProgressBar1);
    m_desktop->whileBoxOpen = [&](const QString&) {
        positions << controls().FlatProgressBar1->Position();
        paints.Painted.clear();
        // Whatever is still queued for the window is handled, as while a person reads.
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
        positions << controls().FlatProgressBar1->Position();
        // Nothing moved on the screen either.
        QCOMPARE(paints.Painted.size(), 0);
    };
    pressGo();
    waitForJobEnd();
    // Full at the end, through the report and the question.
    QCOMPARE(positions, (QList<int>{100, 100, 100, 100}));
}

void TestMainFormJob::barNeverGoesBackOverThreeFiles()
{
    // The stand-in pauses after each report, so that the window paints between them.
    qputenv("STAND_IN_PROGRESS_PAUSE", "0.05");
    addToList({"one.avi", "two.avi", "three.avi"});
    // What the bar showed each time it was painted.
    QList<int> shown;
    PaintPositions recorder(controls().FlatProgressBar1, shown);
    // Starting at 60 means the first entry, 0, proves the bar was reset instead of climbing on
    // from where it was.
    controls().FlatProgressBar1->setPosition(60); // where an earlier job left it
    pressGo();
    waitForJobEnd();
    qunsetenv("STAND_IN_PROGRESS_PAUSE");

    // At least three different positions were painted, which rules out a single jump from empty to
    // full.
    QVERIFY2(shown.size() >= 3, qPrintable(QDebug::toString(shown)));
    QCOMPARE(shown.first(), 0);
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY2(shown[i] >= shown[i - 1], qPrintable(QDebug::toString(shown)));
    QCOMPARE(shown.last(), 100);
    // Real steps in between, not a jump from empty to full.
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [](int p) { return p > 0 && p < 100; }),
             qPrintable(QDebug::toString(shown)));
    QCOMPARE(StandInEncoder::Runs().size(), 3);
}

void TestMainFormJob::statusLineKeepsTheFileName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("first");
    // The short name fits after "Generating"; the long one does not, so only the output name is
    // shown on the first line.
    QTest::newRow("short name") << "hang.avi"
                                << "Generating hang.mp4 ...";
    // Too long for "Generating" as well: the name alone, whole.
    QTest::newRow("long name") << "hang of the long holiday 2026.avi"
                               << "hang of the long holiday 2026.mp4";
}

void TestMainFormJob::statusLineKeepsTheFileName()
{
    QFETCH(QString, source);
    QFETCH(QString, first);
    addToList({source, "later.avi"});
    pressGo();
    // With the first of two files at 25 % and the second at 0, the whole job is at 25 / 2 = 12.5,
    // shown as 12 %.
    QTRY_VERIFY(m_form->JobProgress().Files.size() == 2 &&
                m_form->JobProgress().Files[0].Percent == 25);
    const QLabel& status = *controls().sb_status;
    // Two lines beside the bar: the file, then how far the job is.
    QCOMPARE(status.text(), first + QStringLiteral("\n1 of 2 \u00b7 12 %"));
    QVERIFY(status.geometry().right() < controls().FlatProgressBar1->x());
    // The tooltip gives the output's full canonical path, whatever the label shows.
    QCOMPARE(status.toolTip(), QDir(m_output).canonicalPath() + QLatin1Char('/') +
                                   QFileInfo(source).completeBaseName() + QLatin1String(".mp4"));
    // StatusText puts both parts on one line, joined by a space instead of the newline.
    QCOMPARE(m_form->StatusText(), QStringLiteral("Generating ") +
                                       QFileInfo(source).completeBaseName() +
                                       QStringLiteral(".mp4 ... 1 of 2 \u00b7 12 %"));
    // The job is still running, so Yes is queued for the stop question that the close asks.
    m_desktop->messageAnswers << TMessageResult::Yes;
    m_form->close();
}

void TestMainFormJob::stopAsksFirst_data()
{
    // Stopping is done either with the Stop button or with Escape, each answered No or Yes.
    QTest::addColumn<bool>("escape");
    QTest::addColumn<TMessageResult>("answer");
    QTest::newRow("Stop, No") << false << TMessageResult::No;
    QTest::newRow("Stop, Yes") << false << TMessageResult::Yes;
    QTest::newRow("Escape, No") << true << TMessageResult::No;
    QTest::newRow("Escape, Yes") << true << TMessageResult::Yes;
}

void TestMainFormJob::stopAsksFirst()
{
    QFETCH(bool, escape);
    QFETCH(TMessageResult, answer);
    addToList({"good.avi", "hang.avi", "later.avi"});
    pressGo();
    // Two runs means good.avi has finished and hang.avi is running, and later.avi has not started.
    QTRY_COMPARE(StandInEncoder::Runs().size(), 2);
    // The hanging run's output exists before the stop, so its removal after Yes can be checked.
    QTRY_VERIFY(QFileInfo::exists(m_output + QLatin1String("hang.mp4")));
    const QList<qint64> processes = StandInEncoder::ProcessIds();

    m_desktop->messageAnswers << answer;
    if (escape) {
        // Escape goes to the focused window, so the form must be active before the key is sent.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // Through the window, so that the key goes where the window system sends it: the focus.
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(controls().btnStop, Qt::LeftButton, {}, QPoint(9, 9));
    }
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).text, kStopQuestion);
    QCOMPARE(m_desktop->boxes.at(0).buttons, TMessageButtons::YesNo);
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::Question);

    if (answer == TMessageResult::No) {
        // It carries on: the encoder still runs and nothing else was asked.
        QTest::qWait(300);
        QVERIFY(IsConverting);
        QVERIFY(StandInEncoder::IsAlive(processes.last()));
        QCOMPARE(m_desktop->boxes.size(), 1);
        // Closing with Yes stops the job, so it does not outlive this row.
        m_desktop->messageAnswers << TMessageResult::Yes;
        m_form->close();
        return;
    }
    waitForJobEnd();
    for (qint64 process : processes)
        QVERIFY2(!StandInEncoder::IsAlive(process), qPrintable(QString::number(process)));
    // The finished video stays, the half-written one is gone, the last never started.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"good.mp4"});
    // Still two runs after the stop: later.avi was never started.
    QCOMPARE(StandInEncoder::Runs().size(), 2);
    QCOMPARE(m_form->StatusText(), QStringLiteral("Stopped: 1 of 3 videos converted."));
    QCOMPARE(m_desktop->boxes.at(1).caption, QStringLiteral("Information"));
    QCOMPARE(m_desktop->boxes.at(1).text, QStringLiteral("Stopped: 1 of 3 videos converted."));
    // The bar stood where the job was stopped.
    QVERIFY(controls().FlatProgressBar1->Position() < 100);
}

void TestMainFormJob::closingAsksFirst_data()
{
    QTest::addColumn<TMessageResult>("answer");
    QTest::newRow("No keeps converting") << TMessageResult::No;
    QTest::newRow("Yes stops and closes") << TMessageResult::Yes;
}

void TestMainFormJob::closingAsksFirst()
{
    QFETCH(TMessageResult, answer);
    addToList({"hang.avi"});
    pressGo();
    QTRY_VERIFY(QFileInfo::exists(m_output + QLatin1String("hang.mp4")));
    const QList<qint64> processes = StandInEncoder::ProcessIds();

    m_desktop->messageAnswers << answer;
    // Clicking Image2 closes the window, and with a job running that must ask the stop question
    // first.
    QTest::mouseClick(controls().Image2, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).text, kStopQuestion);
    if (answer == TMessageResult::No) {
        QVERIFY(m_form->isVisible());
        QVERIFY(IsConverting);
        QVERIFY(StandInEncoder::IsAlive(processes.first()));
        m_desktop->messageAnswers << TMessageResult::Yes;
        m_form->close();
    }
    // Both rows end here with the window closed and everything stopped: Yes at once, or No
    // followed by a close answered Yes.
    QVERIFY(!m_form->isVisible());
    QVERIFY(!IsConverting);
    for (qint64 process : processes)
        QVERIFY2(!StandInEncoder::IsAlive(process), qPrintable(QString::number(process)));
    QCOMPARE(entriesBelow(m_output), QStringList());
    // No report after a close.
    QCOMPARE(m_desktop->boxes.size(), answer == TMessageResult::No ? 2 : 1);
}

void TestMainFormJob::cellMarksAfterJob()
{
    addToList({"good.avi", "fail.avi", "warn.avi", "notes.avi"});
    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;
    // Found at Add not to be a video: the job passes it by and its mark stays.
    const QString notVideo = QStringLiteral("it is not a video file");
    // The fourth item is marked unusable before Go, as Add would mark it, so the job is expected
    // to skip it and keep its reason.
    panel.ThumbItems().Items(3).SetState(TItemState::Unusable, notVideo, 0);
    pressGo();
    waitForJobEnd();
    m_form->tabAddPhotosClick();

    const TThumbItems& items = panel.ThumbItems();
    QCOMPARE(items.Items(3).State(), TItemState::Unusable);
    QCOMPARE(items.Items(3).StateReason(), notVideo);
    // Three runs out of four items: the unusable one is never handed to the encoder.
    QCOMPARE(StandInEncoder::Runs().size(), 3);
    QCOMPARE(items.Items(0).State(), TItemState::Converted);
    QCOMPARE(items.Items(1).State(), TItemState::Failed);
    QCOMPARE(items.Items(1).StateReason(), QStringLiteral("the source is broken"));
    QCOMPARE(items.Items(2).State(), TItemState::ConvertedWithWarning);
    QCOMPARE(items.Items(2).StateReason(), QStringLiteral("av: warning: damaged source"));

    // What the screen shows: each cell's mark in its state's colour, and the name strip.
    const QImage shown = ScreenContents::Shown(&panel);
    QVERIFY(!shown.isNull());
    const TItemState expected[] = {TItemState::Converted, TItemState::Failed,
                                   TItemState::ConvertedWithWarning};
    for (int i = 0; i < 3; ++i) {
        const QRect cell = CellRect(panel, i);
        const QRect mark = StateMarkRect(items.Items(i), cell);
        QVERIFY(cell.contains(mark));
        const QColor wanted = StateMarkColor(expected[i]);
        // A pixel matches when each channel is within 40 of the wanted colour; more than a quarter
        // of the mark must match, so a 12 by 12 mark needs over 36 pixels.
        int matching = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            for (int x = mark.left(); x <= mark.right(); ++x) {
                const QColor got(shown.pixel(x, y));
                if (std::abs(got.red() - wanted.red()) < 40 &&
                    std::abs(got.green() - wanted.green()) < 40 &&
                    std::abs(got.blue() - wanted.blue()) < 40)
                    ++matching;
            }
        }
        QVERIFY2(matching > mark.width() * mark.height() / 4,
                 qPrintable(QStringLiteral("cell %1: %2 pixels").arg(i).arg(matching)));
        // The strip at the bottom is dark behind light letters.
        const QRect strip(cell.left(), cell.bottom() + 1 - kNameStripHeight, cell.width(),
                          kNameStripHeight);
        int light = 0;
        for (int x = strip.left(); x <= strip.right(); ++x) {
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                light += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
        }
        // More than 20 light pixels, grey above 200, shows that letters were drawn on the dark
        // strip.
        QVERIFY2(light > 20, qPrintable(QString::number(light)));
    }

    // The tooltip of the failed cell names the file and says why.
    const QPoint inFailed = CellRect(panel, 1).center();
    // A tooltip help event at the failed cell's centre, carrying both its local and its global
    // position, as the window system would send it.
    QHelpEvent help(QEvent::ToolTip, inFailed, panel.mapToGlobal(inFailed));
    QCoreApplication::sendEvent(&panel, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith(QLatin1String("fail.avi\n")),
             qPrintable(QToolTip::text()));
    QVERIFY2(QToolTip::text().endsWith(QLatin1String("Not converted: the source is broken")),
             qPrintable(QToolTip::text()));
    // Six bytes is the size of the "source" that makeSource writes.
    QVERIFY2(QToolTip::text().contains(QLatin1String("6 bytes")), qPrintable(QToolTip::text()));
}

void TestMainFormJob::desktopIsToldWhenTheWindowIsNotActive()
{
    addToList({"clip.avi"});
    // While the window is active, no desktop notification is expected after a job.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    pressGo();
    waitForJobEnd();
    QCOMPARE(m_desktop->notifications, QStringList());

    // Another window takes the focus, so the form is no longer active during the second job.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!m_form->isActiveWindow());
    // Another video, so that nothing is in the way of its output.
    m_form->tabAddPhotosClick();
    m_form->pnl1_btnDelAllClick();
    addToList({"other.avi"});
    pressGo();
    waitForJobEnd();
    QCOMPARE(m_desktop->notifications,
             QStringList{"Kestrom Tovenar: PSP video file generation completed."});
}

void TestMainFormJob::addMakesThumbnails()
{
    // A 640 by 480 red picture whose thumbnail colour can be checked after the JPEG round trip.
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(200, 30, 30));
    const QString picture = m_sources + QLatin1String("frame.jpg");
    QVERIFY(frame.save(picture));
    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;

    // Cancelling the dialog runs nothing.
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    // The dialog was opened exactly once and offered these filters in this order.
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
    // The thumbnail is made in the background; the item's state returns to None when it is ready.
    QTRY_COMPARE(panel.ThumbItems().Items(0).State(), TItemState::None);
    const QImage thumbnail = panel.ThumbItems().Items(0).Bitmap();
    QVERIFY(!thumbnail.isNull());
    QVERIFY(thumbnail.width() <= 220 && thumbnail.height() <= 180);
    // Red within 20 of 200, which allows for JPEG loss.
    QVERIFY(qAbs(QColor(thumbnail.pixel(10, 10)).red() - 200) < 20);
    // The thumbnail is taken by a single encoder run with exactly these arguments.
    QCOMPARE(StandInEncoder::Runs().at(0).Arguments,
             QStringList(
                 {"-vframes", "1", "-i", picture, "-ss", "3", "-t", "0.001", "-y", "thumb%d.jpg"}));
    QCOMPARE(panel.SelectedIndex(), 0);
    // Once the list has an item, the empty-list background gives way to the scroll box.
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());

    // A source without a picture gets no picture of its own, never the previous frame, and
    // the mark that says why; the selection follows it.
    m_desktop->fileAnswers.enqueue({makeSource(QStringLiteral("song.mp3"))});
    // The first item is selected before the Add, so the selection moving to the new item is seen.
    panel.SetSelectedIndex(0);
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel.ThumbItems().count(), 2);
    QCOMPARE(panel.SelectedIndex(), 1);
    QTRY_COMPARE(panel.ThumbItems().Items(1).State(), TItemState::Unusable);
    QVERIFY(panel.ThumbItems().Items(1).Bitmap().isNull());
    QCOMPARE(panel.ThumbItems().Items(1).StateReason(),
             QStringLiteral("the file holds no video stream"));
    // A source without a picture gets a mark on its cell, but no box.
    QCOMPARE(m_desktop->boxes.size(), 0);
}

void TestMainFormJob::missingFfmpegStopsAddAndGo()
{
    {
        // An empty folder as PATH, so ffmpeg cannot be found inside this block; the temporary
        // folder goes when the block ends.
        QTemporaryDir emptyFolder;
        const EnvironmentOverride path("PATH", emptyFolder.path().toUtf8());

        m_desktop->fileAnswers.enqueue({makeSource(QStringLiteral("clip.avi"))});
        QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
        pressGo();
    }

    // Two boxes, one from Add and one from Go, both naming ffmpeg and how to install it.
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

void TestMainFormJob::relativeOutputFolderIsInHome_data()
{
    // What is typed, and the folder below home that it should become; "~" alone is home itself.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder"); // below the home folder
    QTest::newRow("name") << "PSP"
                          << "PSP/";
    QTest::newRow("below home") << "~/PSP"
                                << "PSP/";
    QTest::newRow("home itself") << "~"
                                 << "";
    QTest::newRow("dots") << "./a/../PSP/"
                          << "PSP/";
}

void TestMainFormJob::relativeOutputFolderIsInHome()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    const QString home = m_workFolder->dir.path() + QLatin1String("/Home Folder/");
    QVERIFY(QDir().mkpath(home));
    // HOME is saved so cleanup can put it back, then pointed at the test's own home folder, with
    // its trailing slash.
    m_home = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    // Neither the Add nor the job may change the program's current folder.
    const QString current = QDir::currentPath();
    addToList({"clip.avi"});
    // The list's Add makes thumbnails; it must not move the program's folder either.
    m_desktop->fileAnswers.enqueue({makeSource(QStringLiteral("more.avi"))});
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    controls().edtOutputPath->setText(typed);

    pressGo();

    // The field shows where the files go before they do.
    QCOMPARE(controls().edtOutputPath->text(), home + folder);
    waitForJobEnd();
    QCOMPARE(QDir::currentPath(), current);
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("PSP video file generation completed."));
    // Closing the window leaves the outputs where the field said.
    m_form.reset();
    QVERIFY(QFileInfo(home + folder + QLatin1String("clip.mp4")).size() > 0);
    QVERIFY(QFileInfo(home + folder + QLatin1String("more.mp4")).size() > 0);
}

void TestMainFormJob::outputsNeverReplaceSourcesOrEachOther()
{
    // The output folder is the source folder, and holiday.mp4 is already there as a source, so it
    // is also taken as an output name.
    const QString holidayVideo = makeSource(QStringLiteral("holiday.avi"));
    const QString original = m_sources + QLatin1String("holiday.mp4");
    writeFile(original, "the 60 s original");
    // Two sources in different folders with one base name, so both want clip.mp4.
    const QString first = makeSource(QStringLiteral("A/clip.avi"));
    const QString second = makeSource(QStringLiteral("B/clip.mov"));
    for (const QString& source : {holidayVideo, original, first, second})
        controls().PhotoThumbPanel1->ThumbItems().add().SetFileName(source);
    controls().edtOutputPath->setText(m_sources);

    pressGo();
    waitForJobEnd();

    QCOMPARE(readAll(original), "the 60 s original");
    const QString out = QDir(m_sources).canonicalPath() + QLatin1Char('/');
    // Neither source is touched: holiday.avi takes "(2)", the holiday.mp4 source takes "(3)" since
    // "(2)" is now taken, and the second clip takes "(2)".
    QCOMPARE(readAll(out + "holiday (2).mp4"), converted(holidayVideo));
    QCOMPARE(readAll(out + "holiday (3).mp4"), converted(original));
    QCOMPARE(readAll(out + "clip.mp4"), converted(first));
    QCOMPARE(readAll(out + "clip (2).mp4"), converted(second));
    QCOMPARE(StandInEncoder::Runs().size(), 4);
    QCOMPARE(m_desktop->boxes.at(0).text,
             QStringLiteral("PSP video file generation completed.\n"
                            "holiday.avi: written as holiday (2).mp4 (holiday.mp4 was taken)\n"
                            "holiday.mp4: written as holiday (3).mp4 (holiday.mp4 was taken)\n"
                            "clip.mov: written as clip (2).mp4 (clip.mp4 was taken)"));
}

void TestMainFormJob::sameFileListedTwiceIsConvertedOnce()
{
    const QString clip = makeSource(QStringLiteral("clip.avi"));
    // A link to clip.avi, so one file is listed three ways: twice by its path and once through the
    // link.
    QVERIFY(QFile::link(clip, m_sources + QLatin1String("link.avi")));
    for (const QString& source : {clip, clip, m_sources + QLatin1String("link.avi")})
        controls().PhotoThumbPanel1->ThumbItems().add().SetFileName(source);

    pressGo();
    waitForJobEnd();

    // One run: the duplicates and the link all resolve to the same file.
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.mp4"});
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("PSP video file generation completed."));
}

void TestMainFormJob::secondAddOfListedFileSelectsIt()
{
    const QString a = makeSource(QStringLiteral("a.avi"));
    const QString b = makeSource(QStringLiteral("b.avi"));
    QVERIFY(QFile::link(b, m_sources + QLatin1String("b link.avi")));
    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;
    // Two files from one dialog answer, each needing its own thumbnail run.
    m_desktop->fileAnswers.enqueue({a, b});
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel.ThumbItems().count(), 2);
    // Waits until both thumbnails are done, so the run count below is final.
    QTRY_COMPARE_WITH_TIMEOUT(m_form->VideoAdder().Pending(), 0, TimeLimits::Within(30000));
    QCOMPARE(StandInEncoder::Runs().size(), 2);
    panel.SetSelectedIndex(0);

    // A link to b.avi, which is already listed: it should select item 1 and add or run nothing.
    m_desktop->fileAnswers.enqueue({m_sources + QLatin1String("b link.avi")});
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));

    QCOMPARE(panel.ThumbItems().count(), 2);
    QCOMPARE(panel.SelectedIndex(), 1);
    QCOMPARE(m_form->VideoAdder().Pending(), 0);
    QCOMPARE(StandInEncoder::Runs().size(), 2);
    QCOMPARE(m_desktop->boxes.size(), 0);
}

void TestMainFormJob::filesInTheWayAreAskedAboutOnce_data()
{
    QTest::addColumn<TMessageResult>("answer");
    QTest::newRow("Yes replaces them") << TMessageResult::Yes;
    QTest::newRow("No keeps them") << TMessageResult::No;
    QTest::newRow("Cancel starts nothing") << TMessageResult::Cancel;
}

void TestMainFormJob::filesInTheWayAreAskedAboutOnce()
{
    QFETCH(TMessageResult, answer);
    // Two of the three outputs are already in the folder; new.mp4 is not.
    writeFile(m_output + QLatin1String("clip.mp4"), "older clip");
    writeFile(m_output + QLatin1String("other.mp4"), "older other");
    addToList({"clip.avi", "other.avi", "new.avi"});
    // Answers in order: the row's answer to the question about files in the way, Ok for the
    // report, No for the completion question.
    m_desktop->messageAnswers << answer << TMessageResult::Ok << TMessageResult::No;
    // -1 until the first box opens, which then notes how many runs had already been made.
    int runsWhileAsked = -1;
    m_desktop->whileBoxOpen = [&](const QString&) {
        if (runsWhileAsked < 0)
            runsWhileAsked = int(StandInEncoder::Runs().size());
    };

    pressGo();
    if (answer != TMessageResult::Cancel)
        waitForJobEnd();

    // The question comes before any run, and it is asked only once for both files.
    QCOMPARE(runsWhileAsked, 0);
    const FakeDesktopServices::Box question = m_desktop->boxes.at(0);
    QVERIFY2(question.text.startsWith(
                 QLatin1String("2 files in the output folder already exist. Replace them?")),
             qPrintable(question.text));
    QVERIFY(question.text.contains(QLatin1String("\nclip.mp4")));
    QCOMPARE(question.buttons, TMessageButtons::YesNoCancel);
    QCOMPARE(question.icon, TMessageIcon::Question);
    const QString out = QDir(m_output).canonicalPath() + QLatin1Char('/');
    const QByteArray clip = converted(m_sources + QLatin1String("clip.avi"));
    QStringList files = QDir(m_output).entryList(QDir::Files | QDir::Hidden);
    if (answer == TMessageResult::Cancel) {
        QCOMPARE(m_desktop->boxes.size(), 1);
        QVERIFY(!IsConverting);
        QCOMPARE(StandInEncoder::Runs().size(), 0);
        QCOMPARE(files, QStringList({"clip.mp4", "other.mp4"}));
        QCOMPARE(readAll(out + "clip.mp4"), "older clip");
    } else if (answer == TMessageResult::Yes) {
        QCOMPARE(files, QStringList({"clip.mp4", "new.mp4", "other.mp4"}));
        QCOMPARE(readAll(out + "clip.mp4"), clip);
        QCOMPARE(m_desktop->boxes.at(1).text,
                 QStringLiteral("PSP video file generation completed."));
    } else {
        // No keeps both older files and writes the new outputs as "(2)" beside them.
        QCOMPARE(files, QStringList(
                            {"clip (2).mp4", "clip.mp4", "new.mp4", "other (2).mp4", "other.mp4"}));
        QCOMPARE(readAll(out + "clip.mp4"), "older clip");
        QCOMPARE(readAll(out + "other.mp4"), "older other");
        QCOMPARE(readAll(out + "clip (2).mp4"), clip);
        QCOMPARE(m_desktop->boxes.at(1).text,
                 QStringLiteral("PSP video file generation completed.\n"
                                "clip.avi: written as clip (2).mp4 (clip.mp4 was taken)\n"
                                "other.avi: written as other (2).mp4 (other.mp4 was taken)"));
    }
}

void TestMainFormJob::addRefusesWhatIsNotAFile()
{
    const QString pipe = m_sources + QLatin1String("pipe.avi");
    // A named pipe that only its owner may read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_sources + QLatin1String("folder.avi");
    QVERIFY(QDir().mkpath(folder));
    const QString device = m_sources + QLatin1String("device.avi");
    // A link to a device, which by its name looks like a video file.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString good = makeSource(QStringLiteral("good.avi"));
    // All four are picked at once; the one good file is listed, and the other three are named in
    // one box, in the order picked.
    m_desktop->fileAnswers.enqueue({pipe, good, folder, device});

    // Opening the pipe would wait for ever for someone to write to it.
    QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));

    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;
    QCOMPARE(panel.ThumbItems().count(), 1);
    QCOMPARE(panel.ThumbItems().Items(0).FileName(), good);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->VideoAdder().Pending(), 0, TimeLimits::Within(30000));
    // The only run is the good file's thumbnail.
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::Critical);
    QCOMPARE(m_desktop->boxes.at(0).text,
             QStringLiteral("\"pipe.avi\" is a named pipe, not a video file.\n"
                            "\"folder.avi\" is a folder, not a video file.\n"
                            "\"device.avi\" is a device, not a video file."));
}

void TestMainFormJob::nothingConvertedAsksNothing()
{
    addToList({"fail.avi", "crash.avi"});
    // Yes is queued for a question that should never come; openedFolders staying empty shows it
    // was not asked.
    m_desktop->messageAnswers << TMessageResult::Ok << TMessageResult::Yes;
    pressGo();
    waitForJobEnd();
    QCOMPARE(m_desktop->boxes.size(), 1);
    QCOMPARE(m_desktop->boxes.at(0).caption, QStringLiteral("Information"));
    QCOMPARE(m_desktop->openedFolders, QStringList());
}

void TestMainFormJob::reportNamesEachFileOnceOnOneLine()
{
    // A name with a newline in it; the report shows the newline as "?", so each file stays on one
    // line.
    addToList({"two\nlines fail.avi", "warn.avi"});
    pressGo();
    waitForJobEnd();
    const QString report = m_desktop->boxes.at(0).text;
    QCOMPARE(report.split(QLatin1Char('\n')),
             QStringList({"PSP video file generation completed with errors: 1 of 2 files could "
                          "not be converted.",
                          "two?lines fail.avi: the source is broken",
                          "warn.avi: warning: damaged source"}));
}

void TestMainFormJob::statisticsFilesGoWhenTheRunEnds()
{
    // The first two runs end, one with a failure, and the third hangs.
    addToList({"one.avi", "fail.avi", "hang.avi"});
    pressGo();
    // The third run hangs; the first two have ended by the time it begins.
    QTRY_COMPARE(StandInEncoder::Runs().size(), 3);
    // Each run's statistics file is named after its process id; the third run's file appears while
    // it hangs.
    QTRY_VERIFY(QFileInfo::exists(
        WorkFolder + QStringLiteral("vstats_%1.log").arg(StandInEncoder::Runs().at(2).ProcessId)));
    // Only the hanging run's file is left: the files of the two finished runs have already been
    // removed.
    QCOMPARE(QDir(WorkFolder).entryList({QStringLiteral("vstats_*")}, QDir::Files).size(), 1);
    // Stopping the worker, and waiting for it, removes the last statistics file too.
    TVideo2H264Thread::StopAndWait();
    QCOMPARE(QDir(WorkFolder).entryList({QStringLiteral("vstats_*")}, QDir::Files), QStringList());
}

void TestMainFormJob::anotherCopysWorkFolderIsLeftAlone()
{
    // The window made by init is destroyed, so the next window sets up its work folder after the
    // files below exist.
    m_form.reset();
    const QString userFolder = PrepareWorkFolder(GetTempFolder());
    // A copy that was killed left its folder; it holds no lock any more.
    writeFile(userFolder + QLatin1String("copy-killed/av.exe"), "old");
    writeFile(userFolder + QLatin1String("copy-killed.lock"), "");
    // Another copy runs beside this one, with its own encoder and log.
    auto other = std::make_unique<CopyWorkFolder>(userFolder);
    writeFile(other->Path() + QLatin1String("av.exe"), "the other copy's encoder");
    writeFile(other->Path() + QLatin1String("conversion.log"), "av: warning: damaged source");

    m_form = std::make_unique<TMainForm>(*m_desktop);
    // The new window removes the killed copy's folder as it starts.
    QVERIFY(!QFileInfo::exists(userFolder + QLatin1String("copy-killed")));
    const QString mine = WorkFolder;
    QVERIFY(mine.startsWith(userFolder));
    QVERIFY(mine != other->Path());
    // The new window has its own empty field, so the output folder is typed again.
    controls().edtOutputPath->setText(m_output);
    addToList({"hang.avi"});
    pressGo();
    QTRY_COMPARE(StandInEncoder::Runs().size(), 1);

    // The other copy ends while this one converts: this one's folder stays.
    other.reset();
    QVERIFY(QFileInfo::exists(mine + QLatin1String("av.exe")));
    QVERIFY(QFileInfo::exists(mine + QLatin1String("stand-in.log")));
    // Another copy starts again, to check that this window's exit leaves it alone.
    other = std::make_unique<CopyWorkFolder>(userFolder);
    writeFile(other->Path() + QLatin1String("av.exe"), "the other copy's encoder");

    // This one ends: only its own folder goes.
    m_form.reset();
    // Destroying this window removes its own work folder but not the other copy's files.
    QVERIFY(!QFileInfo::exists(mine));
    QCOMPARE(readAll(other->Path() + QLatin1String("av.exe")), "the other copy's encoder");
}

// Creates the application object and runs each private slot in turn as a test.
QTEST_MAIN(TestMainFormJob)
#include "tst_MainFormJob.moc"
