/*
 * Tests the TImage control with Qt Test: where and at what size it draws its picture, when it
 * repaints, how AutoSize follows the picture, and which mouse press and release pairs emit
 * OnClick. Pictures come from two helpers: a solid fill, or a half red, half blue image marked as
 * 2x artwork. ImageOnScreen places the control on a green window, so any pixel the control does
 * not paint reads as green in what ScreenContents grabs. The 2x cases check that size, sizeHint
 * and drawing all use the logical size, which is the pixel size halved.
 */
#include "TImage.h"

#include <QTest>

#include <memory>

#include "PaintRecorder.h"
#include "ScreenContents.h"

namespace {

// Uses the default device pixel ratio, so the logical size equals `size`.
QPixmap SolidPixmap(const QSize& size, Qt::GlobalColor color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// Artwork made for a 2x screen: `size` device pixels, a device pixel ratio of 2, red on its left
// half and blue on its right half.
QPixmap TwoTimesPixmap(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y) {
        // Integer division leaves the extra column blue on odd widths. For example, 341 gives 170
        // red columns and 171 blue ones.
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Halves the logical size: 340x56 device pixels become 170x28.
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

// A TImage on screen in a window of a known colour.
struct ImageOnScreen
{
    // The green autofilled background shows through wherever the control paints nothing. The
    // offset of (4, 6) keeps the control away from the window's corner.
    ImageOnScreen()
    {
        window->resize(200, 100);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::green);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        image->move(4, 6);
    }

    // The window owns the control as its Qt child, so destroying the window also deletes `image`.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TImage* image = new TImage(window.get());
};

} // namespace

class TestTImage : public QObject
{
    Q_OBJECT

private slots:
    void drawsPictureAtTopLeft();
    void repaintsWhenPictureChanges();
    void twoTimesPictureTakesHalfItsPixelSize();
    void twoTimesPictureIsDrawnAtLogicalSize();
    void autoSizeTakesPictureSize();
    void autoSizeKeepsSizeForEmptyPicture();
    void autoSizeTakesLogicalSizeOfDoubleDensityPicture();
    void click_data();
    void click();
};

// Without AutoSize the control keeps its 30x30 size and draws the 10x5 picture unscaled. (9, 4) is
// the last red pixel, and the pixels just right of it and just below it read green, so the control
// paints no background of its own.
void TestTImage::drawsPictureAtTopLeft()
{
    ImageOnScreen onScreen;
    onScreen.image->resize(30, 30);
    onScreen.image->setPicture(SolidPixmap({10, 5}, Qt::red));
    QVERIFY(ScreenContents::ShowAndExpose(onScreen.window.get()));
    QCOMPARE(onScreen.image->size(), QSize(30, 30));
    const QImage shown = ScreenContents::Shown(onScreen.image);
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(9, 4), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(10, 4), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(9, 5), QColor(Qt::green));
}

void TestTImage::repaintsWhenPictureChanges()
{
    // Same size and no AutoSize, so that nothing but the new picture asks for a paint.
    ImageOnScreen onScreen;
    onScreen.image->resize(30, 30);
    onScreen.image->setPicture(SolidPixmap({10, 5}, Qt::red));
    QVERIFY(ScreenContents::ShowAndExpose(onScreen.window.get()));
    QCOMPARE(ScreenContents::Shown(onScreen.image).pixelColor(5, 2), QColor(Qt::red));

    // The recorder starts after the first paint, so only paints caused by the second setPicture
    // count. Their area must cover the whole 10x5 picture.
    PaintRecorder recorder(onScreen.image);
    onScreen.image->setPicture(SolidPixmap({10, 5}, Qt::blue));
    QCOMPARE(ScreenContents::Shown(onScreen.image).pixelColor(5, 2), QColor(Qt::blue));
    QVERIFY(recorder.PaintedArea().contains(QRect(0, 0, 10, 5)));
}

void TestTImage::twoTimesPictureTakesHalfItsPixelSize()
{
    TImage image;
    image.setAutoSize(true);
    image.setPicture(TwoTimesPixmap({340, 56}));
    QCOMPARE(image.size(), QSize(170, 28));
    QCOMPARE(image.sizeHint(), QSize(170, 28));
    // An odd pixel count is rounded up, so that no column is cut off.
    image.setPicture(TwoTimesPixmap({341, 57}));
    // 341 / 2 = 170.5 becomes 171, and 57 / 2 = 28.5 becomes 29.
    QCOMPARE(image.size(), QSize(171, 29));
}

void TestTImage::twoTimesPictureIsDrawnAtLogicalSize()
{
    // On a 1x screen the picture is scaled down to its logical size.
    ImageOnScreen onScreen;
    onScreen.image->setAutoSize(true);
    onScreen.image->setPicture(TwoTimesPixmap({340, 56}));
    QVERIFY(ScreenContents::ShowAndExpose(onScreen.window.get()));
    // The control grows beyond the picture, but the picture stays at 170x28 and does not stretch.
    // Red covers about columns 0 to 84, and the checks at 83 and 86 stay clear of that seam.
    onScreen.image->resize(180, 30);
    const QImage shown = ScreenContents::Shown(onScreen.image);
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(83, 27), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(86, 0), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(169, 27), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(170, 10), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(100, 28), QColor(Qt::green));
}

// Turning AutoSize on after the picture is set shrinks 30x30 to 10x5 at once. Each later picture
// resizes the control again.
void TestTImage::autoSizeTakesPictureSize()
{
    TImage image;
    image.resize(30, 30);
    image.setPicture(SolidPixmap({10, 5}, Qt::red));
    image.setAutoSize(true);
    QCOMPARE(image.size(), QSize(10, 5));
    image.setPicture(SolidPixmap({12, 7}, Qt::blue));
    QCOMPARE(image.size(), QSize(12, 7));
}

void TestTImage::autoSizeKeepsSizeForEmptyPicture()
{
    TImage image;
    image.setAutoSize(true);
    image.setPicture(SolidPixmap({12, 7}, Qt::blue));
    image.setPicture(QPixmap());
    // A null picture does not shrink the control to 0x0; it keeps the last picture's size.
    QCOMPARE(image.size(), QSize(12, 7));
}

void TestTImage::autoSizeTakesLogicalSizeOfDoubleDensityPicture()
{
    QPixmap sharp = SolidPixmap({24, 14}, Qt::green);
    sharp.setDevicePixelRatio(2.0);
    TImage image;
    image.setAutoSize(true);
    image.setPicture(sharp);
    // 24x14 at a ratio of 2.0 gives 12x7.
    QCOMPARE(image.size(), QSize(12, 7));
    QCOMPARE(image.sizeHint(), QSize(12, 7));
}

// The control is 20x10, so (19, 9) is its last pixel, while (20, 4) and (3, -1) lie just outside.
// The right button never clicks, even inside.
void TestTImage::click_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("pressedAt");
    QTest::addColumn<QPoint>("releasedAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(3, 3) << QPoint(8, 4) << 1;
    QTest::newRow("left, last pixel") << Qt::LeftButton << QPoint(3, 3) << QPoint(19, 9) << 1;
    QTest::newRow("left, released right of it")
        << Qt::LeftButton << QPoint(3, 3) << QPoint(20, 4) << 0;
    QTest::newRow("left, released above it")
        << Qt::LeftButton << QPoint(3, 3) << QPoint(3, -1) << 0;
    QTest::newRow("right inside") << Qt::RightButton << QPoint(3, 3) << QPoint(3, 3) << 0;
}

void TestTImage::click()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, pressedAt);
    QFETCH(QPoint, releasedAt);
    QFETCH(int, clicks);

    TImage image;
    image.resize(20, 10);
    int clicked = 0;
    // The lambda captures `clicked` by reference and counts each OnClick emission during this row.
    connect(&image, &TImage::OnClick, this, [&] { ++clicked; });
    QTest::mousePress(&image, button, {}, pressedAt);
    QTest::mouseRelease(&image, button, {}, releasedAt);
    QCOMPARE(clicked, clicks);

    // A release that follows no press on the control is no click.
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(clicked, clicks);
}

QTEST_MAIN(TestTImage)
#include "tst_TImage.moc"
