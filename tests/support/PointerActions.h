#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Drives the pointer over a control the way a user's mouse does: every action goes through the
// control's window, so Qt itself decides which widget hears of it and produces the enter, leave
// and double-click events, and the event loop runs after each action as it does between a
// user's real actions. The control's window must be shown and leave room to the control's right.
namespace PointerActions {

inline QPixmap SolidPixmap(const QSize& size, Qt::GlobalColor color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

inline bool SamePicture(const QPixmap& a, const QPixmap& b)
{
    return a.isNull() == b.isNull() && a.toImage() == b.toImage();
}

class Pointer
{
public:
    // Starts with the pointer beside the control. Qt ignores a move to where the pointer already
    // is, so a first "enter" must come from somewhere else.
    explicit Pointer(QWidget* control) : FControl(control) { MoveTo(Outside()); }

    ~Pointer()
    {
        // The next test must not start with a button that this one left held.
        if (FButtons & Qt::LeftButton)
            Send(QEvent::MouseButtonRelease, Qt::LeftButton);
        if (FButtons & Qt::RightButton)
            Send(QEvent::MouseButtonRelease, Qt::RightButton);
    }

    // Off, each action only hands its events to Qt, which delivers them at once; what they
    // post stays queued until the test runs the event loop.
    void SetRunsEventLoop(bool runs) { FRunsEventLoop = runs; }

    // A point on the control and one in its window just to its right.
    QPoint Inside() const { return QPoint(5, 5); }
    QPoint Outside() const { return QPoint(FControl->width() + 10, 5); }

    // "enter" and "leave" move the pointer onto the control and off it, "press" and "release"
    // work the left button where the pointer is, "double-click" presses, releases and presses
    // again at once, which Qt turns into a double-click (a "release" ends it), and "right press"
    // and "right release" work the right button.
    void Perform(const QString& action)
    {
        if (action == "enter") {
            MoveTo(Inside());
        } else if (action == "leave") {
            MoveTo(Outside());
        } else if (action == "press") {
            Send(QEvent::MouseButtonPress, Qt::LeftButton);
        } else if (action == "release") {
            Send(QEvent::MouseButtonRelease, Qt::LeftButton);
        } else if (action == "double-click") {
            Send(QEvent::MouseButtonPress, Qt::LeftButton);
            Send(QEvent::MouseButtonRelease, Qt::LeftButton, false);
            Send(QEvent::MouseButtonPress, Qt::LeftButton);
        } else if (action == "right press") {
            Send(QEvent::MouseButtonPress, Qt::RightButton);
        } else if (action == "right release") {
            Send(QEvent::MouseButtonRelease, Qt::RightButton);
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
    }

private:
    void MoveTo(const QPoint& onControl)
    {
        FAt = onControl;
        Send(QEvent::MouseMove, Qt::NoButton);
    }

    // `endsClickSeries` keeps the next press from counting as the second half of a double-click.
    void Send(QEvent::Type type, Qt::MouseButton button, bool endsClickSeries = true)
    {
        if (type == QEvent::MouseButtonPress)
            FButtons |= button;
        else if (type == QEvent::MouseButtonRelease)
            FButtons &= ~button;
        QWidget* window = FControl->window();
        const QPoint local = FControl->mapTo(window, FAt);
        ++QTest::lastMouseTimestamp;
        qt_handleMouseEvent(window->windowHandle(), local, window->mapToGlobal(local), FButtons,
                            button, type, Qt::NoModifier, QTest::lastMouseTimestamp);
        if (type == QEvent::MouseButtonRelease && endsClickSeries)
            QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        if (FRunsEventLoop)
            QCoreApplication::processEvents();
    }

    QWidget* FControl;
    QPoint FAt;
    Qt::MouseButtons FButtons;
    bool FRunsEventLoop = true;
};

} // namespace PointerActions
