/*
 * Drives a TMouseEffectImage through pointer actions and checks which of its pictures the screen
 * shows after each step. init gives the button three solid 20 x 10 pictures, each in its own
 * colour, and shows it in a window painted kWindowColour, so Shown can name the visible state by
 * colour alone. cleanup clears the fixture and drops the raw pointers into it. Actions go by name
 * through the fixture's Perform. An event filter on the parent counts the notices that the button
 * posts there.
 */
#include "MouseEffectImage.h"

#include <QTest>

#include <memory>

#include "PictureButtonFixture.h"
#include "PointerActions.h"
#include "ScreenContents.h"

using PointerActions::Pointer;
using PointerActions::SamePicture;
using PointerActions::SolidPixmap;

namespace {

// Counts the notices a button posts to its parent on entry.
class EnterNoticeCounter : public QObject
{
public:
    // Notices seen so far. Tests read it after sendPostedEvents, because the notices are posted
    // rather than sent.
    int Count = 0;

protected:
    // Counts only events of kMouseEffectEnterEvent and returns the base class's answer, which does
    // not stop the event, so the parent still receives every notice.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == kMouseEffectEnterEvent)
            ++Count;
        return QObject::eventFilter(watched, event);
    }
};

// The window's own colour, which shows where the button draws nothing.
const QColor kWindowColour(Qt::magenta);

} // namespace

class TestMouseEffectImage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void displaySequence_data();
    void displaySequence();
    void doubleClickIsOneClick_data();
    void doubleClickIsOneClick();
    void entryPostsNoticeToParent();
    void oneNoticePerEntry();
    void emptyOverPictureShowsNothingWhileHovered();
    void originPictureShowsAtOnceAndSizesControl();
    void nullOriginPictureEmptiesIt();
    void overAndDownPicturesLeaveDisplayAlone();
    void nullOverAndDownPicturesEmptyThem();
    void picturesAreCopies();

private:
    void Perform(const QString& action);
    QString Shown() const;

    // The three pictures share one size and differ only in colour, which is what Shown tells them
    // apart by.
    PictureButtonFixture<TMouseEffectImage> FFixture;
    // Borrowed from FFixture, which owns the objects, and valid only between init and cleanup.
    QWidget* FParent = nullptr;
    TMouseEffectImage* FButton = nullptr;
    Pointer* FPointer = nullptr;
    const QPixmap FOrigin = SolidPixmap({20, 10}, Qt::white);
    const QPixmap FOver = SolidPixmap({20, 10}, Qt::green);
    const QPixmap FDown = SolidPixmap({20, 10}, Qt::darkGreen);
};

void TestMouseEffectImage::init()
{
    // The pictures are set before Show, so the first screen already shows the origin picture that
    // displaySequence checks for.
    FButton = FFixture.Make(kWindowColour);
    FParent = FFixture.Window();
    FButton->setOriginPicture(FOrigin);
    FButton->setOverPicture(FOver);
    FButton->setDownPicture(FDown);
    FFixture.Show();
    FPointer = &FFixture.Pointer();
}

void TestMouseEffectImage::cleanup()
{
    // The borrowed pointers are reset together with the fixture, so none of them outlives what it
    // pointed into.
    FFixture.Clear();
    FParent = nullptr;
    FButton = nullptr;
    FPointer = nullptr;
}

void TestMouseEffectImage::Perform(const QString& action)
{
    FFixture.Perform(action);
}

QString TestMouseEffectImage::Shown() const
{
    // Each visible colour maps to a state name. Any colour not in the list, such as the red and
    // blue that other tests set, reads as "other", so a stray picture fails the comparison instead
    // of matching one of the four names.
    return FFixture.Shown({{kWindowColour, "nothing"},
                           {Qt::white, "origin"},
                           {Qt::green, "over"},
                           {Qt::darkGreen, "down"}},
                          "other");
}

void TestMouseEffectImage::displaySequence_data()
{
    QTest::addColumn<bool>("revertOnLeave");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("shown");
    // What the screen shows while each click handler runs, one entry per click.
    QTest::addColumn<QStringList>("shownAtClick");

    // With revert off, a release over the button shows origin at once. With revert on, the picture
    // that was showing stays until the pointer leaves: down after a plain click, over after a drag
    // off and back.
    QTest::newRow("hover") << false << QStringList{"enter", "leave"}
                           << QStringList{"over", "origin"} << QStringList{};
    QTest::newRow("click, revert off")
        << false << QStringList{"enter", "press", "release", "leave"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{"origin"};
    QTest::newRow("click, revert on")
        << true << QStringList{"enter", "press", "release", "leave"}
        << QStringList{"over", "down", "down", "origin"} << QStringList{"down"};
    // A release away from the button reports no click, and origin is showing whether revert is on
    // or off.
    QTest::newRow("dragged off and released there, revert off")
        << false << QStringList{"enter", "press", "leave", "release"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{};
    QTest::newRow("dragged off and released there, revert on")
        << true << QStringList{"enter", "press", "leave", "release"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{};
    QTest::newRow("dragged off and back, revert off")
        << false << QStringList{"enter", "press", "leave", "enter", "release", "leave"}
        << QStringList{"over", "down", "origin", "over", "origin", "origin"}
        << QStringList{"origin"};
    QTest::newRow("dragged off and back, revert on")
        << true << QStringList{"enter", "press", "leave", "enter", "release", "leave"}
        << QStringList{"over", "down", "origin", "over", "over", "origin"} << QStringList{"over"};
    QTest::newRow("hover returns only with the next entry")
        << false << QStringList{"enter", "press", "release", "leave", "enter"}
        << QStringList{"over", "down", "origin", "origin", "over"} << QStringList{"origin"};
    // The press landed beside the button, so the release over it shows over but reports no click.
    QTest::newRow("pressed beside it, released over it")
        << false << QStringList{"leave", "press", "enter", "release"}
        << QStringList{"origin", "origin", "origin", "over"} << QStringList{};
    // The right button changes nothing: over stays and no click is reported.
    QTest::newRow("right button") << false << QStringList{"enter", "right press", "right release"}
                                  << QStringList{"over", "over", "over"} << QStringList{};
    // A double-click counts as one click in both modes; only with revert on does down stay until
    // the leave.
    QTest::newRow("double-click, revert off")
        << false << QStringList{"enter", "double-click", "release"}
        << QStringList{"over", "origin", "origin"} << QStringList{"origin"};
    QTest::newRow("double-click, revert on")
        << true << QStringList{"enter", "double-click", "release", "leave"}
        << QStringList{"over", "down", "down", "origin"} << QStringList{"down"};
}

void TestMouseEffectImage::displaySequence()
{
    QFETCH(bool, revertOnLeave);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, shownAtClick);

    FButton->setRevertOnLeave(revertOnLeave);
    QStringList actualAtClick;
    // The lambda captures actualAtClick by reference and runs inside the click handler, so it
    // records the screen as it is at that moment.
    connect(FButton, &TImage::OnClick, this, [&] { actualAtClick << Shown(); });

    // The start state is checked outside the loop, so the shown list has exactly one entry per
    // action.
    QCOMPARE(Shown(), QString("origin"));
    QStringList actualShown;
    for (const QString& action : actions) {
        Perform(action);
        actualShown << Shown();
    }
    QCOMPARE(actualShown, shown);
    QCOMPARE(actualAtClick, shownAtClick);
}

void TestMouseEffectImage::doubleClickIsOneClick_data()
{
    QTest::addColumn<bool>("revertOnLeave");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("revert off") << false << "origin";
    QTest::newRow("revert on") << true << "down";
}

void TestMouseEffectImage::doubleClickIsOneClick()
{
    QFETCH(bool, revertOnLeave);
    QFETCH(QString, shownAfter);

    FButton->setRevertOnLeave(revertOnLeave);
    int clicks = 0;
    connect(FButton, &TImage::OnClick, this, [&] { ++clicks; });
    Perform("enter");
    // The events go through the parent's native window, so the pointer's inside point, given in
    // button coordinates, is first mapped into the parent's coordinates.
    QTest::mouseDClick(FParent->windowHandle(), Qt::LeftButton, {},
                       FButton->mapTo(FParent, FPointer->Inside()));
    // The whole double-click yields one OnClick, and the screen afterwards matches a single click
    // in the same mode.
    QCOMPARE(clicks, 1);
    QCOMPARE(Shown(), shownAfter);
}

void TestMouseEffectImage::entryPostsNoticeToParent()
{
    EnterNoticeCounter counter;
    FParent->installEventFilter(&counter);

    // Posted, not sent: nothing has arrived before the event loop runs.
    FPointer->SetRunsEventLoop(false);
    Perform("enter");
    QCOMPARE(counter.Count, 0);
    // Delivers only the pending enter notices for the parent, so the count of 1 comes from this
    // entry and not from other queued events.
    QCoreApplication::sendPostedEvents(FParent, kMouseEffectEnterEvent);
    QCOMPARE(counter.Count, 1);
    QCOMPARE(Shown(), QString("over"));
}

void TestMouseEffectImage::oneNoticePerEntry()
{
    EnterNoticeCounter counter;
    FParent->installEventFilter(&counter);

    // Four entries: two plain, one while held after a drag off, one after a release outside.
    for (const QString& action : QStringList{"enter", "leave", "enter", "press", "leave", "enter",
                                             "leave", "release", "enter", "leave"}) {
        Perform(action);
    }
    // Flushes any enter notices still queued before counting. Four entries must give exactly four
    // notices, no more for the entry made while the button is held.
    QCoreApplication::sendPostedEvents(FParent, kMouseEffectEnterEvent);
    QCOMPARE(counter.Count, 4);
}

void TestMouseEffectImage::emptyOverPictureShowsNothingWhileHovered()
{
    // With a null over picture, hovering shows no picture at all. The control still keeps the
    // origin size, and the entry notice is still posted.
    FButton->setOverPicture(QPixmap());
    EnterNoticeCounter counter;
    FParent->installEventFilter(&counter);

    Perform("enter");
    QCOMPARE(Shown(), QString("nothing"));
    QCOMPARE(FButton->size(), FOrigin.size());
    QCoreApplication::sendPostedEvents(FParent, kMouseEffectEnterEvent);
    QCOMPARE(counter.Count, 1);
}

void TestMouseEffectImage::originPictureShowsAtOnceAndSizesControl()
{
    const QPixmap larger = SolidPixmap({31, 17}, Qt::red);
    FButton->setOriginPicture(larger);
    // Setting the origin picture while the pointer is not over the button shows it immediately.
    // With AutoSize on, the control takes the picture's 31 x 17.
    QVERIFY(SamePicture(FButton->Picture(), larger));
    QVERIFY(FButton->AutoSize());
    QCOMPARE(FButton->size(), QSize(31, 17));
}

void TestMouseEffectImage::nullOriginPictureEmptiesIt()
{
    // A null origin is stored as null. Entering and leaving afterwards ends on the empty display,
    // not on a stale picture.
    FButton->setOriginPicture(QPixmap());
    QVERIFY(FButton->OriginPicture().isNull());
    QCOMPARE(Shown(), QString("nothing"));
    Perform("enter");
    Perform("leave");
    QCOMPARE(Shown(), QString("nothing"));
}

void TestMouseEffectImage::overAndDownPicturesLeaveDisplayAlone()
{
    // Red and blue are absent from Shown's map, so either one appearing would read as "other"
    // rather than origin.
    FButton->setOverPicture(SolidPixmap({20, 10}, Qt::red));
    FButton->setDownPicture(SolidPixmap({20, 10}, Qt::blue));
    QCOMPARE(Shown(), QString("origin"));
}

void TestMouseEffectImage::nullOverAndDownPicturesEmptyThem()
{
    // With both pictures null, hover and press display nothing instead of keeping the previous
    // picture.
    FButton->setOverPicture(QPixmap());
    FButton->setDownPicture(QPixmap());
    QVERIFY(FButton->OverPicture().isNull());
    QVERIFY(FButton->DownPicture().isNull());
    Perform("enter");
    Perform("press");
    QCOMPARE(Shown(), QString("nothing"));
}

void TestMouseEffectImage::picturesAreCopies()
{
    QPixmap callers = SolidPixmap({20, 10}, Qt::red);
    FButton->setOriginPicture(callers);
    // QPixmap is implicitly shared. Filling the caller's pixmap must detach it and leave both the
    // displayed picture and the stored origin red.
    callers.fill(Qt::blue);
    QCOMPARE(FButton->Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(FButton->OriginPicture().toImage().pixelColor(0, 0), QColor(Qt::red));
}

QTEST_MAIN(TestMouseEffectImage)
#include "tst_MouseEffectImage.moc"
