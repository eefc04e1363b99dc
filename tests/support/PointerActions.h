#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>

// Drives the picture controls the way a user's mouse does, by name, so that
// a table row can list a whole sequence of actions.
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

// "enter", "leave", "press", "release inside", "release outside",
// "right press", "right release".
inline void Perform(QWidget* control, const QString& action)
{
    const QPoint inside(5, 5);
    const QPoint outside(-5, 30);
    if (action == "enter") {
        QEnterEvent enter(inside, control->mapToGlobal(inside), control->mapToGlobal(inside));
        QCoreApplication::sendEvent(control, &enter);
    } else if (action == "leave") {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
    } else if (action == "press") {
        QTest::mousePress(control, Qt::LeftButton, {}, inside);
    } else if (action == "release inside") {
        QTest::mouseRelease(control, Qt::LeftButton, {}, inside);
    } else if (action == "release outside") {
        QTest::mouseRelease(control, Qt::LeftButton, {}, outside);
    } else if (action == "right press") {
        QTest::mousePress(control, Qt::RightButton, {}, inside);
    } else if (action == "right release") {
        QTest::mouseRelease(control, Qt::RightButton, {}, inside);
    } else {
        QFAIL(qPrintable("unknown action " + action));
    }
}

} // namespace PointerActions
