#include "AboutBackground.h"

#include "ArtKit.h"
#include "ConsoleDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QRectF kBox(0, 0, 300, 266);

void PaintGround(QPainter& painter)
{
    QLinearGradient ground(kBox.topLeft(), kBox.bottomLeft());
    ground.setColorAt(0.0, QColor(0x3a, 0x3a, 0x40));
    ground.setColorAt(0.45, QColor(0x2c, 0x2c, 0x31));
    ground.setColorAt(1.0, QColor(0x22, 0x22, 0x26));
    painter.fillRect(kBox, ground);
    QRadialGradient light(QPointF(60, -40), 260);
    light.setColorAt(0.0, QColor(255, 255, 255, 26));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(kBox, light);
    ArtKit::Stripes(painter, kBox, 30, 6);
}

void PaintTitle(QPainter& painter)
{
    PaintConsole(painter, QRectF(16, 18, 62, 28));
    const QPainterPath name = ArtKit::TextPath(QStringLiteral("Kestrom Tovenar"),
                                               ArtKit::Font(20, true), QPointF(90, 40), true);
    QLinearGradient fill(QPointF(0, 24), QPointF(0, 42));
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(1.0, QColor(0xe4, 0xe4, 0xea));
    ArtKit::ShadowedText(painter, name, fill, QColor(0, 0, 0, 170), QPointF(1, 1.5));

    QLinearGradient rule(QPointF(90, 0), QPointF(284, 0));
    rule.setColorAt(0.0, QColor(0xe0, 0x3a, 0x98, 220));
    rule.setColorAt(1.0, QColor(0xe0, 0x3a, 0x98, 0));
    painter.fillRect(QRectF(90, 50, 194, 1.5), rule);
}

void PaintBand(QPainter& painter)
{
    const QRectF band(0, 101, 300, 13);
    QLinearGradient fill(band.topLeft(), band.bottomLeft());
    fill.setColorAt(0.0, QColor(0xc6, 0x22, 0x84));
    fill.setColorAt(0.5, ArtKit::kMagenta);
    fill.setColorAt(1.0, QColor(0x6a, 0x08, 0x42));
    painter.fillRect(band, fill);
    ArtKit::Stripes(painter, band, 40, 12);
    painter.fillRect(QRectF(0, band.top() - 1, 300, 1), QColor(0, 0, 0, 120));
    painter.fillRect(QRectF(0, band.top(), 300, 1), QColor(255, 190, 226, 150));
    painter.fillRect(QRectF(0, band.bottom(), 300, 1), QColor(0, 0, 0, 140));
}

void PaintMailMark(QPainter& painter, QPointF topLeft)
{
    const QRectF envelope(topLeft.x() + 0.5, topLeft.y() + 1.5, 14, 10);
    painter.setPen(QPen(QColor(0xe0, 0x6a, 0xb0), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(envelope, 1.5, 1.5);
    painter.drawPolyline(
        QPolygonF({envelope.topLeft() + QPointF(0.5, 0.5), envelope.center() + QPointF(0, 1),
                   envelope.topRight() + QPointF(-0.5, 0.5)}));
}

void PaintWebMark(QPainter& painter, QPointF topLeft)
{
    const QPointF centre = topLeft + QPointF(7.5, 6.5);
    painter.setPen(QPen(QColor(0xe0, 0x6a, 0xb0), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 6, 6);
    painter.drawEllipse(centre, 2.6, 6);
    painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
}

void PaintContinuePlate(QPainter& painter)
{
    // The flat Continue button draws only its green caption; a light plate
    // under it makes it read as a button and keeps the green legible.
    const QRectF plate(208.5, 225.5, 72, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawRoundedRect(plate.translated(0, 1), 5, 5);
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    face.setColorAt(0.0, QColor(0xfa, 0xfa, 0xfc));
    face.setColorAt(1.0, QColor(0xd8, 0xd8, 0xde));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(0x14, 0x14, 0x16), 1));
    painter.drawRoundedRect(plate, 5, 5);
}

} // namespace

void PaintAboutBackground(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintGround(painter);
    PaintTitle(painter);
    PaintBand(painter);
    PaintMailMark(painter, QPointF(11, 153));
    PaintWebMark(painter, QPointF(11, 177));
    PaintContinuePlate(painter);
    painter.restore();
}
