#include "TImage.h"

#include <QTest>

namespace {

QPixmap SolidPixmap(const QSize& size, Qt::GlobalColor color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

class TestTImage : public QObject
{
    Q_OBJECT

private slots:
    void drawsPictureAtTopLeft();
    void autoSizeTakesPictureSize();
    void autoSizeKeepsSizeForEmptyPicture();
    void autoSizeTakesLogicalSizeOfDoubleDensityPicture();
    void click_data();
    void click();
};

void TestTImage::drawsPictureAtTopLeft()
{
    TImage image;
    image.resize(30, 30);
    image.setPicture(SolidPixmap({10, 5}, Qt::red));
    QCOMPARE(image.size(), QSize(30, 30));
    const QImage shown = image.grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(9, 4), QColor(Qt::red));
    QVERIFY(shown.pixelColor(10, 4) != QColor(Qt::red));
    QVERIFY(shown.pixelColor(9, 5) != QColor(Qt::red));
}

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
    QCOMPARE(image.size(), QSize(12, 7));
}

void TestTImage::autoSizeTakesLogicalSizeOfDoubleDensityPicture()
{
    QPixmap sharp = SolidPixmap({24, 14}, Qt::green);
    sharp.setDevicePixelRatio(2.0);
    TImage image;
    image.setAutoSize(true);
    image.setPicture(sharp);
    QCOMPARE(image.size(), QSize(12, 7));
    QCOMPARE(image.sizeHint(), QSize(12, 7));
}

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
