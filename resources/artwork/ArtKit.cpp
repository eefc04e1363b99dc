/*
 * Holds the shared drawing helpers: DejaVu Sans fonts and their check, text turned into filled
 * paths, striped and brushed row fills, shadowed fills and the command gloss gradient. Text is
 * drawn as geometry through TextPath, then filled by ShadowedText or the caller. Each painting
 * helper saves and restores the painter around its own changes.
 */
#include "ArtKit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <cstdio>
#include <cstdlib>

namespace ArtKit {

QFont Font(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStretch(QFont::Unstretched);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void RequireFont()
{
    // QFontInfo reports the family actually matched, which differs from the requested name when a
    // substitute is picked.
    const QFontInfo info(Font(12, false));
    if (info.family() != QStringLiteral("DejaVu Sans")) {
        std::fprintf(stderr,
                     "artwork: the font DejaVu Sans is missing (got \"%s\"); "
                     "install the Debian package fonts-dejavu-core\n",
                     qPrintable(info.family()));
        std::exit(1);
    }
}

QPainterPath TextPath(const QString& text, const QFont& font, QPointF baseline, bool slanted)
{
    QPainterPath path;
    // Laying the text out at the origin makes the shear pivot on the baseline; a point 10 pixels
    // above it moves 2.1 pixels right.
    path.addText(QPointF(0, 0), font, text);
    QTransform transform;
    transform.translate(baseline.x(), baseline.y());
    if (slanted)
        transform.shear(-0.21, 0);
    return transform.map(path);
}

qreal TextWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

void Stripes(QPainter& painter, const QRectF& area, int darkAlpha, int lightAlpha)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int row = int(area.top()); row < int(area.bottom()); ++row) {
        // The phase follows absolute row numbers, not the area's top: phase 0 gets the dark row,
        // phase 1 the light row, and phase 2 is left alone.
        const int phase = row % 3;
        if (phase == 0)
            painter.fillRect(QRectF(area.left(), row, area.width(), 1), QColor(0, 0, 0, darkAlpha));
        else if (phase == 1)
            painter.fillRect(QRectF(area.left(), row, area.width(), 1),
                             QColor(255, 255, 255, lightAlpha));
    }
    painter.restore();
}

void BrushedRows(QPainter& painter, const QRectF& area, quint32 seed, int maxAlpha)
{
    QRandomGenerator random(seed);
    painter.save();
    for (int row = int(area.top()); row < int(area.bottom()); ++row) {
        // The draw of 0 to 2*maxAlpha is shifted to -maxAlpha..maxAlpha; with maxAlpha 6, a draw
        // of 2 becomes a black row at alpha 4, and 9 becomes a white row at alpha 3.
        const int level = int(random.bounded(2 * maxAlpha + 1)) - maxAlpha;
        const QColor tint = level >= 0 ? QColor(255, 255, 255, level) : QColor(0, 0, 0, -level);
        painter.fillRect(QRectF(area.left(), row, area.width(), 1), tint);
    }
    painter.restore();
}

void ShadowedText(QPainter& painter, const QPainterPath& text, const QBrush& fill,
                  const QColor& shadow, QPointF shadowOffset)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QColor soft = shadow;
    // A fainter copy at 1.6 times the offset and 45 percent alpha goes under the full shadow,
    // giving a two-step fade.
    soft.setAlphaF(shadow.alphaF() * 0.45);
    painter.setBrush(soft);
    painter.drawPath(text.translated(shadowOffset * 1.6));
    painter.setBrush(shadow);
    painter.drawPath(text.translated(shadowOffset));
    painter.setBrush(fill);
    painter.drawPath(text);
    painter.restore();
}

QLinearGradient CommandGloss(QPointF top, QPointF bottom, bool hover)
{
    QLinearGradient fill(top, bottom);
    // Hover adds 14 to each channel, clamped at 255, so 0xfe becomes 255.
    const int lift = hover ? 14 : 0;
    auto tone = [lift](int red, int green, int blue) {
        return QColor(qMin(255, red + lift), qMin(255, green + lift), qMin(255, blue + lift));
    };
    fill.setColorAt(0.0, tone(0xfe, 0xe6, 0xf1));
    fill.setColorAt(0.48, tone(0xf6, 0xb6, 0xd4));
    fill.setColorAt(0.52, tone(0xeb, 0x93, 0xbf));
    fill.setColorAt(1.0, tone(0xf3, 0xad, 0xcf));
    return fill;
}

} // namespace ArtKit
