#pragma once

#include <QPixmap>
#include <QWidget>

// A widget that shows one picture of its own at its top left corner and,
// with AutoSize, takes the picture's size. A left button pressed and released
// inside it is a click. It has no text, focus or keyboard handling.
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

signals:
    void OnClick();

protected:
    // Raised when the left button goes up inside the widget after going down
    // on it; subclasses act on the click before the owner hears of it.
    virtual void Click();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AdjustToPicture();

    QPixmap FPicture;
    bool FAutoSize = false;
    bool FLeftButtonDown = false;
};
