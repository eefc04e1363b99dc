/*
 * Qt Test cases for the main window's frame and page logic, each on a fresh form built over a
 * FakeDesktopServices double and shown before the case runs. Most cases call the form's click
 * handlers or send mouse events, then read back visibility, the status bar text, signals and the
 * double's records of message boxes, folder choosers and opened folders. Other cases are checks of
 * layout: caption widths against their controls, accessible names, each picture's position against
 * the kWindowPictures table, and the arithmetic of the static PlaceOnScreen. Cleanup destroys the
 * form before the double it refers to.
 */
#include "ErrorBox.h"
#include "WindowPictures.h"
#include "mainunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>

#include "FakeDesktopServices.h"
#include "TestWorkFolder.h"

#include <memory>

// The main window's shell: pages, chrome, hints, key preview, error box and
// the output folder buttons, driven through the desktop double.
class TestMainFormShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageSwitch_data();
    void pageSwitch();
    void listPageShowsPlaceholderUntilItemsExist();
    void hoverTextStaysAfterLeaving();
    void keyReleaseReachesPanelOnlyWithItsFocus();
    void aboutLinkColours();
    void dragOnlyForLeftButtonOnBackground_data();
    void dragOnlyForLeftButtonOnBackground();
    void closeAndMinimiseGlyphs();
    void errorBoxText_data();
    void errorBoxText();
    void panelIndexErrorsReachErrorBox();
    void deleteCommands();
    void browseForOutputFolder_data();
    void browseForOutputFolder();
    void openOutputFolder_data();
    void openOutputFolder();
    void placedInsideAvailableScreen_data();
    void placedInsideAvailableScreen();
    void captionsFitTheirPlaces();
    void picturesHaveAccessibleNames();
    void picturesSitWhereTheyWereDrawn();

private:
    void addItems(int count);
    Ui::TMainForm& controls() { return m_form->Controls(); }

    // Created in init in this order and destroyed in reverse in cleanup, since the form refers to
    // the desktop double.
    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
};

void TestMainFormShell::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    // Here the form only needs to be exposed; cases that send keys activate it themselves and wait
    // for that.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestMainFormShell::cleanup()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestMainFormShell::addItems(int count)
{
    // Index i holds clip<i>.avi, which deleteCommands relies on when it checks names after
    // deleting.
    for (int i = 0; i < count; ++i)
        controls().PhotoThumbPanel1->ThumbItems().add().SetFileName(
            QStringLiteral("/videos/clip%1.avi").arg(i));
}

void TestMainFormShell::pageSwitch_data()
{
    // clicks lists tab clicks in order ("list" or "output"); page and status must hold afterwards.
    // Clicking the tab of the page already shown must still give that page.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("status");

    QTest::newRow("opens on the list") << QStringList() << 0 << "Add or delete video files. ";
    QTest::newRow("output tab") << QStringList{"output"} << 1 << "Output settings view. ";
    QTest::newRow("output tab twice")
        << QStringList{"output", "output"} << 1 << "Output settings view. ";
    QTest::newRow("back to the list")
        << QStringList{"output", "list"} << 0 << "Add or delete video files. ";
    QTest::newRow("list tab while shown")
        << QStringList{"list"} << 0 << "Add or delete video files. ";
}

void TestMainFormShell::pageSwitch()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, page);
    QFETCH(QString, status);

    addItems(3);
    // Item 2 is selected and the status cleared beforehand, so the case shows whether showing the
    // list resets the selection and whether the page rewrites the status.
    controls().PhotoThumbPanel1->SetSelectedIndex(2);
    controls().sb_status->clear();
    for (const QString& click : clicks) {
        QWidget* tab = click == "list" ? static_cast<QWidget*>(controls().tabAddPhotos)
                                       : static_cast<QWidget*>(controls().tabOutput);
        QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(20, 20));
    }
    // With no clicks the form is told to show its current page, which must be the list page it
    // opens on.
    if (clicks.isEmpty())
        m_form->ShowCurrentPage();

    const bool list = page == 0;
    QCOMPARE(m_form->CurrentPage(), page);
    QCOMPARE(controls().tabAddPhotos->DownState(), list);
    QCOMPARE(controls().tabOutput->DownState(), !list);
    QCOMPARE(controls().sb_status->text(), status);
    // The list page's own controls are visible only on page 0 and the output page's only on page
    // 1; the placeholder stays hidden because items exist.
    for (QWidget* own : {static_cast<QWidget*>(controls().pnl1_btnAdd),
                         static_cast<QWidget*>(controls().pnl1_btnDelete),
                         static_cast<QWidget*>(controls().pnl1_btnDelAll),
                         static_cast<QWidget*>(controls().pnl1_ScrollBox)})
        QCOMPARE(own->isVisible(), list);
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    for (QWidget* own : {static_cast<QWidget*>(controls().pnl3_grpOutputOptions),
                         static_cast<QWidget*>(controls().pnl3_grpOutputPath),
                         static_cast<QWidget*>(controls().pnl3_btnGo)})
        QCOMPARE(own->isVisible(), !list);
    // Each showing of the list selects its first item again.
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), list ? 0 : 2);
}

void TestMainFormShell::listPageShowsPlaceholderUntilItemsExist()
{
    // A fresh form with no items shows the placeholder picture instead of the list box.
    QVERIFY(controls().pnl1_imgBack->isVisible());
    QVERIFY(!controls().pnl1_ScrollBox->isVisible());

    addItems(1);
    m_form->tabAddPhotosClick();
    QVERIFY(!controls().pnl1_imgBack->isVisible());
    QVERIFY(controls().pnl1_ScrollBox->isVisible());

    // Emptying the list keeps the list box until the page is shown anew.
    m_form->pnl1_btnDelAllClick();
    QVERIFY(controls().pnl1_ScrollBox->isVisible());
    m_form->tabOutputClick();
    m_form->tabAddPhotosClick();
    QVERIFY(controls().pnl1_imgBack->isVisible());
    QVERIFY(!controls().pnl1_ScrollBox->isVisible());
}

void TestMainFormShell::hoverTextStaysAfterLeaving()
{
    // Moving over a picture button writes its hint in the status bar; QTRY waits for the hover
    // events to arrive.
    QTest::mouseMove(controls().pnl1_btnDelete, QPoint(30, 10));
    QTRY_COMPARE(controls().sb_status->text(), QStringLiteral("Remove selected video(s)"));
    QTest::mouseMove(controls().pnl1_btnAdd, QPoint(30, 10));
    QTRY_COMPARE(controls().sb_status->text(), QStringLiteral("Add video(s)"));
    // Off the pictures, onto the bare background.
    QTest::mouseMove(m_form.get(), QPoint(530, 120));
    // Waits until the button no longer reports the mouse, so the status check below comes after
    // leaving.
    QTRY_VERIFY(!controls().pnl1_btnAdd->underMouse());
    QCOMPARE(controls().sb_status->text(), QStringLiteral("Add video(s)"));

    m_form->tabOutputClick();
    QTest::mouseMove(controls().pnl3_btnGo, QPoint(30, 10));
    QTRY_COMPARE(controls().sb_status->text(), QStringLiteral("Click to start converting "));
}

void TestMainFormShell::keyReleaseReachesPanelOnlyWithItsFocus()
{
    addItems(3);
    m_form->tabAddPhotosClick();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;
    panel.setFocus();
    QTRY_VERIFY(panel.hasFocus());
    panel.SetSelectedIndex(1);

    // A held key counts once.
    QTest::keyRelease(m_form->windowHandle(), Qt::Key_Delete, {}, -1);
    QCOMPARE(panel.ThumbItems().count(), 2);
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(panel.ThumbItems().count(), 1);

    // With the focus in a field of the other page the key stays there: the list keeps its item.
    m_form->tabOutputClick();
    QLineEdit* edit = controls().edtOutputPath;
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // With the cursor at 0, Delete removes the first character, which is checked against
    // text.mid(1).
    edit->setCursorPosition(0);
    const QString text = edit->text();
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(panel.ThumbItems().count(), 1);
    QCOMPARE(edit->text(), text.mid(1));
    QCOMPARE(m_desktop->boxes.size(), 0);
}

void TestMainFormShell::aboutLinkColours()
{
    QLabel* about = controls().lblAbout;
    QCOMPARE(about->text(), QStringLiteral("About "));
    // The colour lives in the label palette's WindowText, so the case reads the palette rather
    // than painted pixels.
    QCOMPARE(about->palette().color(QPalette::WindowText), QColor(Qt::white));

    QTest::mouseMove(about, QPoint(5, 5));
    QTRY_COMPARE(about->palette().color(QPalette::WindowText), QColor(255, 0, 255));

    QTest::mouseMove(m_form.get(), QPoint(200, 500));
    QTRY_COMPARE(about->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void TestMainFormShell::dragOnlyForLeftButtonOnBackground_data()
{
    // Points are in window coordinates. Only a left press on bare background, the title strip or
    // the dark panel, emits WindowDragStarted once; other buttons, or a press over a tab or a
    // command, give none.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<int>("drags");

    QTest::newRow("left on the title strip") << Qt::LeftButton << QPoint(300, 12) << 1;
    QTest::newRow("left on the dark panel") << Qt::LeftButton << QPoint(530, 120) << 1;
    QTest::newRow("right") << Qt::RightButton << QPoint(300, 12) << 0;
    QTest::newRow("middle") << Qt::MiddleButton << QPoint(300, 12) << 0;
    QTest::newRow("left on a tab") << Qt::LeftButton << QPoint(80, 50) << 0;
    QTest::newRow("left on a command") << Qt::LeftButton << QPoint(500, 195) << 0;
}

void TestMainFormShell::dragOnlyForLeftButtonOnBackground()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, where);
    QFETCH(int, drags);

    // Counts WindowDragStarted emissions for this press alone.
    QSignalSpy spy(m_form.get(), &TMainForm::WindowDragStarted);
    // Through the window, so the press lands on whatever lies at that point.
    QTest::mousePress(m_form->windowHandle(), button, {}, where);
    QTest::mouseRelease(m_form->windowHandle(), button, {}, where);
    QCOMPARE(spy.count(), drags);
}

void TestMainFormShell::closeAndMinimiseGlyphs()
{
    // Image1 minimises and Image2 closes; showNormal brings the window back so the close click can
    // reach it.
    QTest::mouseClick(controls().Image1, Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_VERIFY(m_form->isMinimized());
    m_form->showNormal();

    QTest::mouseClick(controls().Image2, Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_VERIFY(!m_form->isVisible());
}

void TestMainFormShell::errorBoxText_data()
{
    // The rows show a full stop added after a letter or a digit, and none after a full stop, a
    // closing bracket, an exclamation mark or empty text.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "Unable to create directory"
                            << "Unable to create directory.";
    QTest::newRow("digit") << "Error 9"
                           << "Error 9.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("bracket sorts before the full stop") << "List index out of bounds (2)"
                                                        << "List index out of bounds (2)";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMainFormShell::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    m_form->ShowError(message);

    // Exactly one box per ShowError, with a fixed caption, the critical icon and an OK button
    // only.
    QCOMPARE(m_desktop->boxes.size(), 1);
    const FakeDesktopServices::Box box = m_desktop->boxes.first();
    QCOMPARE(box.caption, QStringLiteral("Kestrom Tovenar"));
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, TMessageIcon::Critical);
    QCOMPARE(box.buttons, TMessageButtons::Ok);
}

void TestMainFormShell::panelIndexErrorsReachErrorBox()
{
    addItems(1);
    m_form->tabAddPhotosClick();
    // Deleting the only item, selected at 0, leaves SelectedIndex at 0, now past the end of the
    // empty list.
    QTest::mouseClick(controls().pnl1_btnDelete, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().count(), 0);
    QCOMPARE(controls().PhotoThumbPanel1->SelectedIndex(), 0);
    QCOMPARE(m_desktop->boxes.size(), 0);

    // The command meets the index error; the window goes on.
    QTest::mouseClick(controls().pnl1_btnDelete, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(m_desktop->boxes.size(), 1);
    // The error text carries the bad index, and the window stays up.
    QCOMPARE(m_desktop->boxes.at(0).text, QStringLiteral("List index out of bounds (0)"));
    QCOMPARE(m_desktop->boxes.at(0).icon, TMessageIcon::Critical);

    // So does the panel's own Delete key, pressed while the list has the focus.
    addItems(2);
    // Index 5 with two items is out of range, so Delete reports that index and removes nothing.
    controls().PhotoThumbPanel1->SetSelectedIndex(5);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    controls().PhotoThumbPanel1->setFocus();
    QTRY_VERIFY(controls().PhotoThumbPanel1->hasFocus());
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(m_desktop->boxes.size(), 2);
    QCOMPARE(m_desktop->boxes.at(1).text, QStringLiteral("List index out of bounds (5)"));
    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().count(), 2);
    QVERIFY(m_form->isVisible());
}

void TestMainFormShell::deleteCommands()
{
    addItems(4);
    TPhotoThumbPanel& panel = *controls().PhotoThumbPanel1;
    // With clip0 to clip3, deleting index 2 removes clip2, shifts clip3 to index 2 and moves the
    // selection back to 1.
    panel.SetSelectedIndex(2);
    m_form->pnl1_btnDeleteClick();
    QCOMPARE(panel.ThumbItems().count(), 3);
    QCOMPARE(panel.ThumbItems().Items(2).FileName(), QStringLiteral("/videos/clip3.avi"));
    QCOMPARE(panel.SelectedIndex(), 1);

    // At index 0 there is no earlier item, so the selection stays at 0 and clip1 moves to the
    // front.
    panel.SetSelectedIndex(0);
    m_form->pnl1_btnDeleteClick();
    QCOMPARE(panel.ThumbItems().Items(0).FileName(), QStringLiteral("/videos/clip1.avi"));
    QCOMPARE(panel.SelectedIndex(), 0);

    // -1 means no selection: the command removes nothing and the count stays at 2.
    panel.SetSelectedIndex(-1);
    m_form->pnl1_btnDeleteClick();
    QCOMPARE(panel.ThumbItems().count(), 2);

    panel.SetSelectedIndex(1);
    // Delete all empties the list but leaves SelectedIndex at 1.
    QTest::mouseClick(controls().pnl1_btnDelAll, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel.ThumbItems().count(), 0);
    QCOMPARE(panel.SelectedIndex(), 1);
}

void TestMainFormShell::browseForOutputFolder_data()
{
    // answers are the chooser's replies in order, an empty string meaning cancel; typedBeforeLast
    // goes into the field just before the last browse, and field is the text expected after. A
    // chosen folder gains a trailing slash, "/" stays "/", and a cancel leaves the last chosen
    // folder even over text typed since.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("typedBeforeLast");
    QTest::addColumn<QString>("field");

    const QString home = QDir::homePath() + QLatin1String("/My_PSP/");
    QTest::newRow("folder chosen") << QStringList{"/media/videos"} << QString() << "/media/videos/";
    QTest::newRow("root stays one slash") << QStringList{"/"} << QString() << "/";
    QTest::newRow("first browse cancelled") << QStringList{""} << QString() << home;
    QTest::newRow("cancel after an earlier choice")
        << QStringList{"/media/videos/", ""} << "/typed/elsewhere/"
        << "/media/videos/";
}

void TestMainFormShell::browseForOutputFolder()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, typedBeforeLast);
    QFETCH(QString, field);

    // The field starts at My_PSP under the home folder.
    QCOMPARE(controls().edtOutputPath->text(), QDir::homePath() + QLatin1String("/My_PSP/"));
    for (int i = 0; i < answers.size(); ++i) {
        if (i == answers.size() - 1 && !typedBeforeLast.isEmpty())
            controls().edtOutputPath->setText(typedBeforeLast);
        // Each reply is queued before its click, so the double gives it to that chooser call.
        m_desktop->folderAnswers.enqueue(answers.at(i));
        QTest::mouseClick(controls().SpeedButton3, Qt::LeftButton);
    }

    QCOMPARE(controls().edtOutputPath->text(), field);
    // One chooser per click, each with the same title.
    QCOMPARE(m_desktop->folderChooserTitles,
             QStringList(answers.size(), QStringLiteral("Please specify a directory")));
}

void TestMainFormShell::openOutputFolder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("opens");

    QTest::newRow("empty field") << QString() << false;
    QTest::newRow("missing folder") << "/no/such/folder/for/tovenar/" << false;
    QTest::newRow("a file, not a folder") << "<file>" << false;
    QTest::newRow("existing folder") << "<folder>" << true;
}

void TestMainFormShell::openOutputFolder()
{
    QFETCH(QString, field);
    QFETCH(bool, opens);

    // A folder with a space in its name, holding one file, is made under the work folder for every
    // row.
    const QString folder = m_workFolder->dir.path() + QLatin1String("/Out Put/");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1String("video.mp4"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    field.replace(QLatin1String("<folder>"), folder);
    field.replace(QLatin1String("<file>"), file.fileName());
    controls().edtOutputPath->setText(field);

    QTest::mouseClick(controls().butBrowse, Qt::LeftButton);

    // An opening row expects exactly the field text among the opened folders; the other rows
    // expect nothing opened.
    QCOMPARE(m_desktop->openedFolders, opens ? QStringList{field} : QStringList());
    // If /no/such/folder does not exist, neither does the deeper path the missing-folder row used.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/no/such/folder")));
}

void TestMainFormShell::placedInsideAvailableScreen_data()
{
    // Expected top-left corners for a 630x530 window: the designed place when it fits, otherwise
    // moved inside the available area, e.g. 800x600 gives (800-630, 600-530) = (170, 70); a screen
    // to the left ends at x 0, so x is -630; an area smaller than the window gives its own corner.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");

    const QSize window(630, 530);
    QTest::newRow("room at the designed place") << QRect(0, 0, 1920, 1080) << QPoint(227, 123);
    QTest::newRow("narrow screen") << QRect(0, 0, 800, 600) << QPoint(170, 70);
    QTest::newRow("panel on the left and top") << QRect(300, 200, 1000, 800) << QPoint(300, 200);
    QTest::newRow("smaller than the window") << QRect(0, 0, 600, 400) << QPoint(0, 0);
    QTest::newRow("second screen on the left") << QRect(-1280, 0, 1280, 1024) << QPoint(-630, 123);
}

void TestMainFormShell::placedInsideAvailableScreen()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, position);
    // PlaceOnScreen is static and takes the area as an argument, so no real screen is involved.
    QCOMPARE(TMainForm::PlaceOnScreen(available, QSize(630, 530)), position);
}

void TestMainFormShell::captionsFitTheirPlaces()
{
    // Pins the font height first, so a failure below means a caption too long rather than a
    // different font.
    QCOMPARE(QFontMetrics(m_form->font()).height(), 13);
    m_form->tabOutputClick();
    const auto labels = m_form->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        // The status bar is skipped because its text changes while the window is in use.
        if (label == controls().sb_status)
            continue;
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY2(label->sizeHint().height() <= label->height() + 2,
                 qPrintable(label->objectName()));
    }
    const auto combos = m_form->findChildren<QComboBox*>();
    for (const QComboBox* combo : combos) {
        QVERIFY2(combo->sizeHint().height() <= combo->height() + 4,
                 qPrintable(combo->objectName()));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // The style's edit field rect leaves out the arrow, so each item text must fit beside it.
        const int textWidth =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i)
            QVERIFY2(combo->fontMetrics().horizontalAdvance(combo->itemText(i)) <= textWidth,
                     qPrintable(combo->itemText(i)));
    }
    for (const QAbstractButton* button : {static_cast<QAbstractButton*>(controls().butBrowse),
                                          static_cast<QAbstractButton*>(controls().SpeedButton3)})
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
                 qPrintable(button->text()));
}

void TestMainFormShell::picturesHaveAccessibleNames()
{
    // A screen reader names every picture that acts as a button.
    const auto pictures = m_form->findChildren<TImage*>();
    for (const TImage* picture : pictures) {
        // The two background pictures are not buttons and are skipped.
        if (picture == controls().mainImgBack || picture == controls().pnl1_imgBack)
            continue;
        QVERIFY2(!picture->accessibleName().isEmpty(), qPrintable(picture->objectName()));
    }
    // The Delete button's accessible name matches its tooltip.
    QCOMPARE(controls().pnl1_btnDelete->accessibleName(), controls().pnl1_btnDelete->toolTip());
}

// Each picture is drawn over the part of the window background it covers, so the control
// showing it has to sit exactly there; every picture of the table has its control.
void TestMainFormShell::picturesSitWhereTheyWereDrawn()
{
    QStringList placed;
    const auto pictures = m_form->findChildren<TImage*>();
    for (const TImage* picture : pictures) {
        const QString artwork = picture->property("artwork").toString();
        // Pictures without an artwork property, and the main background, are left out of the table
        // check.
        if (artwork.isEmpty() || artwork == QLatin1String("mainback"))
            continue;
        bool drawn = false;
        for (const WindowPicture& drawing : kWindowPictures) {
            const QString name = QString::fromLatin1(drawing.name);
            // A table entry belongs to a picture when its name equals the artwork or starts with
            // it plus an underscore; e.g. artwork "a" matches "a" and "a_x" but not "ab".
            if (name != artwork && !name.startsWith(artwork + QLatin1Char('_')))
                continue;
            drawn = true;
            placed << name;
            // Every matching entry must sit at the picture's top-left corner in form coordinates.
            QVERIFY2(picture->mapTo(m_form.get(), QPoint(0, 0)) == drawing.position,
                     qPrintable(name));
        }
        QVERIFY2(drawn, qPrintable(artwork));
    }
    // The reverse check: every table entry was matched by some picture, so no drawing is left
    // without its control.
    for (const WindowPicture& drawing : kWindowPictures)
        QVERIFY2(placed.contains(QString::fromLatin1(drawing.name)), drawing.name);
}

QTEST_MAIN(TestMainFormShell)
#include "tst_MainFormShell.moc"
