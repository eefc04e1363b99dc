#include "MouseEffectImage.h"

#include <QCoreApplication>
#include <QMouseEvent>

TMouseEffectImage::TMouseEffectImage(QWidget* parent) : TImage(parent)
{
    setAutoSize(true);
    // Reached with Tab like any button; a click with the mouse leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
}

void TMouseEffectImage::setOriginPicture(const QPixmap& picture)
{
    FOriginPicture = picture;
    setPicture(FOriginPicture);
}

void TMouseEffectImage::MouseEnter()
{
    if (QWidget* parent = parentWidget())
        QCoreApplication::postEvent(parent, new QEvent(kMouseEffectEnterEvent));
    // Shown even when empty: the control then shows nothing while hovered.
    setPicture(FOverPicture);
}

void TMouseEffectImage::MouseLeave()
{
    // Also when the pointer is dragged off while the button is held: the
    // pressed picture goes, and a release out there raises no click.
    setPicture(FOriginPicture);
}

void TMouseEffectImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setPicture(FDownPicture);
    TImage::mousePressEvent(event);
}

void TMouseEffectImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The normal picture is back before the click reaches the owner, so a
    // handler that opens a dialog does not leave the button looking pressed.
    if (event->button() == Qt::LeftButton && !FRevertOnLeave)
        setPicture(FOriginPicture);
    TImage::mouseReleaseEvent(event);
}
