#pragma once

#include "TImage.h"

#include <QEvent>

// Posted to the parent widget each time the pointer enters a
// TMouseEffectImage; the parent may ignore it.
inline constexpr QEvent::Type kMouseEffectEnterEvent = QEvent::Type(QEvent::User + 1001);

// A command button drawn as pictures: the normal one, another while the
// pointer is over it and a third while the left button is held on it.
class TMouseEffectImage : public TImage
{
    Q_OBJECT
    Q_PROPERTY(QPixmap OriginPicture READ OriginPicture WRITE setOriginPicture)
    Q_PROPERTY(QPixmap OverPicture READ OverPicture WRITE setOverPicture)
    Q_PROPERTY(QPixmap DownPicture READ DownPicture WRITE setDownPicture)
    Q_PROPERTY(bool RevertOnLeave READ RevertOnLeave WRITE setRevertOnLeave)

public:
    explicit TMouseEffectImage(QWidget* parent = nullptr);

    QPixmap OriginPicture() const { return FOriginPicture; }
    // Shows the new normal picture at once; a null pixmap leaves it empty.
    void setOriginPicture(const QPixmap& picture);

    QPixmap OverPicture() const { return FOverPicture; }
    void setOverPicture(const QPixmap& picture) { FOverPicture = picture; }

    QPixmap DownPicture() const { return FDownPicture; }
    void setDownPicture(const QPixmap& picture) { FDownPicture = picture; }

    // When true, the pressed picture stays after the release until the
    // pointer leaves.
    bool RevertOnLeave() const { return FRevertOnLeave; }
    void setRevertOnLeave(bool revertOnLeave) { FRevertOnLeave = revertOnLeave; }

protected:
    void MouseEnter() override;
    void MouseLeave() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap FOriginPicture;
    QPixmap FOverPicture;
    QPixmap FDownPicture;
    bool FRevertOnLeave = false;
};
