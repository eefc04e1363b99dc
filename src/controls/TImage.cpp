#include "TImage.h"

#include <QMouseEvent>
#include <QPainter>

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
    // Logical pixels: a double-density picture covers the same area as its 1x drawing.
    return FPicture.isNull() ? QWidget::sizeHint() : FPicture.deviceIndependentSize().toSize();
}

void TImage::AdjustToPicture()
{
    // An empty picture keeps the size, so a pointer over a control that shows
    // nothing for the moment is still over it.
    if (FAutoSize && !FPicture.isNull())
        resize(FPicture.deviceIndependentSize().toSize());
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
