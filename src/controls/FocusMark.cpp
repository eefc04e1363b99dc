#include "FocusMark.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

TFocusMark::TFocusMark(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Sees Tab on its way to whichever control has the focus, and the focus and place of
    // the watched controls.
    QCoreApplication::instance()->installEventFilter(this);
}

void TFocusMark::Watch(QWidget* control, QWidget* around)
{
    FWatched.insert(control, around != nullptr ? around : control);
}

bool TFocusMark::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: only the few kinds that matter are looked at.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut &&
        type != QEvent::Move && type != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr)
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
            control->window() == parentWidget()->window())
            FTabPressed = true;
        return QWidget::eventFilter(watched, event);
    }
    const auto found = FWatched.constFind(control);
    if (found == FWatched.constEnd())
        return QWidget::eventFilter(watched, event);
    switch (type) {
    case QEvent::FocusIn: {
        // Qt also says "Tab" when it moves the focus off a control that a page change by
        // the mouse hid: only a Tab the user pressed puts the keyboard in use.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (FTabPressed && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            FKeyboardInUse = true;
        if (FKeyboardInUse && !found->isNull())
            MarkAround(found->data());
        break;
    }
    case QEvent::FocusOut:
        FMarked = nullptr;
        hide();
        break;
    default: // Move, Resize
        if (FMarked != nullptr && control->hasFocus())
            MarkAround(FMarked);
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFocusMark::MarkAround(QWidget* around)
{
    FMarked = around;
    QWidget* window = parentWidget();
    const QRect place(around->mapTo(window, QPoint(0, 0)), around->size());
    setGeometry(place.adjusted(-kReach, -kReach, kReach, kReach));
    // Pages raise their own controls when they come up; the ring stays above them.
    raise();
    show();
    update();
}

void TFocusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rings as the space between two rounded rectangles: whole pixels on the straight edges
    // at 1x and at 2x, smoothed only in the corners.
    const auto ring = [](const QRectF& outer, qreal width, qreal radius) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addRoundedRect(outer, radius, radius);
        path.addRoundedRect(outer.adjusted(width, width, -width, -width),
                            std::max<qreal>(0, radius - width), std::max<qreal>(0, radius - width));
        return path;
    };
    const QRectF outer(rect());
    painter.fillPath(ring(outer, kBand, 4), BandColor());
    painter.fillPath(ring(outer.adjusted(kBand, kBand, -kBand, -kBand), kReach - kBand, 2),
                     LineColor());
}
