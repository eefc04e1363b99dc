/*
 * Draws the application icon in a square of the given size. Above 24 pixels it hands a wide
 * rectangle to the shared console drawing. At 24 or fewer it draws its own reduced console from
 * whole-pixel parts.
 */
#include "ApplicationIcon.h"

#include "ArtKit.h"
#include "ConsoleDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

void PaintSmallIcon(QPainter& painter, int size)
{
    // Rounds each fraction of the size to whole pixels so edges land on pixel boundaries; at 16,
    // at(0.19) is 3 and at(0.62) is 10, a body from y 3 to 13.
    const auto at = [size](qreal fraction) { return std::round(size * fraction); };
    const QRectF body(0, at(0.19), size, at(0.62));
    const QRectF screen(at(0.25), body.top() + at(0.125), size - 2 * at(0.25),
                        body.height() - 2 * at(0.125));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shell(body.topLeft(), body.bottomLeft());
    shell.setColorAt(0.0, QColor(0x5a, 0x5a, 0x64));
    shell.setColorAt(1.0, QColor(0x16, 0x16, 0x1a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0a, 0x0a, 0x0c));
    // The dark rounded body underneath shows as a one-pixel outline around the gradient body inset
    // over it; a radius of half the height makes the ends fully round.
    painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    painter.setBrush(shell);
    painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), body.height() / 2 - 1,
                            body.height() / 2 - 1);

    QLinearGradient glow(screen.topLeft(), screen.bottomRight());
    glow.setColorAt(0.0, ArtKit::kMagentaLight.lighter(115));
    glow.setColorAt(1.0, ArtKit::kMagenta);
    painter.setBrush(glow);
    painter.drawRect(screen);

    const qreal half = screen.height() * 0.38;
    // Setting the left edge 0.6 half-heights back, with the point 1.75 half-heights further right,
    // puts the triangle's centroid about on the screen centre.
    const qreal left = std::round(screen.center().x() - half * 0.6);
    QPainterPath play;
    play.moveTo(left, screen.center().y() - half);
    play.lineTo(left + half * 1.75, screen.center().y());
    play.lineTo(left, screen.center().y() + half);
    play.closeSubpath();
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(play);
    painter.restore();
}

} // namespace

void PaintApplicationIcon(QPainter& painter, int size)
{
    if (size <= 24) {
        PaintSmallIcon(painter, size);
        return;
    }
    const qreal s = size;
    // At 256 the body is 245.76 by 112.64 at (5.12, 69.12), near the middle of the square.
    PaintConsole(painter, QRectF(s * 0.02, s * 0.27, s * 0.96, s * 0.44));
}
