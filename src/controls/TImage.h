#pragma once

#include <QPixmap>
#include <QWidget>

// A widget that shows one picture of its own at its top left corner and,
// with AutoSize, takes the picture's size. A left button pressed and released
// inside it is a click. It takes no focus of its own; one that is given a focus policy (the
// picture buttons) is also clicked with the keyboard: Return or Enter on the press, Space on
// the release, as push buttons are.
//
// Sizes are those of the picture in device-independent pixels: artwork made
// for a 2x screen (a pixmap whose device pixel ratio is 2) takes half its
// pixel size and is drawn one to one on such a screen.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture is a value: the widget keeps its own copy, and later
    // changes to the caller's pixmap never reach it.
    QPixmap Picture() const { return FPicture; }
    void setPicture(const QPixmap& picture);

    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool autoSize);

    QSize sizeHint() const override;

    // The size a picture covers on screen, whatever its device pixel ratio.
    static QSize LogicalSize(const QPixmap& picture);

signals:
    void OnClick();

protected:
    // Raised when the left button goes up inside the widget after going down
    // on it; subclasses act on the click before the owner hears of it.
    virtual void Click();

    // One call for each time the pointer comes onto the widget and one for
    // each time it goes off it, also while a mouse button is held on the
    // widget, when Qt itself reports neither.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void AdjustToPicture();
    void SetPointerInside(bool inside);

    QPixmap FPicture;
    bool FAutoSize = false;
    bool FLeftButtonDown = false;
    bool FPointerInside = false;
};
