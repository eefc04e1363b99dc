/*
 * Checks the picture resources: each picture exists at single and double density with its listed
 * logical size, the double-density file averages down to the single one, window pictures match the
 * main background at their corners, hover and selected drawings differ in the expected colours,
 * and the icon theme and application icon offer every size. Three data-driven tests share the rows
 * that AddEveryPicture builds. Raw files are read from the ":/art/" resource path, which works
 * only after initTestCase has loaded one picture through ArtworkPicture. FExpectedRatio, which
 * initTestCase reads from the environment, is what artworkPictureHasTheLogicalSize compares the
 * loaded pixmaps against.
 */
#include "Artwork.h"
#include "WindowPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include <cmath>

// Runs once at one and once at two device pixels per logical pixel; the
// environment says which, so each run can check that it got the screen it asked for.
class tst_Artwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureFilesHaveTheirSizes_data();
    void pictureFilesHaveTheirSizes();
    void artworkPictureHasTheLogicalSize_data();
    void artworkPictureHasTheLogicalSize();
    void doubleDensityIsTheSameDrawing_data();
    void doubleDensityIsTheSameDrawing();
    void windowPicturesContinueTheBackground_data();
    void windowPicturesContinueTheBackground();
    void hoverDrawsTheCommandInGreen_data();
    void hoverDrawsTheCommandInGreen();
    void selectedTabLightsItsIcon_data();
    void selectedTabLightsItsIcon();
    void iconThemeHasEverySize_data();
    void iconThemeHasEverySize();
    void scalableIconIsSvg();
    void applicationIconOffersSmallAndLargeDrawings();
    void unknownNameGivesNullPicture();

private:
    // The device pixel ratio this run was started with; it stays 1.0 until initTestCase reads the
    // environment.
    qreal FExpectedRatio = 1.0;
};

namespace {

// Rows are named after the picture, so a failure names it: the two backgrounds with fixed sizes,
// then each entry of kWindowPictures with its own size.
void AddEveryPicture()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("mainback") << QStringLiteral("mainback") << QSize(630, 530);
    QTest::newRow("aboutback") << QStringLiteral("aboutback") << QSize(300, 266);
    for (const WindowPicture& picture : kWindowPictures)
        QTest::newRow(picture.name) << QString::fromLatin1(picture.name) << picture.size;
}

QImage Resource(const QString& file)
{
    // The conversion to ARGB32 lets pixel() return comparable colours whatever format the PNG was
    // stored in.
    QImage image(QStringLiteral(":/art/") + file);
    return image.convertToFormat(QImage::Format_ARGB32);
}

int Distance(QRgb a, QRgb b)
{
    // Largest of the three channel differences, with alpha ignored; for example (10,20,30) against
    // (13,18,30) gives 3.
    return qMax(qMax(std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b))),
                std::abs(qBlue(a) - qBlue(b)));
}

// Each pixel of the result is the mean of a 2 x 2 block of the source.
QImage HalveByAveraging(const QImage& source)
{
    // Integer halving drops the last column or row of an odd-sized source.
    QImage half(source.width() / 2, source.height() / 2, QImage::Format_ARGB32);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = source.pixel(2 * x + dx, 2 * y + dy);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            // Adding 2 before dividing by 4 rounds to the nearest value: a sum of 5 gives 1 (1.25)
            // and a sum of 6 gives 2 (1.5). qRgb makes every pixel opaque.
            half.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
        }
    }
    return half;
}

qreal MeanLightness(const QImage& image, const QRect& area)
{
    qreal sum = 0;
    // The loops include bottom() and right(), which QRect places one inside its edge, so exactly
    // width times height pixels are summed.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (area.width() * area.height());
}

} // namespace

void tst_Artwork::initTestCase()
{
    // Without the variable the default "1" is used, so a plain run expects an ordinary screen;
    // QCOMPARE compares the two qreal values fuzzily.
    FExpectedRatio = qEnvironmentVariable("TOVENAR_TEST_DEVICE_PIXEL_RATIO", "1").toDouble();
    QCOMPARE(qApp->devicePixelRatio(), FExpectedRatio);
    // Loading a picture registers the resources; the raw files are read below.
    QVERIFY(!ArtworkPicture(QStringLiteral("mainback")).isNull());
}

void tst_Artwork::pictureFilesHaveTheirSizes_data()
{
    AddEveryPicture();
}

void tst_Artwork::pictureFilesHaveTheirSizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // The double-density file must be exactly twice the logical size in both directions.
    QCOMPARE(Resource(name + ".png").size(), size);
    QCOMPARE(Resource(name + "@2x.png").size(), size * 2);
}

void tst_Artwork::artworkPictureHasTheLogicalSize_data()
{
    AddEveryPicture();
}

void tst_Artwork::artworkPictureHasTheLogicalSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QPixmap picture = ArtworkPicture(name);
    // For example, mainback at ratio 2 must report ratio 2, logical size 630x530 and 1260x1060
    // real pixels.
    QCOMPARE(picture.devicePixelRatio(), FExpectedRatio);
    QCOMPARE(picture.deviceIndependentSize().toSize(), size);
    QCOMPARE(picture.size(), size * FExpectedRatio);
}

void tst_Artwork::doubleDensityIsTheSameDrawing_data()
{
    AddEveryPicture();
}

void tst_Artwork::doubleDensityIsTheSameDrawing()
{
    QFETCH(QString, name);
    const QImage single = Resource(name + ".png");
    // Averaging each 2x2 block approximates how the double-density drawing would look at single
    // density.
    const QImage halved = HalveByAveraging(Resource(name + "@2x.png"));
    QCOMPARE(halved.size(), single.size());
    qint64 total = 0;
    int far = 0;
    for (int y = 0; y < single.height(); ++y) {
        for (int x = 0; x < single.width(); ++x) {
            const int distance = Distance(single.pixel(x, y), halved.pixel(x, y));
            total += distance;
            // A pixel counts as far when some channel differs by more than 48.
            if (distance > 48)
                ++far;
        }
    }
    const qreal pixels = single.width() * single.height();
    // Edges fall on different sub-pixels at the two densities; the pictures
    // themselves must agree.
    QVERIFY2(total / pixels < 1.5, qPrintable(QString::number(total / pixels)));
    // Fewer than 0.2% of pixels may be far: for mainback's 333900 pixels that means at most 667.
    QVERIFY2(far / pixels < 0.002, qPrintable(QString::number(far)));
}

void tst_Artwork::windowPicturesContinueTheBackground_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    for (const WindowPicture& picture : kWindowPictures)
        QTest::newRow(picture.name) << QString::fromLatin1(picture.name) << picture.position;
}

void tst_Artwork::windowPicturesContinueTheBackground()
{
    // The corners of every picture lie outside its rounded or small shape, so
    // there the picture shows exactly the background it is placed on.
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    for (const QString& density : {QStringLiteral(".png"), QStringLiteral("@2x.png")}) {
        // Positions are logical, so at double density they must be doubled to find the same spot
        // in the background.
        const int scale = density == QStringLiteral(".png") ? 1 : 2;
        const QImage background = Resource(QStringLiteral("mainback") + density);
        const QImage picture = Resource(name + density);
        const QPoint corners[] = {{0, 0},
                                  {picture.width() - 1, 0},
                                  {0, picture.height() - 1},
                                  {picture.width() - 1, picture.height() - 1}};
        for (const QPoint& corner : corners) {
            // For a picture placed at (100,50), the double-density corner (0,0) is compared with
            // background pixel (200,100).
            const QRgb expected = background.pixel(position * scale + corner);
            // A channel difference of 2 is allowed for rounding in the exported files.
            QVERIFY2(Distance(picture.pixel(corner), expected) <= 2,
                     qPrintable(QStringLiteral("%1 corner %2,%3")
                                    .arg(density)
                                    .arg(corner.x())
                                    .arg(corner.y())));
        }
    }
}

void tst_Artwork::hoverDrawsTheCommandInGreen_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << QStringLiteral("btn_add");
    QTest::newRow("delete") << QStringLiteral("btn_delete");
    QTest::newRow("delete all") << QStringLiteral("btn_delall");
    QTest::newRow("go") << QStringLiteral("btn_go");
}

void tst_Artwork::hoverDrawsTheCommandInGreen()
{
    QFETCH(QString, command);
    const QImage normal = Resource(command + "_normal.png");
    const QImage hover = Resource(command + "_hover.png");
    int blackInk = 0;
    int greenInk = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            const QRgb n = normal.pixel(x, y);
            const QRgb h = hover.pixel(x, y);
            // Black ink: all three channels below 60. Green ink in the hover drawing: green above
            // red by more than 60 and above blue by more than 40.
            if (qRed(n) < 60 && qGreen(n) < 60 && qBlue(n) < 60)
                ++blackInk;
            if (qGreen(h) > qRed(h) + 60 && qGreen(h) > qBlue(h) + 40)
                ++greenInk;
        }
    }
    // Both the icon (left of the divider) and the label carry the ink.
    QVERIFY2(blackInk > 150, qPrintable(QString::number(blackInk)));
    QVERIFY2(greenInk > 150, qPrintable(QString::number(greenInk)));
    // Columns 0 to 33 hold the icon; the predicate is generic, so each call passes its own ink
    // test.
    auto inkLeftOfDivider = [](const QImage& image, auto isInk) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 34; ++x)
                if (isInk(image.pixel(x, y)))
                    return true;
        return false;
    };
    QVERIFY(inkLeftOfDivider(normal, [](QRgb p) { return qGray(p) < 60; }));
    // Only green over red is required here, because the icon's green may differ from the label's.
    QVERIFY(inkLeftOfDivider(hover, [](QRgb p) { return qGreen(p) > qRed(p) + 60; }));
}

void tst_Artwork::selectedTabLightsItsIcon_data()
{
    QTest::addColumn<QString>("tab");
    QTest::newRow("add video") << QStringLiteral("tab_add");
    QTest::newRow("output") << QStringLiteral("tab_output");
}

void tst_Artwork::selectedTabLightsItsIcon()
{
    QFETCH(QString, tab);
    // A 21x21 square covering columns 12 to 32 and rows 15 to 35 of the single-density tab
    // drawing.
    const QRect iconPlate(12, 15, 21, 21);
    const qreal down = MeanLightness(Resource(tab + "_down.png"), iconPlate);
    const qreal up = MeanLightness(Resource(tab + "_up.png"), iconPlate);
    // The selected tab must be lighter by more than 40 gray levels on average.
    QVERIFY2(down > up + 40, qPrintable(QStringLiteral("down %1, up %2").arg(down).arg(up)));
}

void tst_Artwork::iconThemeHasEverySize_data()
{
    QTest::addColumn<int>("size");
    // Rows are named like "16x16".
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void tst_Artwork::iconThemeHasEverySize()
{
    QFETCH(int, size);
    const QString path =
        QStringLiteral(TOVENAR_ICON_DIR "/hicolor/%1x%1/apps/tovenar.png").arg(size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    // A clear background around an opaque console.
    QVERIFY(icon.hasAlphaChannel());
    // The corner must be fully clear and the centre fully opaque.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void tst_Artwork::scalableIconIsSvg()
{
    QFile svg(QStringLiteral(TOVENAR_ICON_DIR "/hicolor/scalable/apps/tovenar.svg"));
    QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains("<svg"));
    // The drawing must be laid out on a 256 by 256 canvas.
    QVERIFY(text.contains("viewBox=\"0 0 256 256\""));
    QVERIFY(text.contains("</svg>"));
}

void tst_Artwork::applicationIconOffersSmallAndLargeDrawings()
{
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Every size of the icon theme must be available from the application icon.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    // The largest drawing in the resources is 256 by 256.
    QCOMPARE(Resource(QStringLiteral("tovenar.png")).size(), QSize(256, 256));
}

void tst_Artwork::unknownNameGivesNullPicture()
{
    QVERIFY(ArtworkPicture(QStringLiteral("no_such_picture")).isNull());
}

// Creates the application object whose device pixel ratio initTestCase checks.
QTEST_MAIN(tst_Artwork)
#include "tst_Artwork.moc"
