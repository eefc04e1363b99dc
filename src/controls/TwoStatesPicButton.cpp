/*
 * Keeps an up, a down and a hover picture and a down state. ShowStatePicture shows the down or the
 * up picture by that state, and setDownState, Click and MouseLeave all go back to it. Click flips
 * the state before the base class handles the click.
 */
#include "TwoStatesPicButton.h"

TTwoStatesPicButton::TTwoStatesPicButton(QWidget* parent) : TImage(parent)
{
    setAutoSize(true);
    // Reached with Tab like any button; a click with the mouse leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
}

void TTwoStatesPicButton::setUpPicture(const QPixmap& picture)
{
    if (!picture.isNull())
        FUpPicture = picture;
    // Also runs for a null pixmap, so the kept up picture is shown again.
    setPicture(FUpPicture);
}

void TTwoStatesPicButton::setDownPicture(const QPixmap& picture)
{
    if (!picture.isNull())
        FDownPicture = picture;
}

void TTwoStatesPicButton::setOverPicture(const QPixmap& picture)
{
    if (!picture.isNull())
        FOverPicture = picture;
}

void TTwoStatesPicButton::setDownState(bool downState)
{
    FDownState = downState;
    ShowStatePicture();
}

void TTwoStatesPicButton::ShowStatePicture()
{
    setPicture(FDownState ? FDownPicture : FUpPicture);
}

void TTwoStatesPicButton::Click()
{
    FDownState = !FDownState;
    ShowStatePicture();
    TImage::Click();
}

void TTwoStatesPicButton::MouseEnter()
{
    // Without a hover picture, the state picture stays on show.
    if (!FOverPicture.isNull())
        setPicture(FOverPicture);
}

void TTwoStatesPicButton::MouseLeave()
{
    ShowStatePicture();
}
