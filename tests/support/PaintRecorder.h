#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

// Records the paints that really reach a widget, in the order Qt delivers them: each entry is the
// area one paint event asked the widget to draw.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget* widget) : FWidget(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override
    {
        if (FWidget)
            FWidget->removeEventFilter(this);
    }

    QList<QRegion> Painted;

    // Everything painted so far, as one area.
    QRegion PaintedArea() const
    {
        QRegion area;
        for (const QRegion& region : Painted)
            area += region;
        return area;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWidget && event->type() == QEvent::Paint)
            Painted << static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> FWidget;
};
