/*
 * Draws the console, scaling every measure as a fraction of the body rectangle. PaintConsole saves
 * the painter and draws a flattened ground shadow. It then draws the shoulder keys, body, screen
 * and controls in that order, each layer covering the earlier ones, and restores the painter. The
 * helpers change pen and brush freely and rely on that outer save and restore.
 */
#include "ConsoleDrawing.h"

#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

void PaintBody(QPainter& painter, const QRectF& body)
{
    // A radius of 0.46 of the height makes the short ends almost semicircular.
    const qreal radius = body.height() * 0.46;
    QLinearGradient shell(body.topLeft(), body.bottomLeft());
    shell.setColorAt(0.0, QColor(0x62, 0x62, 0x6c));
    shell.setColorAt(0.18, QColor(0x3a, 0x3a, 0x42));
    shell.setColorAt(0.75, QColor(0x20, 0x20, 0x25));
    shell.setColorAt(1.0, QColor(0x12, 0x12, 0x15));
    const qreal edge = body.height() * 0.02;
    painter.setPen(QPen(QColor(0x0a, 0x0a, 0x0c), edge));
    painter.setBrush(shell);
    // The pen is 2 percent of the height, and the shape is inset by half of it, so the stroke's
    // outer edge lies on the body rectangle; at 100 high the pen is 2 wide and the inset 1.
    painter.drawRoundedRect(body.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius,
                            radius);

    {
        // A thin light rim along the top edge catches the light.
        QLinearGradient rimFade(body.topLeft(), body.bottomLeft());
        rimFade.setColorAt(0.0, QColor(255, 255, 255, 120));
        rimFade.setColorAt(0.5, QColor(255, 255, 255, 0));
        // The rim pen fades to clear by halfway down, so only the upper part of this inset outline
        // shows.
        painter.setPen(QPen(QBrush(rimFade), body.height() * 0.018));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = body.height() * 0.04;
        // Shrinking the radius by the inset keeps the rim concentric with the body's curve.
        painter.drawRoundedRect(body.adjusted(inset, inset, -inset, -inset), radius - inset,
                                radius - inset);
    }
}

void PaintScreen(QPainter& painter, const QRectF& body)
{
    const qreal width = body.width() * 0.52;
    const qreal height = body.height() * 0.62;
    // Centres the screen at 52 percent of the body width and 62 percent of its height; a 236 by
    // 100 body gives about 122.7 by 62.
    const QRectF screen(body.center().x() - width / 2, body.center().y() - height / 2, width,
                        height);
    const qreal bezel = body.height() * 0.045;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x06, 0x06, 0x08));
    // The bezel is the screen grown by 4.5 percent of the body height on each side, and the glass
    // is drawn over its middle.
    painter.drawRoundedRect(screen.adjusted(-bezel, -bezel, bezel, bezel), bezel * 1.2,
                            bezel * 1.2);

    QLinearGradient glow(screen.topLeft(), screen.bottomRight());
    glow.setColorAt(0.0, ArtKit::kMagentaLight.lighter(115));
    glow.setColorAt(0.55, ArtKit::kMagenta);
    glow.setColorAt(1.0, ArtKit::kMagentaDeep);
    painter.setBrush(glow);
    painter.drawRect(screen);

    const qreal side = screen.height() * 0.46;
    // Shifting the centre right by a tenth of the side puts the triangle's centroid within about 1
    // percent of the side from the screen centre.
    const QPointF centre = screen.center() + QPointF(side * 0.1, 0);
    QPainterPath play;
    play.moveTo(centre + QPointF(-side * 0.42, -side * 0.5));
    play.lineTo(centre + QPointF(side * 0.5, 0));
    play.lineTo(centre + QPointF(-side * 0.42, side * 0.5));
    play.closeSubpath();
    painter.setBrush(QColor(255, 255, 255, 245));
    painter.drawPath(play);

    {
        // Gloss: the upper left of the glass reflects a little light.
        QPainterPath gloss;
        gloss.moveTo(screen.topLeft());
        gloss.lineTo(screen.topLeft() + QPointF(screen.width() * 0.62, 0));
        // The gloss is a slanted band, 62 percent of the screen width at the top and 30 percent at
        // the bottom, at alpha 34.
        gloss.lineTo(screen.topLeft() + QPointF(screen.width() * 0.30, screen.height()));
        gloss.lineTo(screen.bottomLeft());
        gloss.closeSubpath();
        painter.setBrush(QColor(255, 255, 255, 34));
        painter.drawPath(gloss);
    }
}

void PaintControls(QPainter& painter, const QRectF& body)
{
    const qreal h = body.height();
    const QColor key(0x9a, 0x9a, 0xa4);
    const QColor keyDark(0x4a, 0x4a, 0x52);

    // Direction pad on the left.
    const QPointF pad(body.left() + body.width() * 0.115, body.center().y() - h * 0.08);
    const qreal arm = h * 0.13;
    const qreal thick = h * 0.085;
    painter.setPen(QPen(QColor(0x0c, 0x0c, 0x0e), h * 0.012));
    QLinearGradient padShade(pad - QPointF(0, arm), pad + QPointF(0, arm));
    padShade.setColorAt(0, key);
    padShade.setColorAt(1, keyDark);
    painter.setBrush(padShade);
    QPainterPath cross;
    cross.addRoundedRect(QRectF(pad.x() - thick / 2, pad.y() - arm, thick, 2 * arm), thick * 0.25,
                         thick * 0.25);
    cross.addRoundedRect(QRectF(pad.x() - arm, pad.y() - thick / 2, 2 * arm, thick), thick * 0.25,
                         thick * 0.25);
    // simplified() merges the overlapping bars, so the pen strokes only the cross's outside edge.
    painter.drawPath(cross.simplified());

    // Analogue nub under the pad.
    const QPointF nub(pad.x() + h * 0.02, body.center().y() + h * 0.27);
    // Gradient centres sit up and left of each key, lighting them from the upper left.
    QRadialGradient nubShade(nub - QPointF(h * 0.02, h * 0.02), h * 0.07);
    nubShade.setColorAt(0, key);
    nubShade.setColorAt(1, keyDark);
    painter.setBrush(nubShade);
    painter.drawEllipse(nub, h * 0.055, h * 0.055);

    // Four face buttons on the right, each with a hint of its colour.
    const QPointF face(body.right() - body.width() * 0.115, body.center().y() - h * 0.08);
    const qreal spread = h * 0.12;
    const qreal button = h * 0.052;
    // Buttons go above, right, below and left of the centre, matching the order of the accents.
    const QPointF offsets[] = {{0, -spread}, {spread, 0}, {0, spread}, {-spread, 0}};
    const QColor accents[] = {QColor(0x5c, 0xd6, 0x9c), QColor(0xf0, 0x6a, 0x7a),
                              QColor(0x7a, 0xa8, 0xf0), QColor(0xe8, 0x8c, 0xd8)};
    for (int i = 0; i < 4; ++i) {
        const QPointF at = face + offsets[i];
        QRadialGradient shade(at - QPointF(button * 0.4, button * 0.4), button * 1.4);
        shade.setColorAt(0, key);
        shade.setColorAt(1, keyDark);
        painter.setPen(QPen(QColor(0x0c, 0x0c, 0x0e), h * 0.012));
        painter.setBrush(shade);
        painter.drawEllipse(at, button, button);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accents[i]);
        painter.drawEllipse(at, button * 0.36, button * 0.36);
    }

    // Small start and select keys under the screen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x55, 0x55, 0x5e));
    const qreal keyY = body.bottom() - h * 0.1;
    // For a 236 by 100 body the two keys span x 136.9 to 146.9 and 155.8 to 165.8.
    for (qreal x : {0.58, 0.66}) {
        painter.drawRoundedRect(
            QRectF(body.left() + body.width() * x, keyY - h * 0.017, h * 0.1, h * 0.034), h * 0.017,
            h * 0.017);
    }
    painter.setBrush(QColor(0xd8, 0x2c, 0x8e, 200));
    painter.drawEllipse(QPointF(body.left() + body.width() * 0.38, keyY), h * 0.018, h * 0.018);
}

void PaintShoulderKeys(QPainter& painter, const QRectF& body)
{
    // The L and R keys peek out above the top corners.
    const qreal h = body.height();
    const qreal w = body.width();
    painter.setPen(QPen(QColor(0x0a, 0x0a, 0x0c), h * 0.015));
    painter.setBrush(QColor(0x3c, 0x3c, 0x44));
    // The second key's left edge is set so that its right edge lies 15 percent in from the right,
    // mirroring the first.
    for (qreal left : {body.left() + w * 0.15, body.right() - w * 0.15 - w * 0.14})
        painter.drawRoundedRect(QRectF(left, body.top() - h * 0.03, w * 0.14, h * 0.1), h * 0.04,
                                h * 0.04);
}

} // namespace

void PaintConsole(QPainter& painter, const QRectF& body)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    {
        QRadialGradient shadow(QPointF(body.center().x(), body.bottom()), body.width() * 0.5);
        shadow.setColorAt(0.0, QColor(0, 0, 0, 70));
        shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.save();
        painter.translate(body.center().x(), body.bottom());
        // Scaling y by 0.12 about the bottom centre flattens the round shadow; at width 236 it is
        // 236 wide and about 28 high.
        painter.scale(1.0, 0.12);
        painter.translate(-body.center().x(), -body.bottom());
        painter.drawEllipse(QPointF(body.center().x(), body.bottom()), body.width() * 0.5,
                            body.width() * 0.5);
        painter.restore();
    }
    // Shoulder keys go first, so the body hides their lower part.
    PaintShoulderKeys(painter, body);
    PaintBody(painter, body);
    PaintScreen(painter, body);
    PaintControls(painter, body);
    painter.restore();
}
