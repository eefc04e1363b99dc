#include "StopButton.h"

#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainter>

void PaintStopButton(QPainter& painter, bool hover, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 2);
    const qreal radius = 4;
    // The same dark seat and gloss as the command bars, so it reads as one of them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(r.adjusted(-0.5, 0.5, 0.5, 1.0), radius + 0.5, radius + 0.5);

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    const int lift = hover ? 14 : 0;
    auto tone = [lift](int red, int green, int blue) {
        return QColor(qMin(255, red + lift), qMin(255, green + lift), qMin(255, blue + lift));
    };
    fill.setColorAt(0.0, tone(0xfe, 0xe6, 0xf1));
    fill.setColorAt(0.48, tone(0xf6, 0xb6, 0xd4));
    fill.setColorAt(0.52, tone(0xeb, 0x93, 0xbf));
    fill.setColorAt(1.0, tone(0xf3, 0xad, 0xcf));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0x86, 0x22, 0x56), 1));
    painter.drawRoundedRect(r, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 190), 1));
    painter.drawLine(QPointF(r.left() + radius, r.top() + 1),
                     QPointF(r.right() - radius, r.top() + 1));

    // The stop sign, centred, with the light shadow the bars' labels have.
    const QColor ink = hover ? ArtKit::kHoverGreen : ArtKit::kInk;
    const qreal side = qRound(size.width() * 0.42);
    const QRectF sign(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 140));
    painter.drawRoundedRect(sign.translated(0, 1), 1.2, 1.2);
    painter.setBrush(ink);
    painter.drawRoundedRect(sign, 1.2, 1.2);
    painter.restore();
}
