#include "MouseEffectImage.h"

#include <QTest>

#include "PointerActions.h"

using namespace PointerActions;

namespace {

// Counts the notices a button posts to its parent on entry.
class EnterNoticeCounter : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == kMouseEffectEnterEvent)
            ++Count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestMouseEffectImage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void displaySequence_data();
    void displaySequence();
    void entryPostsNoticeToParent();
    void emptyOverPictureShowsNothingWhileHovered();
    void originPictureShowsAtOnceAndSizesControl();
    void nullOriginPictureEmptiesIt();
    void overAndDownPicturesLeaveDisplayAlone();
    void nullOverAndDownPicturesEmptyThem();
    void picturesAreCopies();

private:
    void Perform(const QString& action);
    QString Shown() const;

    QWidget* FParent = nullptr;
    TMouseEffectImage* FButton = nullptr;
    const QPixmap FOrigin = SolidPixmap({20, 10}, Qt::white);
    const QPixmap FOver = SolidPixmap({20, 10}, Qt::green);
    const QPixmap FDown = SolidPixmap({20, 10}, Qt::darkGreen);
};

void TestMouseEffectImage::init()
{
    FParent = new QWidget;
    FButton = new TMouseEffectImage(FParent);
    FButton->setOriginPicture(FOrigin);
    FButton->setOverPicture(FOver);
    FButton->setDownPicture(FDown);
}

void TestMouseEffectImage::cleanup()
{
    delete FParent;
    FParent = nullptr;
    FButton = nullptr;
}

void TestMouseEffectImage::Perform(const QString& action)
{
    PointerActions::Perform(FButton, action);
}

QString TestMouseEffectImage::Shown() const
{
    const QPixmap shown = FButton->Picture();
    if (shown.isNull())
        return "nothing";
    if (SamePicture(shown, FOrigin))
        return "origin";
    if (SamePicture(shown, FOver))
        return "over";
    if (SamePicture(shown, FDown))
        return "down";
    return "other";
}

void TestMouseEffectImage::displaySequence_data()
{
    QTest::addColumn<bool>("revertOnLeave");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("shown");
    // What the button shows while each click handler runs, one entry per click.
    QTest::addColumn<QStringList>("shownAtClick");

    QTest::newRow("hover") << false << QStringList{"enter", "leave"}
                           << QStringList{"over", "origin"} << QStringList{};
    QTest::newRow("click, revert off")
        << false << QStringList{"enter", "press", "release inside", "leave"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{"origin"};
    QTest::newRow("click, revert on")
        << true << QStringList{"enter", "press", "release inside", "leave"}
        << QStringList{"over", "down", "down", "origin"} << QStringList{"down"};
    QTest::newRow("leave then release outside, revert off")
        << false << QStringList{"enter", "press", "leave", "release outside"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{};
    QTest::newRow("leave then release outside, revert on")
        << true << QStringList{"enter", "press", "leave", "release outside"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{};
    QTest::newRow("release outside then leave, revert off")
        << false << QStringList{"enter", "press", "release outside", "leave"}
        << QStringList{"over", "down", "origin", "origin"} << QStringList{};
    QTest::newRow("release outside then leave, revert on")
        << true << QStringList{"enter", "press", "release outside", "leave"}
        << QStringList{"over", "down", "down", "origin"} << QStringList{};
    QTest::newRow("re-entry while held")
        << false << QStringList{"enter", "press", "leave", "enter"}
        << QStringList{"over", "down", "origin", "over"} << QStringList{};
    QTest::newRow("hover returns only with the next entry")
        << false << QStringList{"enter", "press", "release inside", "leave", "enter"}
        << QStringList{"over", "down", "origin", "origin", "over"} << QStringList{"origin"};
    QTest::newRow("release without press") << false << QStringList{"enter", "release inside"}
                                           << QStringList{"over", "origin"} << QStringList{};
    QTest::newRow("right button") << false << QStringList{"enter", "right press", "right release"}
                                  << QStringList{"over", "over", "over"} << QStringList{};
}

void TestMouseEffectImage::displaySequence()
{
    QFETCH(bool, revertOnLeave);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, shownAtClick);

    FButton->setRevertOnLeave(revertOnLeave);
    QStringList actualAtClick;
    connect(FButton, &TImage::OnClick, this, [&] { actualAtClick << Shown(); });

    QCOMPARE(Shown(), QString("origin"));
    QStringList actualShown;
    for (const QString& action : actions) {
        Perform(action);
        actualShown << Shown();
    }
    QCOMPARE(actualShown, shown);
    QCOMPARE(actualAtClick, shownAtClick);
}

void TestMouseEffectImage::entryPostsNoticeToParent()
{
    EnterNoticeCounter counter;
    FParent->installEventFilter(&counter);

    Perform("enter");
    // Posted, not sent: nothing has arrived before the event loop runs.
    QCOMPARE(counter.Count, 0);
    Perform("leave");
    Perform("enter");
    QCoreApplication::sendPostedEvents(FParent, kMouseEffectEnterEvent);
    QCOMPARE(counter.Count, 2);
}

void TestMouseEffectImage::emptyOverPictureShowsNothingWhileHovered()
{
    TMouseEffectImage button(FParent);
    button.setOriginPicture(FOrigin);
    EnterNoticeCounter counter;
    FParent->installEventFilter(&counter);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    QVERIFY(button.Picture().isNull());
    QCOMPARE(button.size(), FOrigin.size());
    QCoreApplication::sendPostedEvents(FParent, kMouseEffectEnterEvent);
    QCOMPARE(counter.Count, 1);
}

void TestMouseEffectImage::originPictureShowsAtOnceAndSizesControl()
{
    const QPixmap larger = SolidPixmap({31, 17}, Qt::red);
    FButton->setOriginPicture(larger);
    QVERIFY(SamePicture(FButton->Picture(), larger));
    QVERIFY(FButton->AutoSize());
    QCOMPARE(FButton->size(), QSize(31, 17));
}

void TestMouseEffectImage::nullOriginPictureEmptiesIt()
{
    FButton->setOriginPicture(QPixmap());
    QVERIFY(FButton->OriginPicture().isNull());
    QCOMPARE(Shown(), QString("nothing"));
    Perform("enter");
    Perform("leave");
    QCOMPARE(Shown(), QString("nothing"));
}

void TestMouseEffectImage::overAndDownPicturesLeaveDisplayAlone()
{
    FButton->setOverPicture(SolidPixmap({20, 10}, Qt::red));
    FButton->setDownPicture(SolidPixmap({20, 10}, Qt::blue));
    QCOMPARE(Shown(), QString("origin"));
}

void TestMouseEffectImage::nullOverAndDownPicturesEmptyThem()
{
    FButton->setOverPicture(QPixmap());
    FButton->setDownPicture(QPixmap());
    QVERIFY(FButton->OverPicture().isNull());
    QVERIFY(FButton->DownPicture().isNull());
    Perform("press");
    QCOMPARE(Shown(), QString("nothing"));
}

void TestMouseEffectImage::picturesAreCopies()
{
    QPixmap callers = SolidPixmap({20, 10}, Qt::red);
    FButton->setOriginPicture(callers);
    callers.fill(Qt::blue);
    QCOMPARE(FButton->Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(FButton->OriginPicture().toImage().pixelColor(0, 0), QColor(Qt::red));
}

QTEST_MAIN(TestMouseEffectImage)
#include "tst_MouseEffectImage.moc"
