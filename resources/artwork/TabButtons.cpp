/*
 * Draws the two step tabs, raised or pressed. PaintTab insets the rectangle by half a pixel, then
 * draws the body, an icon plate with a plus or a pencil, and two lines of text. The down flag
 * chooses the colours, inner shading and plate style. TabShape's path is used for the fill, the
 * shading clip and the outline, so all three match.
 */
#include "TabButtons.h"

#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QPainterPath TabShape(const QRectF& r)
{
    // Rounder at the top than at the foot, where the tab meets the panel.
    const qreal top = 7;
    const qreal foot = 3;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + top);
    // The path runs clockwise from the left side. Each arcTo uses a square twice the radius in its
    // corner, and a negative sweep turns clockwise on screen.
    path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    path.lineTo(r.right() - top, r.top());
    path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(r.right(), r.bottom() - foot);
    path.arcTo(QRectF(r.right() - 2 * foot, r.bottom() - 2 * foot, 2 * foot, 2 * foot), 0, -90);
    path.lineTo(r.left() + foot, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * foot, 2 * foot, 2 * foot), 270, -90);
    path.closeSubpath();
    return path;
}

void PaintBody(QPainter& painter, const QRectF& r, bool down)
{
    const QPainterPath shape = TabShape(r);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    if (down) {
        // Pressed tabs lighten toward the foot, the reverse of the raised fill, which darkens
        // downward.
        fill.setColorAt(0.0, QColor(0x3e, 0x05, 0x0f));
        fill.setColorAt(0.35, QColor(0x58, 0x08, 0x17));
        fill.setColorAt(1.0, QColor(0x6c, 0x0c, 0x1e));
    } else {
        fill.setColorAt(0.0, QColor(0xbc, 0x27, 0x40));
        fill.setColorAt(0.5, QColor(0x92, 0x14, 0x2a));
        fill.setColorAt(1.0, QColor(0x6a, 0x0a, 0x1b));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(shape);

    painter.save();
    // The clip keeps the rectangular fills below inside the rounded corners.
    painter.setClipPath(shape);
    if (down) {
        // Pressed in: shadow under the top edge, a lit line at the foot.
        QLinearGradient inner(r.topLeft(), r.topLeft() + QPointF(0, 9));
        inner.setColorAt(0.0, QColor(0, 0, 0, 140));
        inner.setColorAt(1.0, QColor(0, 0, 0, 0));
        // A 9-pixel band under the top fades from alpha 140 to clear.
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), 9), inner);
        QLinearGradient glow(QPointF(r.left(), 0), QPointF(r.right(), 0));
        glow.setColorAt(0.0, QColor(0xff, 0x5c, 0xae, 0));
        glow.setColorAt(0.5, QColor(0xff, 0x5c, 0xae, 255));
        glow.setColorAt(1.0, QColor(0xff, 0x5c, 0xae, 0));
        // The 2.5-pixel foot line is brightest in the middle and clear at both sides.
        painter.fillRect(QRectF(r.left(), r.bottom() - 2.5, r.width(), 2.5), glow);
    } else {
        QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
        gloss.setColorAt(0.0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 8));
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), gloss);
        // A dark alpha of 14 with a light alpha of 0 makes every third row slightly darker.
        ArtKit::Stripes(painter, r, 14, 0);
    }
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x2a, 0x02, 0x0b), 1));
    // The outline comes after the clip is restored, so the half of the pen outside the shape shows
    // too.
    painter.drawPath(shape);
    if (!down) {
        painter.setPen(QPen(QColor(255, 200, 210, 110), 1));
        // The line ends 6 pixels short of each side, inside the 7-pixel top corners.
        painter.drawLine(QPointF(r.left() + 6, r.top() + 1.5),
                         QPointF(r.right() - 6, r.top() + 1.5));
    }
}

void PaintPlus(QPainter& painter, QPointF centre, const QColor& ink)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(centre.x() - 7, centre.y() - 1.9, 14, 3.8), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(centre.x() - 1.9, centre.y() - 7, 3.8, 14), 1.2, 1.2);
}

void PaintPencil(QPainter& painter, QPointF centre, const QColor& ink)
{
    painter.save();
    painter.translate(centre);
    // After rotating by -45 the local x axis points up-right, so the tip at negative x points
    // down-left.
    painter.rotate(-45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Shaft, ferrule gap, eraser and a sharpened tip pointing down-left.
    painter.drawRect(QRectF(-4.5, -2.3, 8.0, 4.6));
    painter.drawRoundedRect(QRectF(4.6, -2.3, 3.4, 4.6), 1.2, 1.2);
    QPainterPath tip;
    tip.moveTo(-5.4, -2.3);
    tip.lineTo(-10.2, 0);
    tip.lineTo(-5.4, 2.3);
    tip.closeSubpath();
    painter.drawPath(tip);
    painter.restore();
}

void PaintIconPlate(QPainter& painter, QPointF centre, bool down)
{
    const qreal radius = 14;
    if (down) {
        // The halo keeps alpha 110 out to 60 percent of its 19-pixel radius and then fades out, so
        // it shows as a ring outside the 14-pixel plate.
        QRadialGradient halo(centre, radius + 5);
        halo.setColorAt(0.6, QColor(0xff, 0x4c, 0xa6, 110));
        halo.setColorAt(1.0, QColor(0xff, 0x4c, 0xa6, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, radius + 5, radius + 5);
        // The gradient centre 4 left and 5 up lights the plate from the upper left.
        QRadialGradient plate(centre - QPointF(4, 5), radius * 1.6);
        plate.setColorAt(0.0, QColor(0xff, 0x6e, 0xbb));
        plate.setColorAt(0.55, QColor(0xd0, 0x1f, 0x82));
        plate.setColorAt(1.0, QColor(0x86, 0x0a, 0x4e));
        painter.setBrush(plate);
        painter.setPen(QPen(QColor(255, 220, 240, 200), 1));
    } else {
        painter.setBrush(QColor(0x30, 0x02, 0x0c, 90));
        painter.setPen(QPen(QColor(255, 255, 255, 45), 1));
    }
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

void PaintTab(QPainter& painter, TabKind kind, bool down, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset on all sides puts the one-pixel outline on pixel centres.
    const QRectF body(0.5, 0.5, size.width() - 1, size.height() - 1);
    PaintBody(painter, body, down);

    // The plate's right edge is at x 36, and the text starts at x 42.
    const QPointF plate(22, 25);
    PaintIconPlate(painter, plate, down);
    const QColor ink = down ? QColor(255, 255, 255) : QColor(255, 214, 226, 120);
    if (kind == TabKind::AddVideo)
        PaintPlus(painter, plate, ink);
    else
        PaintPencil(painter, plate + QPointF(0.5, -0.5), ink);

    const bool add = kind == TabKind::AddVideo;
    // The 9-pixel step line sits on baseline 21, and the 11-pixel label below it sits on baseline
    // 35.
    const QPainterPath step =
        ArtKit::TextPath(add ? QStringLiteral("STEP 1") : QStringLiteral("STEP 2"),
                         ArtKit::Font(9, true), QPointF(42, 21));
    const QPainterPath label =
        ArtKit::TextPath(add ? QStringLiteral("Add Video") : QStringLiteral("Output"),
                         ArtKit::Font(11, true), QPointF(42, 35));
    const QColor stepInk = down ? QColor(0xff, 0x9c, 0xcc) : QColor(0xff, 0xbe, 0xd2, 150);
    const QColor labelInk = down ? QColor(255, 255, 255) : QColor(255, 236, 242, 190);
    ArtKit::ShadowedText(painter, step, stepInk, QColor(0x20, 0, 0x08, 150), QPointF(0, 1));
    ArtKit::ShadowedText(painter, label, labelInk, QColor(0x20, 0, 0x08, 170), QPointF(0, 1));
    painter.restore();
}
