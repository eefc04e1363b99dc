#include "ApplicationIcon.h"

#include "ConsoleDrawing.h"

#include <QPainter>

void PaintApplicationIcon(QPainter& painter, int size)
{
    const qreal s = size;
    if (size <= 24) {
        PaintConsole(painter, QRectF(0, s * 0.22, s, s * 0.56), ConsoleDetail::Small);
        return;
    }
    PaintConsole(painter, QRectF(s * 0.02, s * 0.28, s * 0.96, s * 0.44), ConsoleDetail::Full);
}
