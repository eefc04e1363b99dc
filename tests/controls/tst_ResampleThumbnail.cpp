/*
 * Checks ThumbnailBoxEdges and ResampleThumbnail against pixel-exact expectations. Sources are
 * Format_BGR888 pictures, either uniform or made of 2 x 2 boxes that each hold one grey, and
 * results are read back as raw bytes from the thumbnail's scan lines. The cases pin down several
 * behaviours: where box edges fall along a source extent, which source columns feed which boxes,
 * and how box means lose one or more levels to rounding. They also cover when a picture is copied
 * unchanged, and how interior pixels are sharpened from rows above that are already sharpened.
 */
#include "ThumbnailResampler.h"

#include <QTest>

namespace {

// Every channel of every pixel holds `value`, so each box mean and each sharpening result can be
// checked against a single number.
QImage uniformPicture(int width, int height, int value)
{
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(QColor(value, value, value));
    return picture;
}

// A source of 2 x 2 boxes for a 3 x 3 or larger thumbnail: box (i, j) holds `values[j][i]` in
// every channel.
QImage boxPicture(const QList<QList<int>>& values)
{
    // Each box is two source pixels in each direction, with `values.size()` rows of boxes and
    // `values.first().size()` columns, so a 3 x 3 list gives a 6 x 6 source.
    QImage picture(2 * int(values.first().size()), 2 * int(values.size()), QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int value = values[y / 2][x / 2];
            picture.setPixelColor(x, y, QColor(value, value, value));
        }
    }
    return picture;
}

// The value a uniform 2 x 2 box must hold to come out of the averaging as `averaged`.
int boxValueAveragingTo(int averaged)
{
    // The uniform cases show that averaging takes one level off any nonzero 2 x 2 box. With the
    // mean as sum × (65535 / 4) >> 16, a box of 51 gives 204 × 16383 >> 16 = 50. Zero stays zero,
    // so it needs no offset.
    return averaged == 0 ? 0 : averaged + 1;
}

// The offsets 3 × x assume three bytes per pixel, as in Format_BGR888, and only the first byte of
// each pixel is tested. The sources are grey, so one channel stands for all three.
QList<int> litColumnsOfTopRow(const QImage& picture)
{
    QList<int> lit;
    const uchar* row = picture.constScanLine(0);
    for (int x = 0; x < picture.width(); ++x) {
        if (row[3 * x] != 0)
            lit << x;
    }
    return lit;
}

// Reads byte `channel` (0 to 2) of pixel (x, y) straight from the scan line, without QImage's
// colour conversion.
int channel(const QImage& picture, int x, int y, int channel)
{
    return picture.constScanLine(y)[3 * x + channel];
}

} // namespace

// Each _data slot fills the table for the slot of the same name, which then runs once per row and
// reads that row through QFETCH.
class TestResampleThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void boxEdges_data();
    void boxEdges();
    void boxesDecideWhichSourceColumnsAreRead_data();
    void boxesDecideWhichSourceColumnsAreRead();
    void uniformPictureComesOutSlightlyDarker_data();
    void uniformPictureComesOutSlightlyDarker();
    void boxMeanRoundsDown();
    void pictureThatFitsIsCopied_data();
    void pictureThatFitsIsCopied();
    void sharpening_data();
    void sharpening();
    void sharpeningSeesTheRowAboveAlreadySharpened();
    void sourceSmallerThanSizeInOneDimension_data();
    void sourceSmallerThanSizeInOneDimension();
};

void TestResampleThumbnail::boxEdges_data()
{
    // Each row checks one slice of the 101 edges of a 100-box thumbnail, and `expected` starts at
    // index `firstEdge`.
    QTest::addColumn<int>("sourceExtent");
    QTest::addColumn<int>("firstEdge");
    QTest::addColumn<QList<int>>("expected");

    // Box k covers source positions from edges[k] up to edges[k + 1], exclusive. For 320 the edges
    // follow k × 3.2 rounded down, so 4 × 3.2 = 12.8 gives 12.
    QTest::newRow("320 wide, first edges") << 320 << 0 << QList<int>{0, 3, 6, 9, 12, 16, 19, 22};
    QTest::newRow("320 wide, last edges") << 320 << 98 << QList<int>{313, 316, 320};
    QTest::newRow("240 high, first edges") << 240 << 0 << QList<int>{0, 2, 4, 7, 9, 12, 14, 16};
    QTest::newRow("240 high, last edges") << 240 << 98 << QList<int>{235, 237, 240};
    // With a step of 1.3 an edge can land below k × 1.3 rounded down: index 10 gives 12, not 13.
    // The last edge stops at 129 instead of 130, so the final source column belongs to no box, and
    // 101 and 176 behave the same way.
    QTest::newRow("130 wide: 1.3 rounds down") << 130 << 9 << QList<int>{11, 12, 14};
    QTest::newRow("130 wide: last column unused") << 130 << 100 << QList<int>{129};
    QTest::newRow("101 wide: last column unused") << 101 << 100 << QList<int>{100};
    QTest::newRow("176 wide: last column unused") << 176 << 100 << QList<int>{175};

    // Extents that are whole multiples of 100 keep every edge exact, up to and including the
    // extent itself.
    QList<int> twoWide, oneWide, threeWide;
    for (int k = 0; k <= 100; ++k) {
        twoWide << 2 * k;
        oneWide << k;
        threeWide << 3 * k;
    }
    QTest::newRow("200 wide: all boxes 2 wide") << 200 << 0 << twoWide;
    QTest::newRow("100 wide: all boxes 1 wide") << 100 << 0 << oneWide;
    QTest::newRow("300 high: all boxes 3 high") << 300 << 0 << threeWide;
}

void TestResampleThumbnail::boxEdges()
{
    QFETCH(int, sourceExtent);
    QFETCH(int, firstEdge);
    QFETCH(QList<int>, expected);

    const std::vector<int> edges = ThumbnailBoxEdges(100, sourceExtent);
    // size_t matches the type of std::vector::size, so QCOMPARE sees one type on both sides.
    QCOMPARE(edges.size(), size_t(101));
    // Copies only the slice under test; the length of the row's `expected` decides how far it
    // reaches.
    const QList<int> actual(edges.begin() + firstEdge, edges.begin() + firstEdge + expected.size());
    QCOMPARE(actual, expected);
}

void TestResampleThumbnail::boxesDecideWhichSourceColumnsAreRead_data()
{
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("whiteColumn");
    QTest::addColumn<QList<int>>("litColumns");

    // With edges 11, 12 and 14 at indices 9 to 11, column 11 is the only column of box 9 and
    // column 12 is the first column of box 10.
    QTest::newRow("130: column 11 ends box 9") << 130 << 11 << QList<int>{9};
    QTest::newRow("130: column 12 starts box 10") << 130 << 12 << QList<int>{10};
    QTest::newRow("130: column 128 is in the last box") << 130 << 128 << QList<int>{99};
    // For 130 the last edge is 129, so column 129 lies past every box and the thumbnail stays
    // black.
    QTest::newRow("130: column 129 is never read") << 130 << 129 << QList<int>{};
    QTest::newRow("101: column 100 is never read") << 101 << 100 << QList<int>{};
    QTest::newRow("176: column 175 is never read") << 176 << 175 << QList<int>{};
    QTest::newRow("320: column 319 is in the last box") << 320 << 319 << QList<int>{99};
}

void TestResampleThumbnail::boxesDecideWhichSourceColumnsAreRead()
{
    QFETCH(int, sourceWidth);
    QFETCH(int, whiteColumn);
    QFETCH(QList<int>, litColumns);

    // The source is 100 high, so each thumbnail row reads exactly one source row and the white
    // column reaches all of them.
    QImage source = uniformPicture(sourceWidth, 100, 0);
    for (int y = 0; y < source.height(); ++y)
        source.setPixelColor(whiteColumn, y, Qt::white);
    QImage thumbnail;
    ResampleThumbnail(source, thumbnail, 100);

    // The top row is never sharpened, so it shows the box means alone.
    QCOMPARE(litColumnsOfTopRow(thumbnail), litColumns);
}

void TestResampleThumbnail::uniformPictureComesOutSlightlyDarker_data()
{
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    // A 320 x 240 source gives boxes of 3 or 4 by 2 or 3 pixels. Each box loses one level, so 1
    // drops to 0.
    QTest::newRow("255") << QSize(320, 240) << 100 << 255 << 254;
    QTest::newRow("128") << QSize(320, 240) << 100 << 128 << 127;
    QTest::newRow("1") << QSize(320, 240) << 100 << 1 << 0;
    QTest::newRow("0") << QSize(320, 240) << 100 << 0 << 0;
    // Scaling 400 x 250 down to 10 gives 40 x 25 boxes: 65535 / 1000 = 65, and 255000 × 65 >> 16 =
    // 252. For 90000 pixels the quotient 65535 / 90000 is 0, so any value averages to 0.
    QTest::newRow("boxes of 1000 pixels") << QSize(400, 250) << 10 << 255 << 252;
    QTest::newRow("boxes of 90000 pixels are black") << QSize(300, 300) << 1 << 255 << 0;
}

void TestResampleThumbnail::uniformPictureComesOutSlightlyDarker()
{
    QFETCH(QSize, sourceSize);
    QFETCH(int, size);
    QFETCH(int, value);
    QFETCH(int, expected);

    QImage source = uniformPicture(sourceSize.width(), sourceSize.height(), value);
    QImage thumbnail;
    ResampleThumbnail(source, thumbnail, quint16(size));

    // Size and format are checked on their own first, so a failure shows which of them differs
    // before the whole images are compared.
    QCOMPARE(thumbnail.size(), QSize(size, size));
    QCOMPARE(thumbnail.format(), QImage::Format_BGR888);
    QCOMPARE(thumbnail, uniformPicture(size, size, expected));
}

void TestResampleThumbnail::boxMeanRoundsDown()
{
    // Box (0, 0) of a 2 x 2 thumbnail of a 4 x 4 source holds 10, 20, 30 and 40: the true mean is
    // 25, but 100 * (65535 / 4) >> 16 is 24.
    QImage source = uniformPicture(4, 4, 200);
    source.setPixelColor(0, 0, QColor(10, 10, 10));
    source.setPixelColor(1, 0, QColor(20, 20, 20));
    source.setPixelColor(0, 1, QColor(30, 30, 30));
    source.setPixelColor(1, 1, QColor(40, 40, 40));
    QImage thumbnail;
    ResampleThumbnail(source, thumbnail, 2);

    QCOMPARE(thumbnail.pixelColor(0, 0), QColor(24, 24, 24));
    // Box (1, 1) holds four 200s, and 800 × 16383 >> 16 = 199 is the usual one-level loss.
    QCOMPARE(thumbnail.pixelColor(1, 1), QColor(199, 199, 199));
}

void TestResampleThumbnail::pictureThatFitsIsCopied_data()
{
    QTest::addColumn<QImage>("picture");

    // Each channel varies with x, y or both, so a copy that shifted or swapped pixels would not
    // compare equal.
    QImage pattern(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    }
    QTest::newRow("100 x 100, 32 bits") << pattern;
    // Every row fits within 100 x 100, including the single row, the single column and sources
    // that are grey or 24-bit instead of 32-bit.
    QTest::newRow("80 x 60, 32 bits") << pattern.copy(7, 3, 80, 60);
    QTest::newRow("100 x 1, grey")
        << pattern.copy(0, 50, 100, 1).convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("1 x 100, 24 bits")
        << pattern.copy(50, 0, 1, 100).convertToFormat(QImage::Format_BGR888);
    // A null source must give a null thumbnail.
    QTest::newRow("empty") << QImage();
}

void TestResampleThumbnail::pictureThatFitsIsCopied()
{
    QFETCH(QImage, picture);

    QImage source = picture;
    // The thumbnail is prefilled so the test can see the old 5 x 5 contents replaced rather than
    // kept.
    QImage thumbnail = uniformPicture(5, 5, 77);
    ResampleThumbnail(source, thumbnail, 100);

    const QImage expected =
        picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_BGR888);
    QCOMPARE(thumbnail, expected);
    QCOMPARE(thumbnail.size(), picture.size());
    // The caller's picture is converted in place.
    QCOMPARE(source, expected);
}

void TestResampleThumbnail::sharpening_data()
{
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("diagonals");
    QTest::addColumn<int>("expected");

    // The rows agree with (12 × centre − the sum of the four diagonals) / 8, truncated and then
    // clamped to 0..255. That gives (1200 − 200) / 8 = 125; (120 − 400) / 8 is below zero, giving
    // 0; 812 / 8 = 101.5 gives 101; and 3000 / 8 = 375 gives 255.
    QTest::newRow("100 among 50") << 100 << 50 << 125;
    QTest::newRow("10 among 100 clamps to 0") << 10 << 100 << 0;
    QTest::newRow("101 among 100 rounds toward zero") << 101 << 100 << 101;
    QTest::newRow("250 among 0 clamps to 255") << 250 << 0 << 255;
}

void TestResampleThumbnail::sharpening()
{
    QFETCH(int, centre);
    QFETCH(int, diagonals);
    QFETCH(int, expected);

    // Averaged, the source becomes 3 x 3 with `centre` in the middle and `diagonals` around it;
    // the edges sit between the two so that the filter must not read them.
    const int d = boxValueAveragingTo(diagonals);
    const int edge = 31;
    // Boxes of 2 x 2 pixels make a 6 x 6 source for the 3 x 3 thumbnail, and only (1, 1) has all
    // eight neighbours.
    QImage source =
        boxPicture({{d, edge, d}, {edge, boxValueAveragingTo(centre), edge}, {d, edge, d}});
    QImage thumbnail;
    ResampleThumbnail(source, thumbnail, 3);

    // Channels 0 and 2 of the centre and channel 1 of the ring are checked, so a filter that
    // touched only one channel would fail.
    QCOMPARE(channel(thumbnail, 1, 1, 0), expected);
    QCOMPARE(channel(thumbnail, 1, 1, 2), expected);
    // The outer ring keeps its averaged values.
    QCOMPARE(channel(thumbnail, 0, 0, 1), diagonals);
    // An edge box of 31 averages to 30.
    QCOMPARE(channel(thumbnail, 1, 0, 1), edge - 1);
    QCOMPARE(channel(thumbnail, 2, 1, 1), edge - 1);
    QCOMPARE(channel(thumbnail, 2, 2, 1), diagonals);
}

void TestResampleThumbnail::sharpeningSeesTheRowAboveAlreadySharpened()
{
    // Averaged: 50 everywhere but 100 at (1, 1). Sharpening turns (1, 1) into 125 first, and
    // (2, 2) then reads that 125 as its upper left neighbour: (600 - 275) / 8 = 40, where the
    // averaged 100 would have given 43.
    const int b = boxValueAveragingTo(50);
    QImage source =
        boxPicture({{b, b, b, b}, {b, boxValueAveragingTo(100), b, b}, {b, b, b, b}, {b, b, b, b}});
    QImage thumbnail;
    ResampleThumbnail(source, thumbnail, 4);

    QCOMPARE(channel(thumbnail, 1, 1, 0), 125);
    // (2, 1) and (1, 2) have (1, 1) as a side neighbour, not a diagonal one. Their diagonals are
    // therefore all 50, and (600 − 200) / 8 keeps them at 50.
    QCOMPARE(channel(thumbnail, 2, 1, 0), 50);
    QCOMPARE(channel(thumbnail, 1, 2, 0), 50);
    QCOMPARE(channel(thumbnail, 2, 2, 0), 40);
}

void TestResampleThumbnail::sourceSmallerThanSizeInOneDimension_data()
{
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<int>("farCorner");
    // The far corner lies away from the row or column painted 200, so it shows the 128 body less
    // one level.
    QTest::newRow("200 x 80") << QSize(200, 80) << 127;
    QTest::newRow("80 x 200") << QSize(80, 200) << 127;
    // Every box along the short side is empty: all of them take the one source row or column.
    QTest::newRow("101 x 1") << QSize(101, 1) << 199;
    QTest::newRow("1 x 101") << QSize(1, 101) << 199;
}

void TestResampleThumbnail::sourceSmallerThanSizeInOneDimension()
{
    QFETCH(QSize, sourceSize);
    QFETCH(int, farCorner);

    // Every box, also one that stands for a single edge pixel, is uniform here.
    QImage source = uniformPicture(sourceSize.width(), sourceSize.height(), 128);
    // The first box along the short side is empty, so it takes the first source row or column.
    const bool wide = sourceSize.width() > sourceSize.height();
    // Paints the first source row of a wide source, or the first column of a tall one, at 200 and
    // leaves the rest at 128.
    for (int i = 0; i < (wide ? sourceSize.width() : sourceSize.height()); ++i)
        source.setPixelColor(wide ? i : 0, wide ? 0 : i, QColor(200, 200, 200));
    QImage thumbnail;
    ResampleThumbnail(source, thumbnail, 100);

    QCOMPARE(thumbnail.size(), QSize(100, 100));
    QCOMPARE(thumbnail.format(), QImage::Format_BGR888);
    // The first box along the short side takes the 200 row or column less one level; (50, 0) or
    // (0, 50) shows the same value further along the long side.
    QCOMPARE(thumbnail.pixelColor(0, 0), QColor(199, 199, 199));
    QCOMPARE(thumbnail.pixelColor(wide ? 50 : 0, wide ? 0 : 50), QColor(199, 199, 199));
    QCOMPARE(thumbnail.pixelColor(99, 99), QColor(farCorner, farCorner, farCorner));
}

// Runs the slots without creating a QApplication, since the tests use only QImage.
QTEST_APPLESS_MAIN(TestResampleThumbnail)
#include "tst_ResampleThumbnail.moc"
