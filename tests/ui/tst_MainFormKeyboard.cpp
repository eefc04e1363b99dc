/*
 * Qt Test cases that drive the main window only through keys sent to its native window. Each case
 * gets a fresh form built on a FakeDesktopServices double inside a TestWorkFolder. Most cases fill
 * the list with addItems, pick a page through the tab click handlers, put the focus on a named
 * control and then send keys. press turns one key's effects into short words by comparing the
 * page, the dialog and box records, the item count and the minimised state before and after. The
 * global IsConverting flag is set by some cases and reset in cleanup, so no case passes a
 * converting state on to the next.
 */
#include "FocusMark.h"
#include "PhotoThumbPanel.h"
#include "about.h"
#include "mainunit.h"
#include "ui_mainunit.h"
#include "workThread.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "FakeDesktopServices.h"
#include "ScreenContents.h"
#include "TestWorkFolder.h"

#include <memory>

// The window with the keyboard alone: Tab walks every control in reading order, the
// shortcuts, Space and Return on the picture buttons, Delete only in the list, and the
// ring that marks the focused control on the screen. Keys go through the window, as the
// window system delivers them.
class TestMainFormKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabWalksInReadingOrder_data();
    void tabWalksInReadingOrder();
    void deleteActsOnTheListOnlyWhenItHasTheFocus_data();
    void deleteActsOnTheListOnlyWhenItHasTheFocus();
    void shortcuts_data();
    void shortcuts();
    void spaceAndReturnPressTheFocusedButton_data();
    void spaceAndReturnPressTheFocusedButton();
    void focusMarkOnTheScreen();
    void noRingWhenTheMouseChangesThePage();

private:
    // The Ui controls of the form under test; usable only between init and cleanup, while m_form
    // is set.
    Ui::TMainForm& controls() { return m_form->Controls(); }
    void addItems(int count);
    // Looks a child up by object name and returns nullptr when no child has that name.
    QWidget* widget(const QString& name) { return m_form->findChild<QWidget*>(name); }
    QString focusName() const
    {
        // Uses the application-wide focus widget, so focus outside the form still shows up;
        // "(none)" stands for no focus, so a comparison prints a readable name instead of failing
        // on null.
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
    }
    // What one key press (with its release) did to the window, in words.
    QStringList press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Created in init in this order and destroyed in reverse in cleanup; the form is given a
    // reference to the desktop double, so the form must go before the double.
    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
};

void TestMainFormKeyboard::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    // The form takes the desktop double by reference, so the cases read what the form asked for
    // (file dialogs, message boxes) from m_desktop's records.
    m_form = std::make_unique<TMainForm>(*m_desktop);
    // Keys are sent to the window handle and only reach an active window, so init waits until the
    // form is both exposed and active before any case sends a key.
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestMainFormKeyboard::cleanup()
{
    // IsConverting is a global shared by all cases; it is reset here so the next case starts not
    // converting, and the form then goes before the double it refers to.
    IsConverting = false;
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestMainFormKeyboard::addItems(int count)
{
    // Appends count items named clip0.avi, clip1.avi, ... in order, so index i holds clip<i>;
    // cases that delete by index check the names against this, and a count of 0 adds nothing.
    for (int i = 0; i < count; ++i)
        controls().PhotoThumbPanel1->ThumbItems().add().SetFileName(
            QStringLiteral("/videos/clip%1.avi").arg(i));
}

QStringList TestMainFormKeyboard::press(int key, Qt::KeyboardModifiers modifiers)
{
    // Snapshots taken before the key. Only counts are kept, so an effect is reported when a number
    // changed; message boxes are then listed one by one from the old count on.
    const int page = m_form->CurrentPage();
    const qsizetype dialogs = m_desktop->fileDialogFilters.size();
    const qsizetype boxes = m_desktop->boxes.size();
    const int items = controls().PhotoThumbPanel1->ThumbItems().count();
    QStringList effects;
    // The About box is modal: it is noted and closed from inside its own event loop.
    QTimer closer;
    // A modal About box runs its own event loop inside keyClick, so the check has to come from a
    // timer firing within that loop. Every 10 ms it looks for an active modal TAboutForm, records
    // it and rejects it, which lets keyClick return.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget())) {
            effects << QStringLiteral("About");
            about->reject();
        }
    });
    closer.start(10);
    QTest::keyClick(m_form->windowHandle(), Qt::Key(key), modifiers);
    // Stopped right after the key, so it cannot fire during the checks below.
    closer.stop();
    // Effects are appended in a fixed order (About, page, add dialog, boxes, items, minimised),
    // and the expected lists in the data tables follow it; e.g. Ctrl+O on page 1 gives {"page 0",
    // "add dialog"}.
    if (m_form->CurrentPage() != page)
        effects << QStringLiteral("page %1").arg(m_form->CurrentPage());
    if (m_desktop->fileDialogFilters.size() != dialogs)
        effects << QStringLiteral("add dialog");
    // Each new box adds its own entry, so two boxes from one key give two entries.
    for (qsizetype i = boxes; i < m_desktop->boxes.size(); ++i)
        effects << QStringLiteral("box: ") + m_desktop->boxes.at(i).text;
    // Reports the new count; e.g. Delete on three items in the list gives "items 2".
    if (controls().PhotoThumbPanel1->ThumbItems().count() != items)
        effects
            << QStringLiteral("items %1").arg(controls().PhotoThumbPanel1->ThumbItems().count());
    if (m_form->isMinimized())
        effects << QStringLiteral("minimised");
    return effects;
}

// Columns: the page to show, the number of items to add, whether the Stop button is shown, and the
// names the focus visits, Tab by Tab, starting after lblAbout.
void TestMainFormKeyboard::tabWalksInReadingOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("converting");
    QTest::addColumn<QStringList>("order");

    // The title bar pictures and the two tabs come first on both pages, then the page's own
    // controls, with lblAbout last.
    const QStringList top{"Image1", "Image2", "tabAddPhotos", "tabOutput"};
    const QStringList commands{"pnl1_btnAdd", "pnl1_btnDelete", "pnl1_btnDelAll"};
    const QStringList settings{"Edit1",         "cmbOutputResolution", "cmbAspect",
                               "cmbFrameRate",  "cmbVideoQuality",     "cmbAudioQuality",
                               "cmbChannels",   "cmbSampleRate",       "cmbOutputVolume",
                               "edtOutputPath", "SpeedButton3",        "butBrowse"};
    // With no items the list panel is not in the chain, and btnStop appears only in the converting
    // rows, just before GO on the output page.
    QTest::newRow("empty list") << 0 << 0 << false << top + commands + QStringList{"lblAbout"};
    QTest::newRow("list with videos")
        << 0 << 3 << false
        << top + QStringList{"PhotoThumbPanel1"} + commands + QStringList{"lblAbout"};
    QTest::newRow("list while converting")
        << 0 << 3 << true
        << top + QStringList{"PhotoThumbPanel1"} + commands + QStringList{"btnStop", "lblAbout"};
    QTest::newRow("output settings")
        << 1 << 0 << false << top + settings + QStringList{"pnl3_btnGo", "lblAbout"};
    QTest::newRow("output settings while converting")
        << 1 << 3 << true << top + settings + QStringList{"btnStop", "pnl3_btnGo", "lblAbout"};
}

void TestMainFormKeyboard::tabWalksInReadingOrder()
{
    QFETCH(int, page);
    QFETCH(int, items);
    QFETCH(bool, converting);
    QFETCH(QStringList, order);

    // Items are added before the tab click, because showing the list page is what swaps the
    // placeholder for the list; the Tab order depends on both.
    addItems(items);
    if (page == 0)
        m_form->tabAddPhotosClick();
    else
        m_form->tabOutputClick();
    // The Stop button is shown directly rather than through IsConverting, since the Tab order is
    // read from the controls that are shown.
    controls().btnStop->setVisible(converting);
    // From the last control, Tab goes round to the first and on through every one.
    controls().lblAbout->setFocus(Qt::OtherFocusReason);
    // QTRY_COMPARE waits for a focus change that arrives through the event loop.
    QTRY_COMPARE(focusName(), QStringLiteral("lblAbout"));

    QStringList forward;
    // Exactly order.size() presses: the last one lands back on lblAbout, where the walk began, so
    // the list covers one full cycle.
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab);
        forward << focusName();
    }
    QCOMPARE(forward, order);

    // Shift+Tab walks back the same way.
    QStringList backward;
    // Each step records the focus before pressing Backtab and prepends it. Starting on lblAbout,
    // the first name recorded is lblAbout, which ends up last, so after N steps the list reads in
    // forward order and the last press wraps to lblAbout again.
    for (qsizetype i = 0; i < order.size(); ++i) {
        backward.prepend(focusName());
        // Sent as Backtab with Shift, the pair the window system delivers for Shift+Tab.
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(backward, order);
    QCOMPARE(focusName(), QStringLiteral("lblAbout"));
}

// focus names the control that holds the focus when Delete is pressed. textLeft is the text
// expected in a line edit, with its first letter removed because the cursor stands at 0; it is a
// null string for other controls, where it is not checked.
void TestMainFormKeyboard::deleteActsOnTheListOnlyWhenItHasTheFocus_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("itemsLeft");
    QTest::addColumn<QString>("textLeft");

    QTest::newRow("title field") << 1 << "Edit1" << 3 << "itle";
    QTest::newRow("output folder field") << 1 << "edtOutputPath" << 3 << "itle";
    QTest::newRow("list box") << 1 << "cmbFrameRate" << 3 << QString();
    QTest::newRow("Add button") << 0 << "pnl1_btnAdd" << 3 << QString();
    // Only this row has the list itself holding the focus, so only here an item goes: the selected
    // one at index 1.
    QTest::newRow("the list") << 0 << "PhotoThumbPanel1" << 2 << QString();
}

void TestMainFormKeyboard::deleteActsOnTheListOnlyWhenItHasTheFocus()
{
    QFETCH(int, page);
    QFETCH(QString, focus);
    QFETCH(int, itemsLeft);
    QFETCH(QString, textLeft);

    addItems(3);
    if (page == 0)
        m_form->tabAddPhotosClick();
    else
        m_form->tabOutputClick();
    // Selects the middle item, so a deletion leaves clip0 and clip2, and the check at index 1
    // tells which item went.
    controls().PhotoThumbPanel1->SetSelectedIndex(1);
    QWidget* target = widget(focus);
    QVERIFY(target != nullptr);
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (edit != nullptr) {
        // Known text with the cursor at the start, so Delete in the field removes the T and leaves
        // "itle".
        edit->setText(QStringLiteral("Title"));
        edit->setCursorPosition(0);
    }
    // Not by Tab, which would select the whole text.
    target->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focusName(), focus);

    QTest::keyClick(m_form->windowHandle(), Qt::Key_Delete);

    QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().count(), itemsLeft);
    if (edit != nullptr)
        QCOMPARE(edit->text(), textLeft);
    // itemsLeft 2 marks the row where the list lost an item; index 1 must now hold clip2.
    if (itemsLeft == 2)
        QCOMPARE(controls().PhotoThumbPanel1->ThumbItems().Items(1).FileName(),
                 QStringLiteral("/videos/clip2.avi"));
    // No row may show a message box.
    QCOMPARE(m_desktop->boxes.size(), 0);
}

// key and modifiers are stored as plain ints and turned back into Qt types in shortcuts. An empty
// focus leaves the focus where the page switch put it, and effects uses press's wording.
void TestMainFormKeyboard::shortcuts_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("converting");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("effects");

    const int ctrl = int(Qt::ControlModifier);
    // The box text the form shows for Go while IsConverting is set; the converting rows expect
    // only this box, so the key reaches Go without a job starting.
    const QString wait =
        QStringLiteral("box: The application is converting video to PSP format, just wait.");
    QTest::newRow("Ctrl+1") << 1 << "" << false << int(Qt::Key_1) << ctrl << QStringList{"page 0"};
    QTest::newRow("Ctrl+2") << 0 << "" << false << int(Qt::Key_2) << ctrl << QStringList{"page 1"};
    QTest::newRow("Ctrl+2 in the list")
        << 0 << "PhotoThumbPanel1" << false << int(Qt::Key_2) << ctrl << QStringList{"page 1"};
    QTest::newRow("Ctrl+O") << 0 << "" << false << int(Qt::Key_O) << ctrl
                            << QStringList{"add dialog"};
    // Ctrl+O on the output page first brings up the list page and then the add dialog, and press
    // reports them in that order.
    QTest::newRow("Ctrl+O in the title field")
        << 1 << "Edit1" << false << int(Qt::Key_O) << ctrl << QStringList{"page 0", "add dialog"};
    QTest::newRow("Ctrl+Return") << 1 << "" << true << int(Qt::Key_Return) << ctrl
                                 << QStringList{wait};
    QTest::newRow("Ctrl+Return in the folder field")
        << 1 << "edtOutputPath" << true << int(Qt::Key_Return) << ctrl << QStringList{wait};
    // Keypad Enter arrives as Key_Enter with KeypadModifier, so it is checked apart from Return.
    QTest::newRow("Ctrl+Enter on the keypad")
        << 1 << "" << true << int(Qt::Key_Enter) << (ctrl | int(Qt::KeypadModifier))
        << QStringList{wait};
    QTest::newRow("F1") << 0 << "" << false << int(Qt::Key_F1) << 0 << QStringList{"About"};
    QTest::newRow("F1 in a list box")
        << 1 << "cmbVideoQuality" << false << int(Qt::Key_F1) << 0 << QStringList{"About"};
    QTest::newRow("Delete in the list")
        << 0 << "PhotoThumbPanel1" << false << int(Qt::Key_Delete) << 0 << QStringList{"items 2"};
    // Delete with the focus on a tab button changes nothing, so effects is empty.
    QTest::newRow("Delete elsewhere")
        << 0 << "tabOutput" << false << int(Qt::Key_Delete) << 0 << QStringList{};
}

void TestMainFormKeyboard::shortcuts()
{
    QFETCH(int, page);
    QFETCH(QString, focus);
    QFETCH(bool, converting);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, effects);

    addItems(3);
    if (page == 0)
        m_form->tabAddPhotosClick();
    else
        m_form->tabOutputClick();
    if (!focus.isEmpty()) {
        // Focus is given as if reached by Tab; a line edit then selects its whole text, which no
        // row here depends on.
        widget(focus)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focusName(), focus);
    }
    // Set last, just before the key; cleanup clears it again.
    IsConverting = converting;
    QCOMPARE(press(key, Qt::KeyboardModifiers(modifiers)), effects);
}

void TestMainFormKeyboard::spaceAndReturnPressTheFocusedButton_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("effects");

    // Each row puts the focus on one picture button or tab and presses one key; the last row
    // checks that Tab on a button only moves the focus and triggers nothing.
    QTest::newRow("Space on Step 2")
        << 0 << "tabOutput" << int(Qt::Key_Space) << QStringList{"page 1"};
    QTest::newRow("Return on Step 2")
        << 0 << "tabOutput" << int(Qt::Key_Return) << QStringList{"page 1"};
    QTest::newRow("Enter on Step 1")
        << 1 << "tabAddPhotos" << int(Qt::Key_Enter) << QStringList{"page 0"};
    QTest::newRow("Space on Add file")
        << 0 << "pnl1_btnAdd" << int(Qt::Key_Space) << QStringList{"add dialog"};
    QTest::newRow("Return on Delete")
        << 0 << "pnl1_btnDelete" << int(Qt::Key_Return) << QStringList{"items 2"};
    QTest::newRow("Space on Delete all")
        << 0 << "pnl1_btnDelAll" << int(Qt::Key_Space) << QStringList{"items 0"};
    QTest::newRow("Return on GO")
        << 1 << "pnl3_btnGo" << int(Qt::Key_Return)
        << QStringList{"box: The application is converting video to PSP format, just wait."};
    QTest::newRow("Space on About")
        << 0 << "lblAbout" << int(Qt::Key_Space) << QStringList{"About"};
    QTest::newRow("Return on About")
        << 1 << "lblAbout" << int(Qt::Key_Return) << QStringList{"About"};
    // Image1 is the picture that minimises the window, as closeAndMinimiseGlyphs also shows.
    QTest::newRow("Space on Minimise")
        << 0 << "Image1" << int(Qt::Key_Space) << QStringList{"minimised"};
    QTest::newRow("Tab on Add file") << 0 << "pnl1_btnAdd" << int(Qt::Key_Tab) << QStringList{};
}

void TestMainFormKeyboard::spaceAndReturnPressTheFocusedButton()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QStringList, effects);

    addItems(3);
    if (page == 0)
        m_form->tabAddPhotosClick();
    else
        m_form->tabOutputClick();
    // Go while a job runs only says so: no job starts from the test.
    IsConverting = true;
    widget(button)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focusName(), button);
    QCOMPARE(press(key), effects);
}

void TestMainFormKeyboard::focusMarkOnTheScreen()
{
    // Where the ring's band and its white line lie above a control, in the window's device
    // pixels: half a pixel inside each, so that the test reads the same spot at 1x and at 2x.
    const qreal ratio = m_form->devicePixelRatio();
    // Maps the control's top centre into the form, moves offset logical pixels up, then scales to
    // device pixels and truncates; e.g. a top at (100, 40) with offset 0.5 and ratio 2 gives (200,
    // 79).
    const auto above = [&](QWidget* control, qreal offset) {
        const QPoint top = control->mapTo(m_form.get(), QPoint(control->width() / 2, 0));
        return QPoint(int(top.x() * ratio), int((top.y() - offset) * ratio));
    };
    // Grabs the shown window afresh on each call, so it reflects the last paint; a control counts
    // as marked only when both the band colour and the line colour sit at their spots above it.
    const auto marked = [&](QWidget* control) {
        const QImage shown = ScreenContents::Shown(m_form.get());
        // The middle of the band, measured up from the control's top edge: kReach less half of
        // kBand.
        const qreal band = TFocusMark::kReach - TFocusMark::kBand / 2.0;
        return shown.pixelColor(above(control, band)) == TFocusMark::BandColor() &&
               shown.pixelColor(above(control, 0.5)) == TFocusMark::LineColor();
    };
    QWidget* step1 = controls().tabAddPhotos;
    QWidget* step2 = controls().tabOutput;
    QWidget* add = controls().pnl1_btnAdd;

    // At start the first tab has the focus, but no key has moved it: no ring yet.
    QCOMPARE(focusName(), QStringLiteral("tabAddPhotos"));
    QVERIFY(!marked(step1));

    // The first Tab from tabAddPhotos goes to tabOutput: the ring appears on the new control and
    // leaves the old one.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("tabOutput"));
    QVERIFY(marked(step2));
    QVERIFY(!marked(step1));

    QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("pnl1_btnAdd"));
    QVERIFY(marked(add));
    QVERIFY(!marked(step2));

    // The ring stays above the page the tab brings up, and goes with the focus into a field.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Space);
    QCOMPARE(m_form->CurrentPage(), 1);
    QVERIFY(marked(step2));
    // On page 1 the control after tabOutput is Edit1, as the Tab order rows for the output page
    // also list.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    QVERIFY(!marked(step2));
}

void TestMainFormKeyboard::noRingWhenTheMouseChangesThePage()
{
    // Pages changed by the mouse: when the page that goes holds the focus, Qt moves the
    // focus on as if by Tab. No key was pressed: no ring.
    addItems(2);
    TPhotoThumbPanel* list = controls().PhotoThumbPanel1;
    // The focus reaches the list by a mouse click, so no keyboard use is recorded before the page
    // change.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(focusName(), QStringLiteral("PhotoThumbPanel1"));
    QTest::mouseClick(controls().tabOutput, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(m_form->CurrentPage(), 1);
    // The ring is found as a child of the form; KeyboardInUse false and Marked null mean that no
    // control is ringed.
    const auto* ring = m_form->findChild<TFocusMark*>();
    QVERIFY(ring);
    QVERIFY(!ring->KeyboardInUse());
    QCOMPARE(ring->Marked(), nullptr);
    // A click in the title field, then back to the list by its tab: the page that goes
    // takes the field with it.
    QTest::mouseClick(controls().Edit1, Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    QTest::mouseClick(controls().tabAddPhotos, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(m_form->CurrentPage(), 0);
    QVERIFY(!ring->KeyboardInUse());
    QCOMPARE(ring->Marked(), nullptr);
}

QTEST_MAIN(TestMainFormKeyboard)
#include "tst_MainFormKeyboard.moc"
