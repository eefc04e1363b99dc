#pragma once

#include "TImage.h"

// A picture that toggles between an up and a down picture on each click, and
// shows a hover picture while the pointer is over it if it has one.
class TTwoStatesPicButton : public TImage
{
    Q_OBJECT
    Q_PROPERTY(QPixmap UpPicture READ UpPicture WRITE setUpPicture)
    Q_PROPERTY(QPixmap DownPicture READ DownPicture WRITE setDownPicture)
    Q_PROPERTY(QPixmap OverPicture READ OverPicture WRITE setOverPicture)
    Q_PROPERTY(bool DownState READ DownState WRITE setDownState)

public:
    explicit TTwoStatesPicButton(QWidget* parent = nullptr);

    // The picture setters ignore a null pixmap.
    QPixmap UpPicture() const { return FUpPicture; }
    // Shows the up picture whatever the state, until the next leave, click
    // or state assignment.
    void setUpPicture(const QPixmap& picture);

    QPixmap DownPicture() const { return FDownPicture; }
    void setDownPicture(const QPixmap& picture);

    QPixmap OverPicture() const { return FOverPicture; }
    void setOverPicture(const QPixmap& picture);

    bool DownState() const { return FDownState; }
    // Shows the picture of the state, also when the state does not change.
    void setDownState(bool downState);

protected:
    // Toggles before the owner hears of the click, so its handler sees the
    // new state.
    void Click() override;

    void MouseEnter() override;
    void MouseLeave() override;

private:
    void ShowStatePicture();

    QPixmap FUpPicture;
    QPixmap FDownPicture;
    QPixmap FOverPicture;
    bool FDownState = false;
};
