/*
 * Drives the main form's Output page against folders shaped as memory sticks, which MakeStick
 * builds from a PSP subfolder and a MEMSTICK.IND file. Each test gets a fresh work folder, fake
 * desktop services and a shown form already switched to the Output tab. The tests either set the
 * path field, answer the fake folder chooser through its queue, or open the stick menu with a
 * click and keys. They then check the field text, the note label's visibility, text and pixels,
 * and which chooser titles were recorded.
 */
#include "MemoryStick.h"
#include "StickChoice.h"
#include "mainunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "FakeDesktopServices.h"
#include "PrivateMounts.h"
#include "ScreenContents.h"
#include "TestWorkFolder.h"

#include <memory>

// The Output page with PSP Memory Sticks: the list of mounted sticks under
// "...", the folder chooser, and the line under the field. Sticks are tmpfs
// mounts that only this test sees.
class TestMainFormStick : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noteFollowsTheField_data();
    void noteFollowsTheField();
    void noteIsOnScreen();
    void chooserInsideStickGivesItsRoot();
    void mountedStickIsOfferedAndChosen();
    void otherFolderOpensTheChooser();

private:
    Ui::TMainForm& controls() { return m_form->Controls(); }
    QMenu* OpenStickMenu()
    {
        // The click is expected to build a menu named StickMenu as a child of the form; findChild
        // returns null when there is none, which each caller checks with QVERIFY.
        QTest::mouseClick(controls().SpeedButton3, Qt::LeftButton);
        return m_form->findChild<QMenu*>("StickMenu");
    }
    QString MakeStick(const QString& root)
    {
        QDir().mkpath(root + "/PSP");
        // The marker only has to exist: opening it for writing creates it empty, and the QFile
        // destructor closes it on return. Returning root lets the call feed setText directly.
        QFile mark(root + "/MEMSTICK.IND");
        mark.open(QIODevice::WriteOnly);
        return root;
    }

    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
    // Tmpfs mount point made by the current test, or empty. Cleanup unmounts it once.
    QString m_mounted;
};

void TestMainFormStick::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
    m_form->tabOutputClick();
}

void TestMainFormStick::cleanup()
{
    // The form and fake desktop go before the unmount, and the unmount comes before the work
    // folder is removed, because the mount point lies inside that folder.
    m_form.reset();
    m_desktop.reset();
    // The path is copied and cleared first, so a second cleanup never unmounts the same path
    // again.
    const QString mounted = m_mounted;
    m_mounted.clear();
    if (!mounted.isEmpty())
        PrivateMounts::Unmount(mounted);
    m_workFolder.reset();
}

void TestMainFormStick::noteFollowsTheField_data()
{
    QTest::addColumn<QString>("field"); // "<stick>" is a folder made to look like a stick
    QTest::addColumn<bool>("note");
    QTest::newRow("the stick's root") << "<stick>/" << true;
    QTest::newRow("its video folder") << "<stick>/MP_ROOT/100MNV01" << true;
    QTest::newRow("an ordinary folder") << "<plain>" << false;
    QTest::newRow("a missing folder") << "/no/such/stick/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainFormStick::noteFollowsTheField()
{
    QFETCH(QString, field);
    QFETCH(bool, note);
    const QString base = m_workFolder->dir.path();
    MakeStick(base + "/stick");
    QVERIFY(QDir().mkpath(base + "/stick/MP_ROOT/100MNV01"));
    QVERIFY(QDir().mkpath(base + "/plain"));
    // The placeholders become real paths under this run's work folder; the missing-folder and
    // empty rows pass through unchanged.
    field.replace("<stick>", base + "/stick").replace("<plain>", base + "/plain");

    // Checked first, so a visible note can only come from the setText below.
    QVERIFY(!controls().lblOutputNote->isVisible());
    controls().edtOutputPath->setText(field);
    QCOMPARE(controls().lblOutputNote->isVisible(), note);
    QCOMPARE(controls().lblOutputNote->text(),
             note ? QString("PSP Memory Stick: videos go to MP_ROOT/100MNV01") : QString());
    // And away again.
    controls().edtOutputPath->setText(base + "/plain");
    // Moving to a plain folder must hide the note again, so the label tracks every edit instead of
    // staying shown.
    QVERIFY(!controls().lblOutputNote->isVisible());
}

void TestMainFormStick::noteIsOnScreen()
{
    QLabel& note = *controls().lblOutputNote;
    // Grabbed before the stick path is set, so the same rectangle can be counted without and with
    // the note.
    const QImage before = ScreenContents::Shown(controls().pnl3_grpOutputPath);
    controls().edtOutputPath->setText(MakeStick(m_workFolder->dir.path() + "/stick"));
    // The whole line fits the group, in the frame's purple.
    QVERIFY(note.fontMetrics().horizontalAdvance(note.text()) <= note.width());
    QVERIFY(controls().pnl3_grpOutputPath->rect().contains(note.geometry()));
    const QImage after = ScreenContents::Shown(controls().pnl3_grpOutputPath);
    const qreal ratio = m_form->devicePixelRatio();
    // Grabs are in device pixels. With ratio 2, a note at (10, 40) sized 200 x 15 is read from
    // (20, 80) sized 400 x 30.
    const QRect line(note.geometry().topLeft() * ratio, note.size() * ratio);
    const auto purplePixels = [&line](const QImage& shown) {
        int count = 0;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x) {
                const QColor colour = shown.pixelColor(x, y);
                // (128, 0, 128) counts as purple; grey (128, 128, 128) does not, because its green
                // is too high.
                if (colour.red() > 90 && colour.green() < 60 && colour.blue() > 90)
                    ++count;
            }
        }
        return count;
    };
    QCOMPARE(purplePixels(before), 0);
    // The failure message prints the count, so a near miss shows how far short it fell.
    QVERIFY2(purplePixels(after) > 100, qPrintable(QString::number(purplePixels(after))));
}

void TestMainFormStick::chooserInsideStickGivesItsRoot()
{
    const QString stick = MakeStick(m_workFolder->dir.path() + "/stick");
    QVERIFY(QDir().mkpath(stick + "/MP_ROOT/100MNV01"));
    // The chooser answers with the video folder inside the stick; the field must end up holding
    // the stick's root, with a trailing slash.
    m_desktop->folderAnswers.enqueue(stick + "/MP_ROOT/100MNV01");
    m_form->ChooseOutputFolder();
    QCOMPARE(controls().edtOutputPath->text(), stick + "/");
    QVERIFY(controls().lblOutputNote->isVisible());
}

void TestMainFormStick::mountedStickIsOfferedAndChosen()
{
    const QString root = m_workFolder->dir.path() + "/PSP stick";
    QVERIFY(QDir().mkpath(root));
    PrivateMounts::MountTmpfs(root, 2048);
    // Recorded right after mounting, so cleanup unmounts it even if a later check returns early.
    m_mounted = root;
    MakeStick(root);

    QMenu* menu = OpenStickMenu();
    QVERIFY(menu);
    // The menu may appear only after the click returns, so this polls for up to 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items << action->text();
    }
    QVERIFY2(items.contains("PSP Memory Stick at " + root + "/ (2.0 MB free)"),
             qPrintable(items.join(" | ")));
    QCOMPARE(items.last(), QString("Other folder..."));
    // The first item of the list, with the keys a person would use.
    const int index = items.indexOf("PSP Memory Stick at " + root + "/ (2.0 MB free)");
    // Arrow keys in a QMenu skip separators, as the items list does. From no active action, index
    // + 1 Down presses reach the entry: for index 0, one press.
    for (int i = 0; i <= index; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);

    QCOMPARE(controls().edtOutputPath->text(), root + "/");
    QVERIFY(controls().lblOutputNote->isVisible());
    // An empty title list shows that picking a stick never opened the folder chooser.
    QCOMPARE(m_desktop->folderChooserTitles, QStringList());
    // The menu object is expected to be deleted once used, so findChild eventually finds none.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->findChild<QMenu*>("StickMenu") == nullptr, 5000);
}

void TestMainFormStick::otherFolderOpensTheChooser()
{
    const QString root = m_workFolder->dir.path() + "/PSP stick";
    QVERIFY(QDir().mkpath(root));
    PrivateMounts::MountTmpfs(root, 2048);
    m_mounted = root;
    MakeStick(root);
    const QString plain = m_workFolder->dir.path() + "/Videos";
    QVERIFY(QDir().mkpath(plain));
    // The chooser returns this plain folder once Other folder... opens it.
    m_desktop->folderAnswers.enqueue(plain);

    QMenu* menu = OpenStickMenu();
    QVERIFY(menu);
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    QTest::keyClick(menu, Qt::Key_Up); // the last item
    QTest::keyClick(menu, Qt::Key_Return);

    // Exactly one chooser call, with this title.
    QCOMPARE(m_desktop->folderChooserTitles, QStringList{"Please specify a directory"});
    QCOMPARE(controls().edtOutputPath->text(), plain + "/");
    QVERIFY(!controls().lblOutputNote->isVisible());
}

// Entry point from PrivateMounts.h, given the test class and QApplication as the application type.
PRIVATE_MOUNTS_MAIN(TestMainFormStick, QApplication)

#include "tst_MainFormStick.moc"
