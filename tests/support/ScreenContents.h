#pragma once

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

// What the screen shows of a widget: the event loop runs first, so that every pending paint has
// happened, and then the part of the window's back buffer that the widget covers is read. Unlike
// grab(), which renders the widget afresh, this sees only the paints that really took place.
namespace ScreenContents {

// Shows `window` and waits until the window system has exposed it; fails the test otherwise.
inline bool ShowAndExpose(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        QTest::qFail("the window was never exposed: no display?", __FILE__, __LINE__);
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// The widget's pixels in device pixels (so twice its size on a 2x screen). Fails the test and
// returns a null image when the widget is not on screen or its window holds no back buffer.
inline QImage Shown(QWidget* widget)
{
    // A paint may ask for another (a widget that grows while it paints), which the loop then
    // handles on its next round.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    QWidget* window = widget->window();
    if (!widget->isVisible() || !window->windowHandle()) {
        QTest::qFail("the widget is not on screen", __FILE__, __LINE__);
        return {};
    }
    const qreal ratio = window->devicePixelRatio();
    // The back buffer itself where the window system keeps it as a picture. The offscreen
    // platform's own grab cuts a window scaled by QT_SCALE_FACTOR to its size in logical pixels,
    // so at 2x it would hold only its left and top halves.
    QImage buffer;
    if (QBackingStore* store = window->backingStore();
        store != nullptr && store->paintDevice() != nullptr &&
        store->paintDevice()->devType() == QInternal::Image)
        buffer = *static_cast<const QImage*>(store->paintDevice());
    if (buffer.isNull() || buffer.size() != window->size() * ratio)
        buffer = window->screen()->grabWindow(window->winId()).toImage();
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
    if (buffer.isNull() || !buffer.rect().contains(area)) {
        QTest::qFail("the window's back buffer does not cover the widget", __FILE__, __LINE__);
        return {};
    }
    QImage pixels = buffer.copy(area);
    pixels.setDevicePixelRatio(1);
    return pixels.convertToFormat(QImage::Format_RGB32);
}

} // namespace ScreenContents
