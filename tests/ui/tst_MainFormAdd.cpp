/*
 * Drives the real TMainForm, built on a FakeDesktopServices, through adding videos by the Add
 * button, by drag and drop, from the command line and from a second start of the program. Add
 * queues the file list the next file dialog returns and clicks the button, Frame makes one-colour
 * JPEG sources, and DropOn replays a drag from another program. init gives each test fresh runtime
 * and settings folders, a new desktop and a shown, exposed window; cleanup tears them down window
 * first, since the window holds a reference to the desktop. Tests read the state of each
 * TThumbItem, the runs StandInEncoder records and the message boxes and dialog folders the desktop
 * records, and some rebuild the window to see what the settings file carries across.
 */
#include "mainunit.h"
#include "ui_mainunit.h"

#include "PhotoThumbPanel.h"
#include "RunningCopy.h"
#include "ThumbnailMaker.h"
#include "VideoAdder.h"
#include "WindowSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FakeDesktopServices.h"
#include "ScreenContents.h"
#include "StandInEncoder.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"

#include <memory>

// Add through the real window with the stand-in encoder, which hands back a ".jpg" source as
// its frame and hangs on a source named "hang": the list fills in the background.
class TestMainFormAdd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addReturnsBeforeThePicturesAndFillsEveryCell();
    void itemDeletedWhileWaitingGetsNoRun();
    void closingStopsThePictureUnderWay();
    void pictureThatNeverComesIsCutOff();
    void listAfterDeleteAllShowsTheNewItem();
    void addDialogOpensInTheLastFolder();
    void settingsSurviveARestart();
    void damagedSettingsGiveTheDefaults_data();
    void damagedSettingsGiveTheDefaults();
    void dropOfFilesAndAFolder();
    void dropOfNothingButNonVideos();
    void filesOnTheCommandLine();
    void secondStartHandsItsFilesOver();

private:
    Ui::TMainForm& controls() { return m_form->Controls(); }
    TPhotoThumbPanel& panel() { return *controls().PhotoThumbPanel1; }
    // A one-colour picture that the stand-in passes on as the file's frame.
    QString Frame(const QString& name, const QColor& colour)
    {
        // Saved at quality 100 so the colour at the centre survives JPEG coding closely enough for
        // the hue check; an empty path is returned when saving fails.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = m_sources + name;
        return picture.save(path, "JPG", 100) ? path : QString();
    }
    // Steps the hue 37 degrees per index, modulo 360, so items differ clearly: i = 0 gives 0, 1
    // gives 37 and 10 gives 10, since 370 mod 360 is 10.
    static QColor Colour(int i) { return QColor::fromHsv((i * 37) % 360, 255, 220); }
    void Add(const QStringList& files)
    {
        // The queued list is what the next file dialog returns; Add({}) answers with no files,
        // which the tests use only to see which folder the dialog opened in.
        m_desktop->fileAnswers.enqueue(files);
        QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    }
    // Drags `data` over `target` and drops it there, with the events Qt delivers for a drag
    // from another program: enter, move, drop. True when the drop was taken.
    static bool DropOn(QWidget* target, const QMimeData& data)
    {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        // A refused enter ends the drag, so no move or drop is sent; dropOfNothingButNonVideos
        // relies on this false answer for plain text.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        // The drop counts as taken only when both the move and the drop were accepted.
        return move.isAccepted() && drop.isAccepted();
    }
    int ItemsInState(TItemState state)
    {
        int count = 0;
        // Each item in the given state adds one to the count.
        for (int i = 0; i < panel().ThumbItems().count(); ++i)
            count += panel().ThumbItems().Items(i).State() == state;
        return count;
    }

    // cleanup resets these in the reverse of their creation order: window, then desktop, then the
    // folders whose environment variables the window used.
    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
    QString m_sources;
};

void TestMainFormAdd::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
    // A folder name with a blank inside the temporary folder; Frame and the tests put their
    // sources here.
    m_sources = m_workFolder->dir.path() + QLatin1String("/My Videos/");
    QVERIFY(QDir().mkpath(m_sources));
}

void TestMainFormAdd::cleanup()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestMainFormAdd::addReturnsBeforeThePicturesAndFillsEveryCell()
{
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << Frame(QStringLiteral("clip %1.jpg").arg(i), Colour(i));
    QSignalSpy filled(&m_form->VideoAdder(), &TVideoAdder::ItemFilled);

    Add(files);
    // Back from the click, and so in the event loop again, before any picture came back:
    // every item is there, waiting for its picture, and the last one is selected.
    QCOMPARE(panel().ThumbItems().count(), 20);
    QCOMPARE(ItemsInState(TItemState::MakingPicture), 20);
    QCOMPARE(filled.count(), 0);
    QCOMPARE(panel().SelectedIndex(), 19);
    QVERIFY(controls().pnl1_ScrollBox->isVisible());

    // Up to 60 s for twenty pictures; each item is expected to reach None once its picture has
    // come back.
    QTRY_COMPARE_WITH_TIMEOUT(ItemsInState(TItemState::None), 20, 60000);
    QCOMPARE(filled.count(), 20);
    // Each cell holds its own file's picture.
    for (int i = 0; i < 20; ++i) {
        const TThumbItem& item = panel().ThumbItems().Items(i);
        QCOMPARE(item.FileName(), files[i]);
        const QColor centre = item.Bitmap().pixelColor(item.Bitmap().rect().center());
        // The centre pixel's hue must lie within 8 of the colour written for that file, so no
        // picture landed in another item's cell.
        QVERIFY2(qAbs(centre.hue() - Colour(i).hue()) < 8, qPrintable(files[i]));
    }
    // One encoder at a time, one run per file.
    QCOMPARE(StandInEncoder::Runs().size(), 20);
    QVERIFY(StandInEncoder::RanOneAfterAnother());
    QCOMPARE(m_desktop->boxes.size(), 0);
    // The last item, selected, is scrolled into view.
    const QRect last = panel().CellRect(19);
    const QScrollArea& box = *controls().pnl1_ScrollBox;
    const int top = box.verticalScrollBar()->value();
    // The cell's top and bottom, shifted by the panel's offset, must lie inside the band that the
    // scroll bar value and the viewport height mark out.
    QVERIFY(last.top() + panel().y() >= top);
    QVERIFY(last.bottom() + panel().y() <= top + box.viewport()->height());
}

void TestMainFormAdd::itemDeletedWhileWaitingGetsNoRun()
{
    const QString first = Frame(QStringLiteral("first.jpg"), Qt::red);
    const QString second = Frame(QStringLiteral("second.jpg"), Qt::green);
    const QString third = Frame(QStringLiteral("third.jpg"), Qt::blue);
    Add({first, second, third});
    // The second goes before its turn comes.
    panel().SetSelectedIndex(1);
    // Deleting right after the add, before the event loop has run, removes the second item before
    // its turn comes.
    QTest::mouseClick(controls().pnl1_btnDelete, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel().ThumbItems().count(), 2);

    // A Pending count of 0 means the adder has nothing queued or running.
    QTRY_COMPARE_WITH_TIMEOUT(m_form->VideoAdder().Pending(), 0, 30000);
    QCOMPARE(ItemsInState(TItemState::None), 2);
    QStringList made;
    for (const StandInEncoder::Run& run : StandInEncoder::Runs())
        made << run.Arguments.at(run.Arguments.indexOf("-i") + 1);
    QCOMPARE(made, QStringList({first, third}));
}

void TestMainFormAdd::closingStopsThePictureUnderWay()
{
    // StandInEncoder never ends for a source named hang, so this run stays under way until
    // something stops it.
    const QString hanging = m_sources + QLatin1String("hang.avi");
    TestFiles::writeFile(hanging, "never ends");
    Add({hanging, Frame(QStringLiteral("after.jpg"), Qt::red)});
    // Waits until at least two process ids are recorded and keeps them, so each can be checked
    // after closing.
    QTRY_VERIFY_WITH_TIMEOUT(StandInEncoder::ProcessIds().size() >= 2, 30000);
    const QList<qint64> ids = StandInEncoder::ProcessIds();

    // Closing is expected to stop the run before it returns, since the checks below do not wait.
    m_form->close();
    // Nothing of the run is left, and the file after it was never started.
    for (const qint64 id : ids)
        QVERIFY2(!StandInEncoder::IsAlive(id), qPrintable(QString::number(id)));
    // Only the hanging file got a run; after.jpg was never started.
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QCOMPARE(m_form->VideoAdder().Pending(), 0);
}

void TestMainFormAdd::pictureThatNeverComesIsCutOff()
{
    // The stand-in never ends for a source named "hang", as FFmpeg would on a read that
    // never finishes.
    const QString hanging = m_sources + QLatin1String("hang.avi");
    TestFiles::writeFile(hanging, "never ends");
    // A 1000 ms limit cuts the hang off after one second, which the reason text reports as 1 s.
    m_form->VideoAdder().Maker().SetTimeLimit(1000);
    Add({hanging, Frame(QStringLiteral("after.jpg"), Qt::red)});
    QTRY_COMPARE_WITH_TIMEOUT(m_form->VideoAdder().Pending(), 0, 60000);

    // The hanging file, first in the list, is marked Unusable with that reason, while the file
    // after it is still made, so one cut-off run does not stop the queue.
    const TThumbItem& cut = panel().ThumbItems().Items(0);
    QCOMPARE(cut.State(), TItemState::Unusable);
    QCOMPARE(cut.StateReason(), QStringLiteral("reading it did not finish within 1 s"));
    QCOMPARE(panel().ThumbItems().Items(1).State(), TItemState::None);
    // Nothing of the cut-off run is left.
    for (const qint64 id : StandInEncoder::ProcessIds())
        QVERIFY2(!StandInEncoder::IsAlive(id), qPrintable(QString::number(id)));
}

void TestMainFormAdd::listAfterDeleteAllShowsTheNewItem()
{
    QStringList files;
    for (int i = 0; i < 15; ++i)
        files << Frame(QStringLiteral("clip %1.jpg").arg(i), Colour(i));
    Add(files);
    // Fifteen items make the list long enough to scroll, as the check that the bar value is above
    // 0 requires.
    QTRY_COMPARE_WITH_TIMEOUT(ItemsInState(TItemState::None), 15, 60000);
    QScrollBar& bar = *controls().pnl1_ScrollBox->verticalScrollBar();
    bar.setValue(bar.maximum());
    QVERIFY(bar.value() > 0);

    // Delete All while scrolled to the bottom; the one new item must then be shown with the bar
    // back at 0 and be selected.
    QTest::mouseClick(controls().pnl1_btnDelAll, Qt::LeftButton, {}, QPoint(30, 10));
    Add({Frame(QStringLiteral("alone.jpg"), Qt::blue)});
    QTRY_COMPARE_WITH_TIMEOUT(ItemsInState(TItemState::None), 1, 30000);
    QCOMPARE(bar.value(), 0);
    QCOMPARE(panel().SelectedIndex(), 0);

    // On screen: the scroll box's view shows the item's blue picture in the first cell.
    const QImage view = ScreenContents::Shown(controls().pnl1_ScrollBox->viewport());
    // ScreenContents::Shown grabs what the viewport shows; the cell centre is mapped from panel
    // into viewport coordinates before its pixel is read and must be clearly blue.
    const QPoint centre =
        panel().mapTo(controls().pnl1_ScrollBox->viewport(), panel().CellRect(0).center());
    QVERIFY2(view.rect().contains(centre), "the cell is outside the view");
    const QColor shown = view.pixelColor(centre);
    QVERIFY2(shown.blue() > 200 && shown.red() < 60 && shown.green() < 60,
             qPrintable(shown.name()));
}

void TestMainFormAdd::addDialogOpensInTheLastFolder()
{
    const QString other = m_workFolder->dir.path() + QLatin1String("/Other Folder");
    QVERIFY(QDir().mkpath(other));
    Add({Frame(QStringLiteral("a.jpg"), Qt::red)});
    m_sources = other + QLatin1Char('/');
    Add({Frame(QStringLiteral("b.jpg"), Qt::red)});
    // An empty answer opens the dialog a third time only to record its folder.
    Add({});
    // Three dialogs were opened: the second in My Videos, where a.jpg came from, and the third in
    // Other Folder, where b.jpg came from; the recorded folders carry no trailing slash.
    QCOMPARE(m_desktop->fileDialogFolders.size(), 3);
    QCOMPARE(m_desktop->fileDialogFolders.at(1), m_workFolder->dir.path() + "/My Videos");
    QCOMPARE(m_desktop->fileDialogFolders.at(2), other);
}

void TestMainFormAdd::settingsSurviveARestart()
{
    Add({Frame(QStringLiteral("a.jpg"), Qt::red)});
    const QString output = m_workFolder->dir.path() + QLatin1String("/PSP Filme/");
    controls().edtOutputPath->setText(output);
    // The output group is expected to hold eight lists; each is moved one step, wrapping at its
    // end, so every one differs from its default.
    const QList<QComboBox*> lists = controls().pnl3_grpOutputOptions->findChildren<QComboBox*>();
    QCOMPARE(lists.size(), 8);
    QList<int> chosen;
    for (QComboBox* list : lists) {
        // Each list moved off its default.
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        chosen << list->currentIndex();
    }
    // Edit1 is expected to start empty again after the restart.
    controls().Edit1->setText(QStringLiteral("Only for this job"));
    m_form->move(m_form->pos() + QPoint(-40, -30));
    const QPoint position = m_form->pos();
    // The window is closed before it is destroyed, because the checks after the restart expect its
    // settings to have been written then.
    m_form->close();
    m_form.reset();

    // The new window is not shown, so folder, list choices and position must already be restored
    // when it is built.
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QCOMPARE(controls().edtOutputPath->text(), output);
    const QList<QComboBox*> again = controls().pnl3_grpOutputOptions->findChildren<QComboBox*>();
    for (int i = 0; i < again.size(); ++i)
        QCOMPARE(again[i]->currentIndex(), chosen[i]);
    QCOMPARE(controls().Edit1->text(), QString());
    QCOMPARE(m_form->pos(), position);
    m_form->show();
    // The new window's file dialog opens in the folder of the last file added before the restart.
    Add({});
    QCOMPARE(m_desktop->fileDialogFolders.last(), m_workFolder->dir.path() + "/My Videos");
    // The settings file lies under the XDG_CONFIG_HOME that TestWorkFolder set.
    QVERIFY(TWindowSettings::FilePath().startsWith(m_workFolder->config));
}

void TestMainFormAdd::damagedSettingsGiveTheDefaults_data()
{
    QTest::addColumn<QByteArray>("contents");
    // Four kinds of damage: unreadable bytes, out-of-range or non-numeric values, a file cut off
    // in the middle of a key, and a folder where the file should be; the last row's contents are
    // not used.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[\x01\x02=\x00\n\x80\x81", 12);
    QTest::newRow("values out of range")
        << QByteArray("[OutputLists]\ncmbOutputResolution=99\ncmbAspect=-3\ncmbFrameRate=x\n"
                      "[Window]\nPosition=a, b\n[Output]\nFolder=\n");
    QTest::newRow("cut in the middle") << QByteArray("[OutputLists]\ncmbOutputResol");
    QTest::newRow("a folder in its place") << QByteArray();
}

void TestMainFormAdd::damagedSettingsGiveTheDefaults()
{
    QFETCH(QByteArray, contents);
    // What a new window shows with no settings at all.
    m_form.reset();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    const QString defaultFolder = controls().edtOutputPath->text();
    QList<int> defaults;
    for (QComboBox* list : controls().pnl3_grpOutputOptions->findChildren<QComboBox*>())
        defaults << list->currentIndex();
    const QPoint defaultPosition = m_form->pos();
    m_form.reset();

    const QString path = TWindowSettings::FilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The row tag picks a folder at the settings path in place of a file.
    if (QByteArray(QTest::currentDataTag()) == "a folder in its place")
        QVERIFY(QDir().mkpath(path));
    else
        TestFiles::writeFile(path, contents);

    m_form = std::make_unique<TMainForm>(*m_desktop);
    QCOMPARE(controls().edtOutputPath->text(), defaultFolder);
    QList<int> shown;
    for (QComboBox* list : controls().pnl3_grpOutputOptions->findChildren<QComboBox*>())
        shown << list->currentIndex();
    QCOMPARE(shown, defaults);
    QCOMPARE(m_form->pos(), defaultPosition);
    // Closing writes good settings in place of a damaged file.
    m_form->close();
    m_form.reset();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    // The restarted window must still show the default folder, read from the file the close wrote.
    QCOMPARE(controls().edtOutputPath->text(), defaultFolder);
}

void TestMainFormAdd::dropOfFilesAndAFolder()
{
    const QString folder = m_workFolder->dir.path() + QLatin1String("/Dropped Folder/");
    QVERIFY(QDir().mkpath(folder));
    // Parts 1, 2 and 10 with mixed extension case; the expected order below is 1, 2, 10 and the
    // upper-case .MOV is taken, while notes.txt does not appear among the items.
    for (const char* name : {"Part 10.avi", "Part 2.mp4", "notes.txt", "Part 1.MOV"})
        TestFiles::writeFile(folder + QLatin1String(name), "video");
    const QString later = m_sources + QLatin1String("later.avi");
    TestFiles::writeFile(later, "video");
    const QString clip = m_sources + QLatin1String("clip.mpg");
    TestFiles::writeFile(clip, "video");
    const QString text = m_sources + QLatin1String("letter.txt");
    const QString song = m_sources + QLatin1String("song.mp3");
    TestFiles::writeFile(text, "words");
    TestFiles::writeFile(song, "sound");

    QMimeData data;
    // Dropped in this order: a video, a text, a folder and a song; the items keep that order, with
    // the folder's videos put in its place.
    data.setUrls({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(text), QUrl::fromLocalFile(folder),
                  QUrl::fromLocalFile(song)});
    // The list is empty, so its place holds the picture that invites to add videos.
    QVERIFY(controls().pnl1_imgBack->isVisible());
    QVERIFY(DropOn(controls().pnl1_imgBack, data));

    QStringList names;
    for (int i = 0; i < panel().ThumbItems().count(); ++i)
        names << panel().ThumbItems().Items(i).FileName();
    QCOMPARE(names, QStringList({clip, folder + "Part 1.MOV", folder + "Part 2.mp4",
                                 folder + "Part 10.avi"}));
    QCOMPARE(ItemsInState(TItemState::MakingPicture), 4);
    QCOMPARE(panel().SelectedIndex(), 3);
    // One message names every file that was refused.
    QCOMPARE(m_desktop->boxes.size(), 1);
    // The refused names stand one per line, with no folder in front of them.
    QVERIFY2(m_desktop->boxes[0].text.contains("letter.txt\nsong.mp3"),
             qPrintable(m_desktop->boxes[0].text));
    QVERIFY(!m_desktop->boxes[0].text.contains(m_sources));

    // Onto the list with items: the view of the scroll box takes the next drop.
    QVERIFY(controls().pnl1_ScrollBox->isVisible());
    QMimeData more;
    more.setUrls({QUrl::fromLocalFile(later)});
    QVERIFY(DropOn(controls().pnl1_ScrollBox->viewport(), more));
    QCOMPARE(panel().ThumbItems().count(), 5);
    // The second drop adds at the end and raises no new message box.
    QCOMPARE(panel().ThumbItems().Items(4).FileName(), later);
    QCOMPARE(m_desktop->boxes.size(), 1);
}

void TestMainFormAdd::dropOfNothingButNonVideos()
{
    const QString text = m_sources + QLatin1String("letter.txt");
    TestFiles::writeFile(text, "words");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(text)});
    QVERIFY(DropOn(controls().pnl1_imgBack, data));
    QCOMPARE(panel().ThumbItems().count(), 0);
    QVERIFY(controls().pnl1_imgBack->isVisible());
    QCOMPARE(m_desktop->boxes.size(), 1);
    // The box ends with the refused name on its own line.
    QVERIFY(m_desktop->boxes[0].text.endsWith("\nletter.txt"));

    // Text that is no file is not taken at all.
    QMimeData words;
    words.setText(QStringLiteral("hello"));
    // Plain text with no file URL is refused already at the enter event.
    QVERIFY(!DropOn(controls().pnl1_imgBack, words));
    QCOMPARE(m_desktop->boxes.size(), 1);
}

void TestMainFormAdd::filesOnTheCommandLine()
{
    const QString folder = m_workFolder->dir.path() + QLatin1String("/Folder/");
    QVERIFY(QDir().mkpath(folder));
    TestFiles::writeFile(folder + "b.avi", "video");
    TestFiles::writeFile(folder + "a.mp4", "video");
    QDir::setCurrent(folder);
    // Relative names are resolved against the current folder and kept in the given order.
    QCOMPARE(FilesToOpen({"a.mp4", "b.avi"}), QStringList({folder + "a.mp4", folder + "b.avi"}));
    // --platform is left out without taking the next argument with it, the file URL becomes its
    // path, and the folder expands to its videos sorted by name: a.mp4, then b.avi.
    QCOMPARE(FilesToOpen({"--platform", QUrl::fromLocalFile(folder + "b.avi").toString(), folder}),
             QStringList({folder + "b.avi", folder + "a.mp4", folder + "b.avi"}));
    // No arguments give an empty list.
    QCOMPARE(FilesToOpen({}), QStringList());
}

void TestMainFormAdd::secondStartHandsItsFilesOver()
{
    // This window is the running copy; the real program is started a second time with files.
    TRunningCopy running;
    QVERIFY(running.Listen());
    // The socket name lies under the XDG_RUNTIME_DIR that TestWorkFolder set, so it cannot meet a
    // copy started outside the test.
    QVERIFY(TRunningCopy::SocketName().startsWith(m_workFolder->runtime));
    connect(&running, &TRunningCopy::FilesHandedOver, m_form.get(),
            &TMainForm::OpenHandedOverFiles);
    // Switched off the first page and minimized, so the checks below can show that handing files
    // over brings the window back to page 0 and out of minimized.
    m_form->tabOutputClick();
    m_form->showMinimized();

    const QString folder = m_workFolder->dir.path() + QLatin1String("/Folder/");
    QVERIFY(QDir().mkpath(folder));
    const QString a = Frame(QStringLiteral("a.jpg"), Qt::red);
    TestFiles::writeFile(folder + "b.avi", "video");
    QProcess second;
    second.setWorkingDirectory(folder);
    // The second start gets one absolute path and one name relative to its working folder.
    second.start(QStringLiteral(TOVENAR_PROGRAM), {a, "b.avi"});
    QVERIFY(second.waitForStarted());
    // The second start ends on its own once the files are handed over, while this copy's event
    // loop runs.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(panel().ThumbItems().count(), 2);
    QCOMPARE(panel().ThumbItems().Items(0).FileName(), a);
    // The relative name must arrive resolved against the second start's working folder.
    QCOMPARE(panel().ThumbItems().Items(1).FileName(), folder + "b.avi");
    QCOMPARE(m_form->CurrentPage(), 0);
    QVERIFY(!m_form->isMinimized());

    // A second copy cannot take the socket over while this one listens.
    TRunningCopy another;
    // Listening fails while this copy holds the socket.
    QVERIFY(!another.Listen());
}

QTEST_MAIN(TestMainFormAdd)
#include "tst_MainFormAdd.moc"
