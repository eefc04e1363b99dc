#include "StopButton.h"

#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A rectangle with its corners cut off: straight edges only, so that the drawing at 2x
// halves into the drawing at 1x exactly, which rounded corners this small do not.
QPainterPath Chamfered(const QRectF& r, qreal cut)
{
    QPainterPath path;
    path.moveTo(r.left() + cut, r.top());
    path.lineTo(r.right() - cut, r.top());
    path.lineTo(r.right(), r.top() + cut);
    path.lineTo(r.right(), r.bottom() - cut);
    path.lineTo(r.right() - cut, r.bottom());
    path.lineTo(r.left() + cut, r.bottom());
    path.lineTo(r.left(), r.bottom() - cut);
    path.lineTo(r.left(), r.top() + cut);
    path.closeSubpath();
    return path;
}

} // namespace

void PaintStopButton(QPainter& painter, bool hover, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 2);
    const qreal cut = 2;
    // The same dark seat and gloss as the command bars, so it reads as one of them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArtKit::kCommandSeat);
    painter.drawPath(Chamfered(r.adjusted(-0.5, 0.5, 0.5, 1.0), cut));

    const QLinearGradient fill = ArtKit::CommandGloss(r.topLeft(), r.bottomLeft(), hover);
    // The rim and the light line under it are fills, not strokes: a one-pixel pen is drawn
    // by another rasterizer than a two-pixel one, and the two densities would differ.
    const QRectF outer = r.adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.setBrush(ArtKit::kCommandRim);
    painter.drawPath(Chamfered(outer, cut + 0.5));
    painter.setBrush(fill);
    painter.drawPath(Chamfered(outer.adjusted(1, 1, -1, -1), cut));
    painter.fillRect(
        QRectF(outer.left() + cut + 1, outer.top() + 1, outer.width() - 2 * cut - 2, 1),
        ArtKit::kCommandHighlight);

    // The stop sign, centred, with the light shadow the bars' labels have.
    const QColor ink = hover ? ArtKit::kHoverGreen : ArtKit::kInk;
    const qreal side = 8;
    const QRectF sign(qRound(r.center().x() - side / 2), qRound(r.center().y() - side / 2), side,
                      side);
    painter.setPen(Qt::NoPen);
    painter.fillRect(sign.translated(0, 1), QColor(255, 255, 255, 140));
    painter.fillRect(sign, ink);
    painter.restore();
}
