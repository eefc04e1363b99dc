/*
 * Draws the empty-list picture in fixed coordinates centred on x 210. It shows a slanted gradient
 * title with a grey tagline, a flattened glow behind the console, and three numbered step cards.
 * PaintPlaceholder turns antialiasing on and restores the painter at the end. The helpers leave
 * their pen and brush changed.
 */
#include "Placeholder.h"

#include "ArtKit.h"
#include "ConsoleDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

const qreal kCentreX = 210;

void PaintHeading(QPainter& painter)
{
    const QFont title = ArtKit::Font(24, true);
    const QString name = QStringLiteral("Kestrom Tovenar");
    const qreal width = ArtKit::TextWidth(name, title);
    const QPainterPath path =
        ArtKit::TextPath(name, title, QPointF(kCentreX - width / 2 + 3, 44), true);
    // The gradient runs from y 26 to 46, down past the baseline at 44.
    QLinearGradient fill(QPointF(0, 26), QPointF(0, 46));
    fill.setColorAt(0.0, ArtKit::kMagentaLight);
    fill.setColorAt(1.0, ArtKit::kMagentaDeep);
    ArtKit::ShadowedText(painter, path, fill, QColor(0x60, 0x08, 0x3c, 40), QPointF(0, 1.5));

    const QFont small = ArtKit::Font(11, false);
    const QString tagline = QStringLiteral("Your videos, ready for the PSP");
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x80, 0x80, 0x8c));
    painter.drawPath(ArtKit::TextPath(
        tagline, small, QPointF(kCentreX - ArtKit::TextWidth(tagline, small) / 2, 63)));
}

void PaintStage(QPainter& painter)
{
    // A soft magenta glow behind the console lifts it off the white page.
    QRadialGradient glow(QPointF(kCentreX, 124), 170);
    glow.setColorAt(0.0, QColor(0xd8, 0x2c, 0x8e, 46));
    glow.setColorAt(1.0, QColor(0xd8, 0x2c, 0x8e, 0));
    painter.save();
    painter.translate(kCentreX, 124);
    // Squeezing to 42 percent about (210, 124) turns the 340-wide glow disc into an ellipse about
    // 143 high.
    painter.scale(1.0, 0.42);
    painter.translate(-kCentreX, -124);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(kCentreX, 124), 170, 170);
    painter.restore();
    // The body is 236 by 100, spanning x 92 to 328 and y 78 to 178.
    PaintConsole(painter, QRectF(kCentreX - 118, 78, 236, 100));
}

void PaintStep(QPainter& painter, int number, const QString& text, qreal top)
{
    // A row 340 wide from x 40.5 centres on 210.5; the radius of 15 on a 30-high row rounds its
    // ends fully.
    const QRectF row(40.5, top + 0.5, 340, 30);
    QLinearGradient card(row.topLeft(), row.bottomLeft());
    card.setColorAt(0.0, QColor(0xfb, 0xf4, 0xf8));
    card.setColorAt(1.0, QColor(0xf3, 0xe6, 0xee));
    painter.setPen(QPen(QColor(0xe6, 0xcc, 0xda), 1));
    painter.setBrush(card);
    painter.drawRoundedRect(row, 15, 15);

    const QPointF badge(row.left() + 15, row.center().y());
    QRadialGradient disc(badge - QPointF(3, 4), 16);
    disc.setColorAt(0.0, ArtKit::kMagentaLight.lighter(118));
    disc.setColorAt(1.0, ArtKit::kMagentaDeep);
    painter.setPen(QPen(QColor(255, 255, 255), 1.5));
    painter.setBrush(disc);
    painter.drawEllipse(badge, 12.5, 12.5);

    // Whole-pixel baselines keep the letters sharp at 1x.
    const qreal baseline = std::round(badge.y() + 5);
    const QFont digitFont = ArtKit::Font(13, true);
    const QString digit = QString::number(number);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(ArtKit::TextPath(
        digit, digitFont, QPointF(badge.x() - ArtKit::TextWidth(digit, digitFont) / 2, baseline)));

    painter.setBrush(QColor(0x2c, 0x2c, 0x34));
    // The text starts at x 78.5, 10.5 pixels right of the badge's edge at 68.
    painter.drawPath(
        ArtKit::TextPath(text, ArtKit::Font(13, false), QPointF(row.left() + 38, baseline)));
}

} // namespace

void PaintPlaceholder(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintHeading(painter);
    PaintStage(painter);
    PaintStep(painter, 1, QStringLiteral("Add your videos"), 200);
    PaintStep(painter, 2, QStringLiteral("Set the output parameters"), 238);
    PaintStep(painter, 3, QStringLiteral("Click GO to convert the video to PSP (MP4)"), 276);
    painter.restore();
}
