/*
 * Paints a minimise or close glyph in its 10 x 11 box: a dark copy one pixel lower, with a light
 * copy on top.
 */
#include "WindowGlyphs.h"

#include <QPainter>

void PaintGlyph(QPainter& painter, Glyph glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shadow(0x1e, 0x00, 0x10, 170);
    const QColor light(0xff, 0xf0, 0xf7);
    if (glyph == Glyph::Minimize) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRect(QRectF(1.5, 8.5, 7.5, 2));
        painter.setBrush(light);
        painter.drawRect(QRectF(1, 7.5, 8, 2));
    } else {
        // Shadow first, then light, so the light strokes land on top.
        for (const auto& [ink, offset] : {std::pair{shadow, 1.0}, std::pair{light, 0.0}}) {
            painter.setPen(QPen(ink, 1.7, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(1.8, 2.3 + offset), QPointF(8.2, 8.7 + offset));
            painter.drawLine(QPointF(8.2, 2.3 + offset), QPointF(1.8, 8.7 + offset));
        }
    }
    painter.restore();
}
