#include "TImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture)
{
    FPicture = picture;
    AdjustToPicture();
    update();
}

void TImage::setAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    AdjustToPicture();
}

QSize TImage::sizeHint() const
{
    return FPicture.isNull() ? QWidget::sizeHint() : LogicalSize(FPicture);
}

QSize TImage::LogicalSize(const QPixmap& picture)
{
    // Rounded up, so that a picture with an odd pixel count at 2x is not cut.
    const QSizeF size = picture.deviceIndependentSize();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void TImage::AdjustToPicture()
{
    // An empty picture keeps the size, so a pointer over a control that shows
    // nothing for the moment is still over it.
    if (FAutoSize && !FPicture.isNull())
        resize(LogicalSize(FPicture));
}

void TImage::Click()
{
    emit OnClick();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    // Drawn at its logical size: one to one where the screen's ratio matches
    // the picture's, and scaled down smoothly where the picture is finer.
    if (FPicture.devicePixelRatio() > devicePixelRatio())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, FPicture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FLeftButtonDown = true;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !FLeftButtonDown)
        return;
    FLeftButtonDown = false;
    if (rect().contains(event->position().toPoint()))
        Click();
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held the widget keeps the mouse and Qt reports no
    // leave or enter until the release, so the moves tell where the pointer is.
    SetPointerInside(rect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double-click as this event alone. A
    // double-click is one click: the first press and release made it, so this
    // press neither shows as pressed nor makes a second click on its release.
    event->accept();
}

void TImage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key repeats its presses; the user pressed the button once.
        if (!event->isAutoRepeat())
            Click();
        event->accept();
        break;
    case Qt::Key_Space:
        // The click comes with the release.
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void TImage::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        Click();
}

void TImage::enterEvent(QEnterEvent* event)
{
    SetPointerInside(true);
    QWidget::enterEvent(event);
}

void TImage::leaveEvent(QEvent* event)
{
    SetPointerInside(false);
    QWidget::leaveEvent(event);
}

void TImage::SetPointerInside(bool inside)
{
    // Qt's own leave after a release outside follows the one the moves gave;
    // each exit and each entry is reported once.
    if (inside == FPointerInside)
        return;
    FPointerInside = inside;
    if (inside)
        MouseEnter();
    else
        MouseLeave();
}
