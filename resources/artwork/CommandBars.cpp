/*
 * Draws one command bar. PaintCommandBar draws the bar body, picks black or green ink by hover,
 * then draws the command's icon and its label. Icons, label baselines and chevrons use fixed
 * coordinates that do not scale with the size; the corner radius and divider depend only on
 * whether the bar is taller than 30. Only the outer function saves and restores the painter.
 */
#include "CommandBars.h"

#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

void PaintBar(QPainter& painter, const QRectF& r, bool hover)
{
    // Bars above 30 pixels get radius 7 and the divider at 44.5, others radius 5 and the divider
    // at 35.5.
    const qreal radius = r.height() > 30 ? 7 : 5;
    // A dark seat under the bar sets it into the panel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArtKit::kCommandSeat);
    // The seat reaches half a pixel past each side and a pixel below the bar, so it shows as a
    // dark edge at the sides and foot.
    painter.drawRoundedRect(r.adjusted(-0.5, 0.5, 0.5, 1.0), radius + 0.5, radius + 0.5);

    const QLinearGradient fill = ArtKit::CommandGloss(r.topLeft(), r.bottomLeft(), hover);
    painter.setBrush(fill);
    painter.setPen(QPen(ArtKit::kCommandRim, 1));
    painter.drawRoundedRect(r, radius, radius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ArtKit::kCommandHighlight, 1));
    // The highlight stops short by the radius at each end so it stays inside the rounded corners.
    painter.drawLine(QPointF(r.left() + radius, r.top() + 1),
                     QPointF(r.right() - radius, r.top() + 1));

    // Divider between the icon and the label.
    const qreal divider = r.height() > 30 ? 44.5 : 35.5;
    painter.setPen(QPen(QColor(0xa0, 0x3a, 0x6e, 120), 1));
    painter.drawLine(QPointF(divider, r.top() + 5), QPointF(divider, r.bottom() - 5));
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // A dark line with a light line one pixel to its right forms an engraved groove.
    painter.drawLine(QPointF(divider + 1, r.top() + 5), QPointF(divider + 1, r.bottom() - 5));
}

void PaintAddIcon(QPainter& painter, const QColor& ink)
{
    // A page with a folded corner, and a plus in front of its lower right.
    QPainterPath page;
    page.moveTo(10.5, 5.5);
    page.lineTo(18.5, 5.5);
    page.lineTo(22.5, 9.5);
    page.lineTo(22.5, 22.5);
    page.lineTo(10.5, 22.5);
    page.closeSubpath();
    painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawPath(page);
    // Draws the fold from the notch cut into the outline between (18.5, 5.5) and (22.5, 9.5).
    painter.drawPolyline(QPolygonF({QPointF(18.5, 5.5), QPointF(18.5, 9.5), QPointF(22.5, 9.5)}));
    painter.setPen(QPen(ink, 0.9));
    for (qreal y : {12.5, 15.0, 17.5})
        painter.drawLine(QPointF(12.5, y), QPointF(y < 17 ? 20.5 : 16.5, y));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf6, 0xc0, 0xda));
    painter.drawEllipse(QPointF(23, 19.5), 6.2, 6.2);
    painter.setBrush(ink);
    // Both 8.8-pixel bars are centred on the disc centre (23, 19.5): 18.6 + 4.4 and 15.1 + 4.4.
    painter.drawRoundedRect(QRectF(18.6, 18.2, 8.8, 2.6), 0.8, 0.8);
    painter.drawRoundedRect(QRectF(21.7, 15.1, 2.6, 8.8), 0.8, 0.8);
}

void PaintDeleteIcon(QPainter& painter, const QColor& ink)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(10, 12.2, 15, 3.6), 1.2, 1.2);
}

void PaintDeleteAllIcon(QPainter& painter, const QColor& ink)
{
    // A circle crossed by a short line: nothing left.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 2.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(17.5, 14), 6.6, 6.6);
    painter.drawLine(QPointF(12.9, 18.6), QPointF(22.1, 9.4));
}

void PaintGoIcon(QPainter& painter, const QColor& ink)
{
    const QPointF centre(23, 18.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 2.2));
    painter.drawEllipse(centre, 10.5, 10.5);
    QPainterPath play;
    play.moveTo(centre + QPointF(-3.6, -6));
    play.lineTo(centre + QPointF(6.4, 0));
    play.lineTo(centre + QPointF(-3.6, 6));
    play.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(play);
}

void PaintLabel(QPainter& painter, Command command, const QColor& ink, QSizeF size)
{
    QPainterPath text;
    if (command == Command::Go) {
        const QFont font = ArtKit::Font(21, true);
        const QString word = QStringLiteral("GO");
        // Centres the word between x 46, where the other labels start, and the right edge; at
        // width 200 the centre is 123.
        const qreal centre = (46 + size.width()) / 2;
        text =
            ArtKit::TextPath(word, font, QPointF(centre - ArtKit::TextWidth(word, font) / 2, 26));
        // Chevrons after the word point the way.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The chevrons stay at x 141 and 149 whatever the size; each is 5 wide and 10 tall.
        for (qreal x : {141.0, 149.0})
            painter.drawPolyline(
                QPolygonF({QPointF(x, 13.5), QPointF(x + 5, 18.5), QPointF(x, 23.5)}));
    } else {
        const QString label = command == Command::AddFile  ? QStringLiteral("Add file")
                              : command == Command::Delete ? QStringLiteral("Delete")
                                                           : QStringLiteral("Delete all");
        text = ArtKit::TextPath(label, ArtKit::Font(12, true), QPointF(46, 18));
    }
    ArtKit::ShadowedText(painter, text, ink, QColor(255, 255, 255, 140), QPointF(0, 1));
}

} // namespace

void PaintCommandBar(QPainter& painter, Command command, bool hover, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts one-pixel strokes on pixel centres, and the bar ends 1.5 above the
    // bottom, so the seat hanging a pixel lower still fits inside the size.
    PaintBar(painter, QRectF(0.5, 0.5, size.width() - 1, size.height() - 2), hover);
    const QColor ink = hover ? ArtKit::kHoverGreen : ArtKit::kInk;
    switch (command) {
    case Command::AddFile:
        PaintAddIcon(painter, ink);
        break;
    case Command::Delete:
        PaintDeleteIcon(painter, ink);
        break;
    case Command::DeleteAll:
        PaintDeleteAllIcon(painter, ink);
        break;
    case Command::Go:
        PaintGoIcon(painter, ink);
        break;
    }
    PaintLabel(painter, command, ink, size);
    painter.restore();
}
