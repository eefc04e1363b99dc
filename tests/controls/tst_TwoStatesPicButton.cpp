/*
 * Tests TTwoStatesPicButton, a control that flips DownState on each click and shows its up or down
 * picture, or its over picture while hovered. init gives every test a fresh button from
 * PictureButtonFixture, with gray up and blue down pictures, shown in its window. Shown names the
 * displayed picture by its colour. displaySequence replays pointer actions and records the picture
 * after each one, along with the picture and state seen inside OnClick. The other tests cover
 * assigning pictures or the state while the button is in a given state, null pictures, and the
 * order a stored layout uses.
 */
#include "TwoStatesPicButton.h"

#include <QTest>

#include <memory>

#include "PictureButtonFixture.h"
#include "PointerActions.h"
#include "ScreenContents.h"

using PointerActions::Pointer;
using PointerActions::SamePicture;

namespace {

// All four pictures have the same size and differ only in colour, so Shown can tell them apart.
QPixmap SolidPixmap(Qt::GlobalColor color)
{
    return PointerActions::SolidPixmap({24, 12}, color);
}

} // namespace

class TestTwoStatesPicButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void displaySequence_data();
    void displaySequence();
    void doubleClickIsOneClick();
    void upPictureShowsWhateverTheState();
    void downPictureWaitsForTheNextStateChange();
    void nullUpPictureKeepsAndShowsStoredOne();
    void nullDownAndOverPicturesDoNothing();
    void assigningCurrentStateShowsItsPicture();
    void layoutOrderEndsShowingTheState();

private:
    void Perform(const QString& action);
    QString Shown() const;

    // The fixture owns the button and its window. FWindow, FButton and FPointer only borrow from
    // it.
    PictureButtonFixture<TTwoStatesPicButton> FFixture;
    QWidget* FWindow = nullptr;
    TTwoStatesPicButton* FButton = nullptr;
    Pointer* FPointer = nullptr;
    // QTEST_MAIN builds one test object, so these pictures are shared by every test function.
    const QPixmap FUp = SolidPixmap(Qt::gray);
    const QPixmap FDown = SolidPixmap(Qt::blue);
    const QPixmap FOver = SolidPixmap(Qt::yellow);
    const QPixmap FOther = SolidPixmap(Qt::red);
};

// Qt Test calls this before each test function. The up and down pictures are set before Show, so
// the first paint already has them.
void TestTwoStatesPicButton::init()
{
    FButton = FFixture.Make();
    FWindow = FFixture.Window();
    FButton->setUpPicture(FUp);
    FButton->setDownPicture(FDown);
    FFixture.Show();
    FPointer = &FFixture.Pointer();
}

// Runs after each test function and drops the borrowed pointers together with the fixture's
// contents.
void TestTwoStatesPicButton::cleanup()
{
    FFixture.Clear();
    FWindow = nullptr;
    FButton = nullptr;
    FPointer = nullptr;
}

void TestTwoStatesPicButton::Perform(const QString& action)
{
    FFixture.Perform(action);
}

// Any colour outside this map reads as "unknown".
QString TestTwoStatesPicButton::Shown() const
{
    return FFixture.Shown(
        {{Qt::gray, "up"}, {Qt::blue, "down"}, {Qt::yellow, "over"}, {Qt::red, "other"}},
        "unknown");
}

void TestTwoStatesPicButton::displaySequence_data()
{
    // downState is the state set before the actions. withOverPicture adds the yellow over picture.
    QTest::addColumn<bool>("downState");
    QTest::addColumn<bool>("withOverPicture");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("shown");
    // Picture and state seen by each run of the click handler.
    QTest::addColumn<QStringList>("seenAtClick");

    QTest::newRow("hover without over picture") << false << false << QStringList{"enter", "leave"}
                                                << QStringList{"up", "up"} << QStringList{};
    QTest::newRow("hover with over picture, up") << false << true << QStringList{"enter", "leave"}
                                                 << QStringList{"over", "up"} << QStringList{};
    QTest::newRow("hover with over picture, down") << true << true << QStringList{"enter", "leave"}
                                                   << QStringList{"over", "down"} << QStringList{};
    // The press alone changes nothing. The release toggles the state, and the handler already sees
    // "down true", so the picture and state are updated before OnClick is emitted.
    QTest::newRow("click up to down")
        << false << false << QStringList{"enter", "press", "release", "leave"}
        << QStringList{"up", "up", "down", "down"} << QStringList{"down true"};
    QTest::newRow("click down to up")
        << true << false << QStringList{"enter", "press", "release", "leave"}
        << QStringList{"down", "down", "up", "up"} << QStringList{"up false"};
    // After the click the state picture replaces the over picture, even though the pointer is
    // still inside.
    QTest::newRow("click while hovered, over picture")
        << false << true << QStringList{"enter", "press", "release", "leave"}
        << QStringList{"over", "over", "down", "down"} << QStringList{"down true"};
    QTest::newRow("toggles on every click")
        << false << false
        << QStringList{"enter", "press", "release", "press", "release", "press", "release"}
        << QStringList{"up", "up", "down", "down", "up", "up", "down"}
        << QStringList{"down true", "up false", "down true"};
    // Leaving while pressed cancels the click: no toggle and no OnClick.
    QTest::newRow("dragged off and released there is no click")
        << false << false << QStringList{"enter", "press", "leave", "release"}
        << QStringList{"up", "up", "up", "up"} << QStringList{};
    // Leaving while pressed shows the state picture, and re-entering brings the over picture back.
    // The release then toggles to up and shows up rather than over.
    QTest::newRow("hover goes when dragged off")
        << true << true << QStringList{"enter", "press", "leave", "enter", "release", "leave"}
        << QStringList{"over", "over", "down", "over", "up", "up"} << QStringList{"up false"};
    // The double-click action alone already shows down. The release that follows adds no second
    // toggle.
    QTest::newRow("double-click toggles once")
        << false << false << QStringList{"enter", "double-click", "release", "leave"}
        << QStringList{"up", "down", "down", "down"} << QStringList{"down true"};
}

void TestTwoStatesPicButton::displaySequence()
{
    QFETCH(bool, downState);
    QFETCH(bool, withOverPicture);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, seenAtClick);

    if (withOverPicture)
        FButton->setOverPicture(FOver);
    FButton->setDownState(downState);
    QStringList actualSeenAtClick;
    // Records entries such as "down true": the picture on screen when OnClick fires, plus
    // DownState.
    connect(FButton, &TImage::OnClick, this,
            [&] { actualSeenAtClick << Shown() + (FButton->DownState() ? " true" : " false"); });

    QStringList actualShown;
    // Shown is read after each action, so actualShown gets one entry per action, lined up with
    // `shown`.
    for (const QString& action : actions) {
        Perform(action);
        actualShown << Shown();
    }
    QCOMPARE(actualShown, shown);
    QCOMPARE(actualSeenAtClick, seenAtClick);
}

void TestTwoStatesPicButton::doubleClickIsOneClick()
{
    int clicks = 0;
    connect(FButton, &TImage::OnClick, this, [&] { ++clicks; });
    Perform("enter");
    // The double-click goes to the window at the button's inside point, mapped into window
    // coordinates. It must give exactly one OnClick.
    QTest::mouseDClick(FWindow->windowHandle(), Qt::LeftButton, {},
                       FButton->mapTo(FWindow, FPointer->Inside()));
    QCOMPARE(clicks, 1);
    QVERIFY(FButton->DownState());
    QCOMPARE(Shown(), QString("down"));
}

// A new up picture appears at once, even in the down state. Without an over picture, entering
// keeps it; leaving shows the state's picture.
void TestTwoStatesPicButton::upPictureShowsWhateverTheState()
{
    FButton->setDownState(true);
    FButton->setUpPicture(FOther);
    QCOMPARE(Shown(), QString("other"));
    QVERIFY(FButton->DownState());
    Perform("enter");
    QCOMPARE(Shown(), QString("other"));
    Perform("leave");
    QCOMPARE(Shown(), QString("down"));
}

// A new down picture set while down is not shown on assignment or on enter. It appears only when
// leaving redisplays the state's picture.
void TestTwoStatesPicButton::downPictureWaitsForTheNextStateChange()
{
    FButton->setDownState(true);
    FButton->setDownPicture(FOther);
    QCOMPARE(Shown(), QString("down"));
    Perform("enter");
    QCOMPARE(Shown(), QString("down"));
    Perform("leave");
    QCOMPARE(Shown(), QString("other"));
}

// The null up picture is ignored as a value, yet the display still switches to the stored up
// picture while DownState is true.
void TestTwoStatesPicButton::nullUpPictureKeepsAndShowsStoredOne()
{
    FButton->setDownState(true);
    FButton->setUpPicture(QPixmap());
    QVERIFY(SamePicture(FButton->UpPicture(), FUp));
    QCOMPARE(Shown(), QString("up"));
}

// Null down and over pictures leave the stored ones unchanged, and the display stays on up.
void TestTwoStatesPicButton::nullDownAndOverPicturesDoNothing()
{
    FButton->setOverPicture(FOver);
    FButton->setDownPicture(QPixmap());
    FButton->setOverPicture(QPixmap());
    QVERIFY(SamePicture(FButton->DownPicture(), FDown));
    QVERIFY(SamePicture(FButton->OverPicture(), FOver));
    QCOMPARE(Shown(), QString("up"));
}

// The second setDownState(true) changes no state but still replaces the shown up picture with the
// down one.
void TestTwoStatesPicButton::assigningCurrentStateShowsItsPicture()
{
    FButton->setDownState(true);
    FButton->setUpPicture(FUp);
    QCOMPARE(Shown(), QString("up"));
    FButton->setDownState(true);
    QCOMPARE(Shown(), QString("down"));
}

// A standalone button outside the fixture. AutoSize is on without being set, so the size follows
// the down picture, 24x12.
void TestTwoStatesPicButton::layoutOrderEndsShowingTheState()
{
    // A stored layout sets the pictures first and the state last.
    TTwoStatesPicButton tab;
    tab.setUpPicture(FUp);
    tab.setDownPicture(FDown);
    tab.setOverPicture(FOver);
    tab.setDownState(true);
    QVERIFY(SamePicture(tab.Picture(), FDown));
    QVERIFY(tab.AutoSize());
    QCOMPARE(tab.size(), FDown.size());
}

QTEST_MAIN(TestTwoStatesPicButton)
#include "tst_TwoStatesPicButton.moc"
