/*
 * Paints the main window's 630 x 530 background by layering private painters from back to front:
 * frame, title, glyph recess, dark panel, white work area with its status strip and badge, right
 * column and footer. PaintWindowBackground fixes that order, since each layer covers part of the
 * one before. It brackets the whole drawing with save and restore, so its pen, brush and
 * antialiasing never reach the caller. The shared rectangles tie the layers together: the panel
 * leaves an 8 pixel frame margin on the left, right and bottom, and the work area sits inside the
 * panel.
 */
#include "WindowBackground.h"

#include "ArtKit.h"
#include "ConsoleDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QRectF kWindow(0, 0, 630, 530);
const QRectF kPanel(8, 84, 614, 438);
const QRectF kWorkArea(18, 92, 415, 364);
// The status strip runs from this line to the work area's bottom at 92 + 364 = 456, so it is 44
// pixels tall.
const qreal kStatusStripTop = 412;

void PaintFrame(QPainter& painter)
{
    // The gradient spans the whole window, but the panel painted later hides its middle, so only
    // the margins and the title band show it.
    QLinearGradient frame(kWindow.topLeft(), kWindow.bottomLeft());
    frame.setColorAt(0.0, QColor(0xc4, 0x1e, 0x82));
    frame.setColorAt(0.06, ArtKit::kMagenta);
    frame.setColorAt(0.55, QColor(0x8a, 0x10, 0x58));
    frame.setColorAt(1.0, QColor(0x5a, 0x07, 0x38));
    painter.fillRect(kWindow, frame);

    // A soft light from the upper left, so the frame is not a flat sheet.
    QRadialGradient light(QPointF(120, -60), 520);
    // The centre lies 60 pixels above the window, so the brightest point is never inside it and
    // only the fading outer part of the 520 pixel radius lands on the frame.
    light.setColorAt(0.0, QColor(255, 170, 220, 70));
    light.setColorAt(1.0, QColor(255, 170, 220, 0));
    painter.fillRect(kWindow, light);

    ArtKit::Stripes(painter, kWindow, 34, 10);

    // Crisp outer edge: a dark line with a light one inside it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x30, 0x02, 0x1c), 1));
    // Inset by half a pixel so the 1 pixel pen covers exactly the outermost row and column of
    // pixels instead of straddling two.
    painter.drawRect(kWindow.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // The highlights start one pixel in, just inside the dark edge, and run along the top and the
    // left side only.
    painter.drawLine(QPointF(1, 1.5), QPointF(629, 1.5));
    painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
    painter.drawLine(QPointF(1.5, 2), QPointF(1.5, 528));
}

void PaintTitle(QPainter& painter)
{
    const QPainterPath name = ArtKit::TextPath(QStringLiteral("Kestrom Tovenar"),
                                               ArtKit::Font(17, true), QPointF(16, 22), true);
    QLinearGradient fill(QPointF(0, 8), QPointF(0, 23));
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(1.0, QColor(0xff, 0xd6, 0xec));
    ArtKit::ShadowedText(painter, name, fill, QColor(0x3a, 0x00, 0x22, 170), QPointF(1, 1));

    const QFont small = ArtKit::Font(10, false);
    // The tagline starts 12 pixels after the title's measured width, so it follows the title
    // whatever width the font gives it; a title 150 wide puts it at x 16 + 150 + 12 = 178.
    const QPainterPath tagline =
        ArtKit::TextPath(QStringLiteral("video converter for PSP"), small,
                         QPointF(16 + name.boundingRect().width() + 12, 21), true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 205, 232, 170));
    painter.drawPath(tagline);
}

void PaintWindowButtonsWell(QPainter& painter)
{
    // A darker recess behind the minimise and close glyphs keeps them legible.
    const QRectF well(579.5, 2.5, 42, 19);
    QLinearGradient shade(well.topLeft(), well.bottomLeft());
    shade.setColorAt(0.0, QColor(0x28, 0x00, 0x16, 150));
    shade.setColorAt(1.0, QColor(0x28, 0x00, 0x16, 95));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(well, 5, 5);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(Qt::NoBrush);
    // A faint lip just below the well's bottom edge at 21.5.
    painter.drawLine(QPointF(583, 22), QPointF(618, 22));
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // Divider between the glyphs: the window picture table puts minimise at x 586 to 596 and close
    // at 604 to 614, so 600.5 falls midway in the gap.
    painter.drawLine(QPointF(600.5, 6), QPointF(600.5, 18));
}

void PaintPanel(QPainter& painter)
{
    // Shadow of the frame falling into the recessed panel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2a, 0x00, 0x18, 110));
    // The ring grows 1.5 pixels on every side and its radius grows from 10 to 11.5, so its corners
    // stay concentric with the panel's. The lighter copy below is shifted down, so it shows only
    // as a lip along the bottom edge.
    painter.drawRoundedRect(kPanel.adjusted(-1.5, -1.5, 1.5, 1.5), 11.5, 11.5);
    painter.setBrush(QColor(255, 255, 255, 38));
    painter.drawRoundedRect(kPanel.adjusted(-0.5, 0.5, 0.5, 1.5), 10.5, 10.5);

    QPainterPath panel;
    panel.addRoundedRect(kPanel, 10, 10);
    painter.save();
    // Clipping to the rounded panel keeps the rectangular fills out of its corners. The restore
    // drops the clip before the outline, which has to cover the edge itself.
    painter.setClipPath(panel);
    QLinearGradient base(kPanel.topLeft(), kPanel.bottomLeft());
    base.setColorAt(0.0, QColor(0x3c, 0x3c, 0x42));
    base.setColorAt(0.4, QColor(0x30, 0x30, 0x35));
    base.setColorAt(1.0, QColor(0x23, 0x23, 0x27));
    painter.fillRect(kPanel, base);
    ArtKit::BrushedRows(painter, kPanel, 0x7a11, 9);
    QRadialGradient sheen(QPointF(520, 110), 260);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 22));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(kPanel, sheen);
    // Inner shadow along the top edge: the panel sits below the frame.
    QLinearGradient inner(QPointF(0, kPanel.top()), QPointF(0, kPanel.top() + 7));
    inner.setColorAt(0.0, QColor(0, 0, 0, 120));
    inner.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(QRectF(kPanel.left(), kPanel.top(), kPanel.width(), 7), inner);
    painter.restore();

    painter.setPen(QPen(QColor(0x12, 0x12, 0x14), 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle and the radius are both inset by half a pixel, so the 1 pixel stroke lies on
    // the panel's edge pixels.
    painter.drawRoundedRect(kPanel.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

void PaintPersonIcon(QPainter& painter)
{
    // A rounded badge at the left end of the status strip, holding a person.
    const QRectF badge(29.5, 419.5, 40, 30);
    QLinearGradient face(badge.topLeft(), badge.bottomLeft());
    face.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    face.setColorAt(1.0, QColor(0xe4, 0xe4, 0xea));
    painter.setPen(QPen(QColor(0xb4, 0xb4, 0xbe), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(badge, 7, 7);

    QLinearGradient body(QPointF(0, 423), QPointF(0, 447));
    body.setColorAt(0.0, ArtKit::kMagentaLight);
    body.setColorAt(1.0, ArtKit::kMagentaDeep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(QPointF(49.5, 428.5), 5.2, 5.2);
    QPainterPath shoulders;
    shoulders.moveTo(38.5, 446.5);
    shoulders.cubicTo(38.5, 437.0, 43.5, 435.5, 49.5, 435.5);
    shoulders.cubicTo(55.5, 435.5, 60.5, 437.0, 60.5, 446.5);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
}

void PaintWorkArea(QPainter& painter)
{
    // A thin dark ring and a faint light lip make the white sheet sit in the panel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    // The same shadow ring and light lip as the panel's, with the radius grown from 7 to 8.5 along
    // with the 1.5 pixel margin.
    painter.drawRoundedRect(kWorkArea.adjusted(-1.5, -1.5, 1.5, 1.5), 8.5, 8.5);
    painter.setBrush(QColor(255, 255, 255, 30));
    painter.drawRoundedRect(kWorkArea.adjusted(-1, 0, 1, 2.5), 8.5, 8.5);

    QPainterPath sheet;
    sheet.addRoundedRect(kWorkArea, 7, 7);
    painter.save();
    // The clip rounds the strip's lower corners along with the sheet. Restore lifts it, so the
    // badge painted afterwards is not cut.
    painter.setClipPath(sheet);
    // Plain white, so the white group boxes and the placeholder sit on it seamlessly.
    painter.fillRect(kWorkArea, Qt::white);

    const QRectF strip(kWorkArea.left(), kStatusStripTop, kWorkArea.width(),
                       kWorkArea.bottom() - kStatusStripTop);
    QLinearGradient grey(strip.topLeft(), strip.bottomLeft());
    grey.setColorAt(0.0, QColor(0xee, 0xee, 0xf2));
    grey.setColorAt(1.0, QColor(0xd6, 0xd6, 0xdd));
    painter.fillRect(strip, grey);
    // A dark hairline with a white one under it forms the groove that separates the strip from the
    // sheet above.
    painter.fillRect(QRectF(strip.left(), strip.top(), strip.width(), 1), QColor(0xc2, 0xc2, 0xca));
    painter.fillRect(QRectF(strip.left(), strip.top() + 1, strip.width(), 1),
                     QColor(255, 255, 255));
    painter.restore();

    // Painted last so the badge lies over the strip; its span from y 419.5 to 449.5 falls within
    // the strip's 412 to 456.
    PaintPersonIcon(painter);
}

void PaintRightColumn(QPainter& painter)
{
    // A quiet emblem above the commands: the console, engraved in the panel.
    painter.save();
    // The opacity is scoped by save and restore, so the caption and dividers below are drawn fully
    // opaque.
    painter.setOpacity(0.9);
    PaintConsole(painter, QRectF(482, 104, 100, 46));
    painter.restore();

    const QFont caption = ArtKit::Font(10, true);
    const QString text = QStringLiteral("VIDEO  \u2192  PSP");
    const qreal width = ArtKit::TextWidth(text, caption);
    // The console spans x 482 to 582, so its centre is 532; subtracting half the measured width
    // centres the caption under it.
    const QPainterPath path = ArtKit::TextPath(text, caption, QPointF(532 - width / 2, 170));
    ArtKit::ShadowedText(painter, path, QColor(0x9c, 0x9c, 0xa6), QColor(0, 0, 0, 150),
                         QPointF(0, 1));

    // Hairline dividers that frame the command column.
    for (qreal y : {177.5, 464.5}) {
        // The dividers span x 447 to 617, the command column's width of 170 in the window picture
        // table, and the gradient fades them out at both ends. At y 177.5 a divider sits just
        // above the first command bar at 183, and at 464.5 just below the Go bar's bottom at 421 +
        // 37 = 458.
        QLinearGradient line(QPointF(447, 0), QPointF(617, 0));
        line.setColorAt(0.0, QColor(255, 255, 255, 0));
        line.setColorAt(0.5, QColor(255, 255, 255, 40));
        line.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.setPen(QPen(QBrush(line), 1));
        painter.drawLine(QPointF(447, y), QPointF(617, y));
    }
}

void PaintFooter(QPainter& painter)
{
    const QFont small = ArtKit::Font(10, false);
    const QString text = QStringLiteral("Kestrom Tovenar 2.00");
    const qreal width = ArtKit::TextWidth(text, small);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x80, 0x80, 0x8a));
    // Right-aligned: the text ends at x 610 whatever its measured width.
    painter.drawPath(ArtKit::TextPath(text, small, QPointF(610 - width, 502), true));
}

} // namespace

void PaintWindowBackground(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFrame(painter);
    PaintTitle(painter);
    PaintWindowButtonsWell(painter);
    PaintPanel(painter);
    PaintWorkArea(painter);
    PaintRightColumn(painter);
    PaintFooter(painter);
    painter.restore();
}
