#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

// The ring around the control that has the keyboard focus, in the window's own colours: a
// magenta band with a white line inside it, so that it shows on the dark panels, on the
// magenta frame and on the white pages alike. It lies over the window (it is a child of it,
// kept on top and transparent to the mouse) and goes around the watched control, just
// outside it, so it never covers the control's own picture.
//
// As on other desktops, the ring appears once the keyboard has moved the focus (Tab or
// Shift+Tab onto a watched control) and from then on follows the focus; before that, a
// control focused by a click or at start-up shows none.
class TFocusMark : public QWidget
{
    Q_OBJECT

public:
    explicit TFocusMark(QWidget* window);

    // Marks `control` while it has the focus; the ring goes around `around`, a widget that
    // holds the control (a scroll box around a list), or around the control itself.
    void Watch(QWidget* control, QWidget* around = nullptr);

    // The control the ring goes around now; null while none is marked.
    QWidget* Marked() const { return isVisible() ? FMarked.data() : nullptr; }
    bool KeyboardInUse() const { return FKeyboardInUse; }

    static QColor BandColor() { return {0xd8, 0x2c, 0x8e}; }
    static QColor LineColor() { return Qt::white; }
    // How far the ring reaches out from the control, and the width of its band.
    static constexpr int kReach = 3;
    static constexpr int kBand = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MarkAround(QWidget* around);

    QHash<QWidget*, QPointer<QWidget>> FWatched;
    QPointer<QWidget> FMarked;
    bool FKeyboardInUse = false;
    bool FTabPressed = false;
};
