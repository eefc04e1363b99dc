/*
 * Drives TAboutForm, built around a FakeDesktopServices, and checks what it shows, what its link
 * hands over and how it closes. Rows set the global AppInfo.Homepage before a box is made and
 * compare the link text and the addresses the desktop records. The box is run with exec() while
 * QTimer::singleShot(0, ...) callbacks, which run only once the modal loop is going, press keys,
 * click or close it. The last test opens the box from TMainForm and inspects it while it is the
 * active modal widget.
 */
#include "AppInfo.h"
#include "about.h"
#include "mainunit.h"
#include "ui_about.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "FakeDesktopServices.h"
#include "TestWorkFolder.h"

// The About box: what it shows, what its link does, and how it closes.
class TestAboutForm : public QObject
{
    Q_OBJECT

private slots:
    void showsHomepage_data();
    void showsHomepage();
    void keysDoNotCloseIt_data();
    void keysDoNotCloseIt();
    void continueAndCloseBoxCloseIt();
    void looksAsLaidOut();
    void openedModallyFromTheMainWindow();
};

// Each row pairs the value put into AppInfo.Homepage with the label text the test expects; with an
// empty homepage the label is expected to keep the text "sdfsdf" it already holds.
void TestAboutForm::showsHomepage_data()
{
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("shown");

    QTest::newRow("from the config file") << "https://example.org/tovenar"
                                          << "https://example.org/tovenar";
    QTest::newRow("default") << QString::fromLatin1(kDefaultHomepage)
                             << QString::fromLatin1(kDefaultHomepage);
    QTest::newRow("empty keeps the stored text") << QString() << "sdfsdf";
}

void TestAboutForm::showsHomepage()
{
    QFETCH(QString, homepage);
    QFETCH(QString, shown);

    // Set before the loop so both boxes see it; opening twice checks that a second box shows the
    // same text and that the recorded clicks add up to two.
    AppInfo.Homepage = homepage;
    FakeDesktopServices desktop;
    for (int opening = 0; opening < 2; ++opening) {
        TAboutForm about(desktop);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QLabel* link = about.Controls().lblUrl;
        QCOMPARE(link->text(), shown);
        // The label must be at least as wide as the whole text in its own font, so no part of the
        // address is cut off.
        QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(shown));

        // The click lands near the label's top-left corner, on its text, and the box must stay
        // open afterwards.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 5));
        QVERIFY(about.isVisible());
    }
    // Each click hands the address to the browser, an empty one included.
    QCOMPARE(desktop.openedAddresses, QStringList({homepage, homepage}));
    // No message box is expected, not even when the address handed over is empty.
    QCOMPARE(desktop.boxes.size(), 0);
}

void TestAboutForm::keysDoNotCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("space") << int(Qt::Key_Space);
}

// exec() blocks in a modal loop, so the key press and done(42) are queued with a zero timer to run
// inside it. Had the key closed the box, exec() would have returned that close's result instead of
// 42, so a 42 and a single finished signal show the key left it open.
void TestAboutForm::keysDoNotCloseIt()
{
    QFETCH(int, key);
    FakeDesktopServices desktop;
    TAboutForm about(desktop);
    QSignalSpy finished(&about, &QDialog::finished);
    QTimer::singleShot(0, &about, [&] {
        QTest::keyClick(about.windowHandle(), Qt::Key(key));
        about.done(42);
    });
    QCOMPARE(about.exec(), 42);
    QCOMPARE(finished.count(), 1);
}

void TestAboutForm::continueAndCloseBoxCloseIt()
{
    FakeDesktopServices desktop;
    {
        TAboutForm about(desktop);
        // Clicks Continue once the modal loop runs; this is expected to accept the box.
        QTimer::singleShot(
            0, &about, [&] { QTest::mouseClick(about.Controls().btnContinue, Qt::LeftButton); });
        QCOMPARE(about.exec(), int(QDialog::Accepted));
    }
    {
        TAboutForm about(desktop);
        // Closing the window, with no button pressed, is expected to reject the box.
        QTimer::singleShot(0, &about, [&] { about.close(); });
        QCOMPARE(about.exec(), int(QDialog::Rejected));
    }
}

void TestAboutForm::looksAsLaidOut()
{
    FakeDesktopServices desktop;
    TAboutForm about(desktop);
    about.show();
    // Fixed size, texts, colours, focus policy and button geometry; any change to the form's
    // layout must be matched here.
    QCOMPARE(about.size(), QSize(300, 266));
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.Controls().lbl1->text(), QStringLiteral("Version 2.00"));
    for (QLabel* label : {about.Controls().lbl1, about.Controls().lbl2, about.Controls().lblUrl})
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    QToolButton* button = about.Controls().btnContinue;
    QCOMPARE(button->text(), QStringLiteral("Continue"));
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->geometry(), QRect(208, 225, 73, 25));
}

void TestAboutForm::openedModallyFromTheMainWindow()
{
    // Keeps the main window's runtime and settings folders away from the user's real ones.
    TestWorkFolder workFolder;
    FakeDesktopServices desktop;
    TMainForm form(desktop);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Set after the main window exists but before the click, so the box the click opens must show
    // exactly this address.
    AppInfo.Homepage = QStringLiteral("https://example.org/");

    QString shownAddress;
    bool modal = false;
    // The click on lblAbout does not return until the box closes, so the inspection is queued to
    // run inside that modal loop: it finds the active modal widget, records whether it is modal
    // and its link text, then closes it so the click can return.
    QTimer::singleShot(0, &form, [&] {
        auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
        QVERIFY(about != nullptr);
        modal = about->isModal();
        shownAddress = about->Controls().lblUrl->text();
        about->close();
    });
    QTest::mouseClick(form.Controls().lblAbout, Qt::LeftButton, {}, QPoint(5, 5));

    QVERIFY(modal);
    QCOMPARE(shownAddress, QStringLiteral("https://example.org/"));
    // Once the box is closed no modal widget may be left active.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(TestAboutForm)
#include "tst_AboutForm.moc"
