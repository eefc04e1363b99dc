/*
 * Drives TFlatProgressBar through its setters and checks, pixel by pixel, what it paints and which
 * regions it repaints. init gives each test a fresh 400 x 400 parent whose window colour is
 * kBackground, plus a bar with purple elements and a maroon border. cleanup deletes the parent,
 * which deletes the bar too, and restores the palette saved by initTestCase. Render shows the
 * parent and grabs the bar; PixelsOf turns the grab into a region of one exact colour, which
 * AreaDifference compares as a pixel set. Orientation is set between setLoading(true) and
 * setLoading(false) wherever a test must keep the size it gives.
 */
#include "TFlatProgressBarUnit.h"

#include <QApplication>
#include <QDebug>
#include <QPaintEvent>
#include <QTest>

#include "PaintRecorder.h"
#include "ScreenContents.h"

// Lets QTest::addColumn and QFETCH carry the orientation enum in the data tables.
Q_DECLARE_METATYPE(TProgressBarOrientation)

namespace {

constexpr TColor kPurple = RgbColor(128, 0, 128);
constexpr TColor kMaroon = RgbColor(128, 0, 0);
// init gives this colour to the parent's window, so a bar that follows its parent paints it inside
// its frame.
constexpr TColor kBackground = RgbColor(235, 234, 225);

constexpr auto kHorizontal = TProgressBarOrientation::pbHorizontal;
constexpr auto kVertical = TProgressBarOrientation::pbVertical;

// The pixels of `image` that have exactly `color`.
QRegion PixelsOf(const QImage& image, TColor color)
{
    const QRgb wanted = ToQColor(color).rgb();
    QRegion pixels;
    for (int y = 0; y < image.height(); ++y) {
        int runStart = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool matches = x < image.width() && image.pixel(x, y) == wanted;
            if (matches && runStart < 0)
                runStart = x;
            if (!matches && runStart >= 0) {
                pixels += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return pixels;
}

// Empty when both regions cover the same pixels, whatever rectangles they
// are made of; otherwise the pixels covered by only one of them.
QString AreaDifference(const QRegion& actual, const QRegion& expected)
{
    // xored keeps exactly the pixels that lie in one region but not the other, so regions split
    // into different rectangles still compare equal. The text then shows up in QCOMPARE's failure
    // message.
    const QRegion difference = actual.xored(expected);
    if (difference.isEmpty())
        return {};
    QString text;
    QDebug(&text) << "only in one:" << difference;
    return text;
}

// Where `count` blocks of the given bar size lie, counted from the start.
QRegion ExpectedBlocks(const QSize& size, TProgressBarOrientation orientation, int count)
{
    QRegion blocks;
    for (int index = 0; index < count; ++index) {
        const int offset = index * 9;
        if (orientation == kHorizontal)
            blocks += QRect(2 + offset, 2, 8, size.height() - 4);
        else
            blocks += QRect(2, size.height() - 10 - offset, size.width() - 4, 8);
    }
    return blocks;
}

} // namespace

class TestFlatProgressBar : public QObject
{
    Q_OBJECT

private slots:
    // Saved once so that cleanup can undo any test's QApplication::setPalette.
    void initTestCase() { FOriginalPalette = QApplication::palette(); }
    void init();
    void cleanup();

    void initialState();
    void blocks_data();
    void blocks();
    void blocksLeaveBackgroundAndFrame();
    void snapLength_data();
    void snapLength();
    void smoothModeDoesNotSnap();
    void positionClamping_data();
    void positionClamping();
    void loweringMaxLowersPosition();
    void raisingMinAbovePositionShowsNoFill();
    void smoothFill_data();
    void smoothFill();
    void transparentBarLeavesBackground();
    void thinBarDrawsNothingInsideItsFrame_data();
    void thinBarDrawsNothingInsideItsFrame();
    void orientationSwapsSizeAtRunTime();
    void orientationWhileLoadingKeepsStoredSize();
    void derivedBorderFollowsParentColor();
    void derivedBorderWithAmountZeroKeepsBorder();
    void derivedBorderFollowsApplicationPalette();
    void settingColorStopsFollowingParent();
    void turningAdvColorsOffStopsFollowingParent();
    void forwardMoveRepaintsOnlyNewFill_data();
    void forwardMoveRepaintsOnlyNewFill();
    void backwardMoveRepaintsWholeBar();
    void unchangedFillRepaintsNothing();

private:
    QImage Render();

    // Both widgets belong to the parent-child tree rooted at FParent. FBar is never deleted on its
    // own; cleanup only sets it to null after deleting the parent.
    QWidget* FParent = nullptr;
    TFlatProgressBar* FBar = nullptr;
    QPalette FOriginalPalette;
};

void TestFlatProgressBar::init()
{
    FParent = new QWidget;
    FParent->resize(400, 400);
    QPalette palette = FParent->palette();
    palette.setColor(QPalette::Window, ToQColor(kBackground));
    FParent->setPalette(palette);
    FBar = new TFlatProgressBar(FParent);
    FBar->setColorElement(kPurple);
    FBar->setColorBorder(kMaroon);
}

void TestFlatProgressBar::cleanup()
{
    delete FParent;
    FParent = nullptr;
    FBar = nullptr;
    QApplication::setPalette(FOriginalPalette);
}

QImage TestFlatProgressBar::Render()
{
    // ShowAndExpose runs only the first time; the parent then stays shown for later Render calls
    // within the same test.
    if (!FParent->isVisible())
        ScreenContents::ShowAndExpose(FParent);
    return ScreenContents::Shown(FBar);
}

void TestFlatProgressBar::initialState()
{
    // A second bar with the same parent, so its defaults appear without init's colour setters.
    // Because it follows the parent, Color equals kBackground.
    TFlatProgressBar bar(FParent);
    QCOMPARE(bar.size(), QSize(147, 16));
    QVERIFY(bar.ParentColor());
    QCOMPARE(bar.Color(), kBackground);
    QCOMPARE(bar.ColorElement(), RgbColor(51, 102, 153));
    QCOMPARE(bar.ColorBorder(), RgbColor(160, 150, 131));
    QCOMPARE(int(bar.AdvColorBorder()), 50);
    QVERIFY(!bar.UseAdvColors());
    QVERIFY(!bar.Transparent());
    QVERIFY(!bar.Smooth());
    QCOMPARE(bar.Orientation(), kHorizontal);
    QCOMPARE(bar.Min(), 0);
    QCOMPARE(bar.Max(), 100);
    QCOMPARE(bar.Position(), 0);
    QCOMPARE(bar.Step(), 10);
}

void TestFlatProgressBar::blocks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TProgressBarOrientation>("orientation");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("blocks");
    // In these rows the count is the number of whole blocks the length holds, scaled by position
    // and rounded down. A length of 129 holds 14 (block 13 ends at 2 + 13 × 9 + 8 = 127), so 20
    // shows 2.8 → 2 and 50 shows exactly 7. A length of 147 holds 16, and 192 holds 21.
    QTest::newRow("129 at 0") << QSize(129, 16) << kHorizontal << 0 << 0;
    QTest::newRow("129 at 20") << QSize(129, 16) << kHorizontal << 20 << 2;
    QTest::newRow("129 at 50, a whole quotient") << QSize(129, 16) << kHorizontal << 50 << 7;
    QTest::newRow("129 at 95") << QSize(129, 16) << kHorizontal << 95 << 13;
    QTest::newRow("129 at 100") << QSize(129, 16) << kHorizontal << 100 << 14;
    QTest::newRow("147 at 50") << QSize(147, 16) << kHorizontal << 50 << 8;
    QTest::newRow("192 at 100") << QSize(192, 16) << kHorizontal << 100 << 21;
    QTest::newRow("vertical 129 at 20") << QSize(16, 129) << kVertical << 20 << 2;
    QTest::newRow("vertical 129 at 100") << QSize(20, 129) << kVertical << 100 << 14;
}

void TestFlatProgressBar::blocks()
{
    QFETCH(QSize, size);
    QFETCH(TProgressBarOrientation, orientation);
    QFETCH(int, position);
    QFETCH(int, blocks);

    // The orientation changes while loading, so the bar keeps the size set next instead of
    // swapping it.
    FBar->setLoading(true);
    FBar->setOrientation(orientation);
    FBar->setLoading(false);
    FBar->resize(size);
    FBar->setPosition(position);
    QCOMPARE(AreaDifference(PixelsOf(Render(), kPurple), ExpectedBlocks(size, orientation, blocks)),
             QString());
}

void TestFlatProgressBar::blocksLeaveBackgroundAndFrame()
{
    FBar->resize(129, 16);
    FBar->setPosition(100);
    const QImage image = Render();
    // The 1-pixel outer ring must be maroon. Everything inside it that no block covers must stay
    // background, including the gaps and the 1-pixel margin.
    const QRegion frame = QRegion(0, 0, 129, 16) - QRegion(1, 1, 127, 14);
    QCOMPARE(AreaDifference(PixelsOf(image, kMaroon), frame), QString());
    const QRegion full = ExpectedBlocks({129, 16}, kHorizontal, 14);
    QCOMPARE(AreaDifference(PixelsOf(image, kBackground), QRegion(1, 1, 127, 14) - full),
             QString());
}

void TestFlatProgressBar::snapLength_data()
{
    QTest::addColumn<TProgressBarOrientation>("orientation");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("snapped");
    // Without smooth mode the length snaps to 3 + 9 × n, with n at least 1. So 12, 21, 129 and 147
    // fit, 20 drops to 12, 130 drops to 129, and 11 grows to the one-block 12.
    QTest::newRow("11 grows to one block") << kHorizontal << 11 << 12;
    QTest::newRow("12 is one block") << kHorizontal << 12 << 12;
    QTest::newRow("20 drops to one block") << kHorizontal << 20 << 12;
    QTest::newRow("21 is two blocks") << kHorizontal << 21 << 21;
    QTest::newRow("129 stays") << kHorizontal << 129 << 129;
    QTest::newRow("130 drops to 129") << kHorizontal << 130 << 129;
    QTest::newRow("147 stays") << kHorizontal << 147 << 147;
    QTest::newRow("vertical 130 drops to 129") << kVertical << 130 << 129;
    QTest::newRow("vertical 11 grows to one block") << kVertical << 11 << 12;
}

void TestFlatProgressBar::snapLength()
{
    QFETCH(TProgressBarOrientation, orientation);
    QFETCH(int, length);
    QFETCH(int, snapped);

    const bool horizontal = orientation == kHorizontal;
    FBar->setLoading(true);
    FBar->setOrientation(orientation);
    FBar->setLoading(false);
    FBar->resize(horizontal ? QSize(length, 16) : QSize(16, length));
    // resize alone does not snap; the size changes only once the bar has been shown and painted.
    QCOMPARE(FBar->size(), horizontal ? QSize(length, 16) : QSize(16, length));
    Render();
    QCOMPARE(FBar->size(), horizontal ? QSize(snapped, 16) : QSize(16, snapped));
}

void TestFlatProgressBar::smoothModeDoesNotSnap()
{
    FBar->setSmooth(true);
    FBar->resize(130, 16);
    Render();
    QCOMPARE(FBar->size(), QSize(130, 16));
}

void TestFlatProgressBar::positionClamping_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("stored");
    QTest::newRow("inside") << 0 << 100 << 50 << 50;
    QTest::newRow("above max") << 0 << 100 << 150 << 100;
    QTest::newRow("below min") << 0 << 100 << -5 << 0;
    // When min is above max, every position stores min, whichever side of the range it lies on.
    QTest::newRow("min above max, between") << 10 << 5 << 7 << 10;
    QTest::newRow("min above max, below both") << 10 << 5 << 3 << 10;
    QTest::newRow("min above max, above both") << 10 << 5 << 100 << 10;
}

void TestFlatProgressBar::positionClamping()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, position);
    QFETCH(int, stored);
    FBar->setMin(min);
    FBar->setMax(max);
    FBar->setPosition(position);
    QCOMPARE(FBar->Position(), stored);
}

void TestFlatProgressBar::loweringMaxLowersPosition()
{
    FBar->setPosition(80);
    FBar->setMax(50);
    // Lowering max pulls the position down, and raising max again does not bring back 80.
    QCOMPARE(FBar->Position(), 50);
    FBar->setMax(90);
    QCOMPARE(FBar->Position(), 50);
}

void TestFlatProgressBar::raisingMinAbovePositionShowsNoFill()
{
    FBar->resize(129, 16);
    FBar->setPosition(20);
    FBar->setMin(30);
    // setMin does not clamp the stored position, yet a position below min draws no blocks.
    QCOMPARE(FBar->Position(), 20);
    QVERIFY(PixelsOf(Render(), kPurple).isEmpty());
}

void TestFlatProgressBar::smoothFill_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TProgressBarOrientation>("orientation");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("fill");
    // Smooth fill covers the 125-pixel interior of a 129 bar in proportion, so 125 × 50 / 100 =
    // 62.5 gives 62. Vertical fill grows from the bottom, so its 62 pixels end at y 127 and start
    // at y 65.
    QTest::newRow("129 at 50") << QSize(129, 16) << kHorizontal << 50 << QRect(2, 2, 62, 12);
    QTest::newRow("129 at 100") << QSize(129, 16) << kHorizontal << 100 << QRect(2, 2, 125, 12);
    QTest::newRow("129 at 0") << QSize(129, 16) << kHorizontal << 0 << QRect();
    QTest::newRow("vertical 129 at 50")
        << QSize(16, 129) << kVertical << 50 << QRect(2, 65, 12, 62);
}

void TestFlatProgressBar::smoothFill()
{
    QFETCH(QSize, size);
    QFETCH(TProgressBarOrientation, orientation);
    QFETCH(int, position);
    QFETCH(QRect, fill);

    FBar->setSmooth(true);
    FBar->setLoading(true);
    FBar->setOrientation(orientation);
    FBar->setLoading(false);
    FBar->resize(size);
    FBar->setPosition(position);
    const QImage image = Render();
    QCOMPARE(AreaDifference(PixelsOf(image, kPurple), QRegion(fill)), QString());
    const QRect inside = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
    // The frame is the outer 1-pixel ring; the background is the rest of the interior, margin
    // included, minus the fill.
    QCOMPARE(AreaDifference(PixelsOf(image, kMaroon), QRegion(QRect(QPoint(0, 0), size)) - inside),
             QString());
    QCOMPARE(AreaDifference(PixelsOf(image, kBackground), QRegion(inside) - fill), QString());
}

void TestFlatProgressBar::transparentBarLeavesBackground()
{
    const TColor red = RgbColor(255, 0, 0);
    FBar->setColor(red);
    // The default 147 x 16 bar fills its 145 x 14 interior with its own colour. Once transparent,
    // it leaves no red pixel at all.
    QCOMPARE(AreaDifference(PixelsOf(Render(), red), QRegion(1, 1, 145, 14)), QString());
    FBar->setTransparent(true);
    QVERIFY(PixelsOf(Render(), red).isEmpty());
}

void TestFlatProgressBar::thinBarDrawsNothingInsideItsFrame_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TProgressBarOrientation>("orientation");
    QTest::addColumn<bool>("smooth");
    // Heights of 4 and under leave no room for the 2-pixel inset on both sides, so no fill is
    // drawn. At 1 and 2 high the adjusted interior is empty, so the whole bar counts as frame.
    QTest::newRow("3 high") << QSize(147, 3) << kHorizontal << false;
    QTest::newRow("2 high") << QSize(147, 2) << kHorizontal << false;
    QTest::newRow("1 high") << QSize(147, 1) << kHorizontal << false;
    QTest::newRow("4 high") << QSize(147, 4) << kHorizontal << false;
    QTest::newRow("3 high, smooth") << QSize(147, 3) << kHorizontal << true;
    QTest::newRow("3 wide, vertical") << QSize(3, 147) << kVertical << false;
    QTest::newRow("3 wide, vertical, smooth") << QSize(3, 147) << kVertical << true;
}

void TestFlatProgressBar::thinBarDrawsNothingInsideItsFrame()
{
    QFETCH(QSize, size);
    QFETCH(TProgressBarOrientation, orientation);
    QFETCH(bool, smooth);

    FBar->setSmooth(smooth);
    FBar->setLoading(true);
    FBar->setOrientation(orientation);
    FBar->setLoading(false);
    FBar->resize(size);
    FBar->setPosition(50);
    Render();
    // The forward move draws at once, on a bar that is already on screen.
    FBar->setPosition(100);
    const QImage image = Render();

    QVERIFY(PixelsOf(image, kPurple).isEmpty());
    const QRegion whole(QRect(QPoint(0, 0), size));
    const QRegion frame = whole - QRegion(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1));
    QCOMPARE(AreaDifference(PixelsOf(image, kMaroon), frame), QString());
}

void TestFlatProgressBar::orientationSwapsSizeAtRunTime()
{
    // A run-time orientation change swaps width and height around the same top-left corner, and
    // setting the current orientation again changes nothing.
    FBar->move(294, 427);
    FBar->setOrientation(kVertical);
    QCOMPARE(FBar->geometry(), QRect(294, 427, 16, 147));
    FBar->setOrientation(kVertical);
    QCOMPARE(FBar->geometry(), QRect(294, 427, 16, 147));
    FBar->setOrientation(kHorizontal);
    QCOMPARE(FBar->geometry(), QRect(294, 427, 147, 16));
}

void TestFlatProgressBar::orientationWhileLoadingKeepsStoredSize()
{
    FBar->setLoading(true);
    FBar->resize(16, 129);
    FBar->setOrientation(kVertical);
    FBar->setLoading(false);
    // Set while loading, the orientation is stored without swapping the 16 x 129 size.
    QCOMPARE(FBar->size(), QSize(16, 129));
    QCOMPARE(FBar->Orientation(), kVertical);
}

void TestFlatProgressBar::derivedBorderFollowsParentColor()
{
    QPalette palette = FParent->palette();
    palette.setColor(QPalette::Window, QColor(51, 102, 153));
    FParent->setPalette(palette);
    QCOMPARE(FBar->Color(), RgbColor(51, 102, 153));
    // Without UseAdvColors the border stays as set, even though Color follows the parent.
    QCOMPARE(FBar->ColorBorder(), kMaroon);

    FBar->setUseAdvColors(true);
    // With UseAdvColors the border is derived from Color by AdvColorBorder, which defaults to 50,
    // and it is recomputed when the parent's palette changes. An amount of 10 leaves grey 128
    // unchanged.
    QCOMPARE(FBar->ColorBorder(), RgbColor(30, 60, 89));

    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    FParent->setPalette(palette);
    QCOMPARE(FBar->Color(), RgbColor(128, 128, 128));
    QCOMPARE(FBar->ColorBorder(), RgbColor(85, 85, 85));

    FBar->setAdvColorBorder(10);
    QCOMPARE(FBar->ColorBorder(), RgbColor(128, 128, 128));
}

void TestFlatProgressBar::derivedBorderWithAmountZeroKeepsBorder()
{
    FBar->setAdvColorBorder(0);
    FBar->setUseAdvColors(true);
    QCOMPARE(FBar->ColorBorder(), kMaroon);
}

void TestFlatProgressBar::derivedBorderFollowsApplicationPalette()
{
    TFlatProgressBar bar;
    bar.setUseAdvColors(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(51, 102, 153));
    QApplication::setPalette(palette);
    // The palette change reaches the parentless bar through the event loop, so events are
    // processed before checking.
    QCoreApplication::processEvents();
    QCOMPARE(bar.Color(), RgbColor(51, 102, 153));
    QCOMPARE(bar.ColorBorder(), RgbColor(30, 60, 89));
}

void TestFlatProgressBar::settingColorStopsFollowingParent()
{
    FBar->setColor(RgbColor(1, 2, 3));
    // setColor turns off following the parent, and setParentColor(true) picks up the parent's
    // colour again straight away.
    QVERIFY(!FBar->ParentColor());
    QPalette palette = FParent->palette();
    palette.setColor(QPalette::Window, QColor(51, 102, 153));
    FParent->setPalette(palette);
    QCOMPARE(FBar->Color(), RgbColor(1, 2, 3));

    FBar->setParentColor(true);
    QCOMPARE(FBar->Color(), RgbColor(51, 102, 153));
}

void TestFlatProgressBar::turningAdvColorsOffStopsFollowingParent()
{
    FBar->setUseAdvColors(true);
    FBar->setUseAdvColors(false);
    // Turning UseAdvColors off also stops following the parent. The border keeps its derived
    // value, and later palette changes leave it alone.
    QVERIFY(!FBar->ParentColor());
    const TColor border = FBar->ColorBorder();
    QPalette palette = FParent->palette();
    palette.setColor(QPalette::Window, QColor(51, 102, 153));
    FParent->setPalette(palette);
    QCOMPARE(FBar->Color(), kBackground);
    QCOMPARE(FBar->ColorBorder(), border);
}

void TestFlatProgressBar::forwardMoveRepaintsOnlyNewFill_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<TProgressBarOrientation>("orientation");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QRect>("newlyFilled");
    // Each rectangle runs from the pixel after the old fill to the end of the new one. For 20 to
    // 50 that is x 19 to 63: block 1 ends at 18, and block 6 ends at 2 + 6 × 9 + 8 = 64,
    // exclusive. In smooth mode, 20 to 50 grows the fill from 25 to 62 pixels, which is x 27 to
    // 63.
    QTest::newRow("first blocks") << false << kHorizontal << 0 << 20 << QRect(2, 2, 17, 12);
    QTest::newRow("further blocks") << false << kHorizontal << 20 << 50 << QRect(19, 2, 45, 12);
    QTest::newRow("vertical blocks") << false << kVertical << 20 << 50 << QRect(2, 65, 12, 45);
    QTest::newRow("smooth") << true << kHorizontal << 20 << 50 << QRect(27, 2, 37, 12);
}

void TestFlatProgressBar::forwardMoveRepaintsOnlyNewFill()
{
    QFETCH(bool, smooth);
    QFETCH(TProgressBarOrientation, orientation);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QRect, newlyFilled);

    FBar->setSmooth(smooth);
    FBar->setLoading(true);
    FBar->setOrientation(orientation);
    FBar->setLoading(false);
    FBar->resize(orientation == kHorizontal ? QSize(129, 16) : QSize(16, 129));
    FBar->setPosition(from);
    // Shows the bar and lets pending paint events run before recording starts, so only the paints
    // caused by the move are recorded.
    FParent->show();
    QVERIFY(QTest::qWaitForWindowExposed(FParent));
    QCoreApplication::processEvents();

    PaintRecorder recorder(FBar);
    FBar->setPosition(to);
    // Drawn before the setter returns, without waiting for the event loop.
    QCOMPARE(recorder.Painted, QList<QRegion>{QRegion(newlyFilled)});
    QCoreApplication::processEvents();
    // No further paint follows from the event loop.
    QCOMPARE(recorder.Painted.size(), 1);
}

void TestFlatProgressBar::backwardMoveRepaintsWholeBar()
{
    FBar->resize(129, 16);
    FBar->setPosition(95);
    FParent->show();
    QVERIFY(QTest::qWaitForWindowExposed(FParent));
    QCoreApplication::processEvents();

    PaintRecorder recorder(FBar);
    FBar->setPosition(20);
    // A backward move paints nothing at once; the whole bar is repainted later from the event
    // loop.
    QVERIFY(recorder.Painted.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(recorder.Painted, QList<QRegion>{QRegion(0, 0, 129, 16)});
    // Position 20 on a 129 bar leaves 2 blocks.
    QCOMPARE(AreaDifference(PixelsOf(Render(), kPurple), ExpectedBlocks({129, 16}, kHorizontal, 2)),
             QString());
}

void TestFlatProgressBar::unchangedFillRepaintsNothing()
{
    FBar->resize(129, 16);
    FBar->setPosition(50);
    FParent->show();
    QVERIFY(QTest::qWaitForWindowExposed(FParent));
    QCoreApplication::processEvents();

    PaintRecorder recorder(FBar);
    FBar->setPosition(50);
    // On a 129 bar both 50 and 51 show 7 blocks (14 × 51 / 100 = 7.14). Neither call repaints, yet
    // 51 is stored.
    FBar->setPosition(51);
    QCoreApplication::processEvents();
    QVERIFY(recorder.Painted.isEmpty());
    QCOMPARE(FBar->Position(), 51);
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestFlatProgressBar)
#include "tst_TFlatProgressBar.moc"
