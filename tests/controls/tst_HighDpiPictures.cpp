#include "MouseEffectImage.h"
#include "TImage.h"
#include "TwoStatesPicButton.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

#include "ScreenContents.h"

// The picture controls on a screen with a device pixel ratio of 2, where the window gives them
// artwork made at twice the pixel size.

namespace {

using ShowPicture = std::function<void(TImage&, const QPixmap&)>;

// A checkerboard of single device pixels: any scaling on the way to the screen blurs or drops it.
QImage FineArtwork(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::red) : QColor(Qt::blue));
    }
    return image;
}

} // namespace

Q_DECLARE_METATYPE(ShowPicture)

class TestHighDpiPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawnCrisplyAtLogicalSize_data();
    void drawnCrisplyAtLogicalSize();
};

void TestHighDpiPictures::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDpiPictures::drawnCrisplyAtLogicalSize_data()
{
    QTest::addColumn<std::function<TImage*(QWidget*)>>("make");
    QTest::addColumn<ShowPicture>("show");

    QTest::newRow("TImage") << std::function<TImage*(QWidget*)>([](QWidget* parent) {
        auto* image = new TImage(parent);
        image->setAutoSize(true);
        return image;
    }) << ShowPicture([](TImage& image, const QPixmap& picture) { image.setPicture(picture); });
    QTest::newRow("TMouseEffectImage") << std::function<TImage*(QWidget*)>([](QWidget* parent) {
        return new TMouseEffectImage(parent);
    }) << ShowPicture([](TImage& image, const QPixmap& picture) {
        static_cast<TMouseEffectImage&>(image).setOriginPicture(picture);
    });
    QTest::newRow("TTwoStatesPicButton") << std::function<TImage*(QWidget*)>([](QWidget* parent) {
        return new TTwoStatesPicButton(parent);
    }) << ShowPicture([](TImage& image, const QPixmap& picture) {
        static_cast<TTwoStatesPicButton&>(image).setUpPicture(picture);
    });
}

void TestHighDpiPictures::drawnCrisplyAtLogicalSize()
{
    QFETCH(std::function<TImage*(QWidget*)>, make);
    QFETCH(ShowPicture, show);

    const QImage artwork = FineArtwork({340, 56});
    QPixmap picture = QPixmap::fromImage(artwork);
    picture.setDevicePixelRatio(2);

    QWidget window;
    window.resize(400, 100);
    TImage* control = make(&window);
    control->move(2, 3);
    show(*control, picture);
    QCOMPARE(control->size(), QSize(170, 28));
    QVERIFY(ScreenContents::ShowAndExpose(&window));

    // Every device pixel of the artwork reaches the screen as it is.
    QCOMPARE(ScreenContents::Shown(control), artwork);
}

int main(int argc, char** argv)
{
    // Set before the application exists, so that every window of this suite is scaled.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestHighDpiPictures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HighDpiPictures.moc"
