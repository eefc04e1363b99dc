/*
 * Paints what a video list cell shows over its picture and builds the cell's tooltip.
 * DrawCellMarks sets up the painter, then draws in order: the "making picture" placeholder, the
 * name strip, and the state badge. StateMarkColor decides which states get a badge. StateMarkRect
 * asks it first, so None and MakingPicture, whose colour is invalid, get an empty rectangle and no
 * badge. ItemToolTip reads the same state to choose the reason line.
 */
#include "ThumbCellMarks.h"

#include "ThumbItems.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The house colours of the artwork: magenta for work under way, and plain signal colours
// a little darkened so that white reads on them.
const QColor kConvertingColor(0xa8, 0x16, 0x6c);
const QColor kWaitingColor(0x6e, 0x6e, 0x78);
const QColor kConvertedColor(0x06, 0x86, 0x2c);
const QColor kWarningColor(0xd9, 0x8a, 0x00);
const QColor kFailedColor(0xc4, 0x1a, 0x1a);
const QColor kUnusableColor(0x4a, 0x4a, 0x52);

// Every badge is kMarkSize tall and sits kMarkInset from the cell's top and right edges; the
// converting badge is wider so that its percentage fits.
constexpr int kMarkSize = 20;
constexpr int kMarkInset = 4;
constexpr int kPercentMarkWidth = 38;

// With no slash, lastIndexOf gives -1, so the whole string is returned. Only '/' separates folders
// here.
QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Sized in pixels, so the text keeps the same logical size at any device pixel ratio; the style
// hint picks a sans serif face when the named family is absent.
QFont MarkFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A glossy round (or, for text, rounded) badge with a white rim and a soft seat under it.
void PaintBadge(QPainter& painter, const QRectF& r, const QColor& colour)
{
    // Half the height as radius makes a square badge a circle and the wider percentage badge a
    // pill. The shadow is drawn first, one pixel lower, so only its lower edge shows below the
    // badge.
    const qreal radius = r.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(r.translated(0, 1), radius, radius);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(115));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
    painter.drawRoundedRect(r, radius, radius);
}

void PaintGlyph(QPainter& painter, TItemState state, const QRectF& r)
{
    const QPointF c = r.center();
    // This round-capped pen is used as set for Converted, Failed and the warning stem. Converting,
    // None and MakingPicture fall to default and draw nothing, since the caller writes the
    // percentage instead.
    const QPen ink(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ink);
    switch (state) {
    case TItemState::Waiting:
        // A clock face with its hands at ten past ten.
        painter.setPen(QPen(Qt::white, 1.4));
        painter.drawEllipse(c, 5.5, 5.5);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c, c + QPointF(0, -3.8));
        painter.drawLine(c, c + QPointF(2.8, 1.2));
        break;
    case TItemState::Converted:
        painter.drawPolyline(
            QPolygonF({c + QPointF(-4.5, 0.3), c + QPointF(-1.4, 3.4), c + QPointF(4.6, -3.4)}));
        break;
    case TItemState::ConvertedWithWarning:
        painter.drawLine(c + QPointF(0, -4.8), c + QPointF(0, 1.2));
        // The dot of the exclamation mark is filled, not stroked.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(c + QPointF(0, 4.4), 1.3, 1.3);
        break;
    case TItemState::Failed:
        painter.drawLine(c + QPointF(-3.6, -3.6), c + QPointF(3.6, 3.6));
        painter.drawLine(c + QPointF(3.6, -3.6), c + QPointF(-3.6, 3.6));
        break;
    case TItemState::Unusable:
        // No entry: a circle crossed by a line, as on the Delete all command.
        painter.setPen(QPen(Qt::white, 1.6));
        painter.drawEllipse(c, 5, 5);
        painter.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        break;
    default:
        break;
    }
}

void PaintMakingPicture(QPainter& painter, const QRect& cell)
{
    // A placeholder where the picture will be: a film frame and the words under it.
    painter.fillRect(cell, QColor(0xec, 0xe4, 0xe9));
    // The frame's centre sits at 38% of the cell height, leaving room below it for the text line.
    const QPointF c(cell.center().x() + 0.5, cell.top() + cell.height() * 0.38);
    painter.setPen(QPen(QColor(0xa8, 0x16, 0x6c, 170), 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame(c.x() - 14, c.y() - 10, 28, 20);
    painter.drawRoundedRect(frame, 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xa8, 0x16, 0x6c, 170));
    // Four holes along the top and four along the bottom edge, 6.5 apart from 3 in: 3, 9.5, 16 and
    // 22.5, the last ending at 25.5 inside the 28-wide frame.
    for (int i = 0; i < 4; ++i) {
        painter.drawRect(QRectF(frame.left() + 3 + i * 6.5, frame.top() + 2.5, 3, 2.5));
        painter.drawRect(QRectF(frame.left() + 3 + i * 6.5, frame.bottom() - 5, 3, 2.5));
    }
    painter.setPen(QColor(0x62, 0x08, 0x3e));
    painter.setFont(MarkFont(10, false));
    painter.drawText(QRectF(cell.left(), frame.bottom() + 3, cell.width(), 14), Qt::AlignCenter,
                     QStringLiteral("making picture"));
}

void PaintNameStrip(QPainter& painter, const TThumbItem& item, const QRect& cell)
{
    // cell.bottom() + 1 is the first row past the cell, so the strip covers its last
    // kNameStripHeight rows.
    const QRect strip(cell.left(), cell.bottom() + 1 - kNameStripHeight, cell.width(),
                      kNameStripHeight);
    painter.fillRect(strip, QColor(0x1b, 0x1b, 0x1f, 170));
    const QFont font = MarkFont(10, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect text = strip.adjusted(4, 0, -4, 0);
    // Eliding in the middle keeps the start of the name and its extension visible within the
    // 4-pixel insets.
    const QString name =
        QFontMetrics(font).elidedText(FileNameOf(item.FileName()), Qt::ElideMiddle, text.width());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, name);
}

} // namespace

QColor StateMarkColor(TItemState state)
{
    switch (state) {
    case TItemState::Waiting:
        return kWaitingColor;
    case TItemState::Converting:
        return kConvertingColor;
    case TItemState::Converted:
        return kConvertedColor;
    case TItemState::ConvertedWithWarning:
        return kWarningColor;
    case TItemState::Failed:
        return kFailedColor;
    case TItemState::Unusable:
        return kUnusableColor;
    case TItemState::None:
    case TItemState::MakingPicture:
        break;
    }
    // A default QColor is invalid, which StateMarkRect reads as "no mark"; a value outside the
    // listed states ends here too.
    return {};
}

QRect StateMarkRect(const TThumbItem& item, const QRect& cell)
{
    if (!StateMarkColor(item.State()).isValid())
        return {};
    const int width = item.State() == TItemState::Converting ? kPercentMarkWidth : kMarkSize;
    // Right-aligned: for a cell from x 0 to 119, a round mark spans x 96 to 115, 4 pixels from the
    // edge.
    return QRect(cell.right() + 1 - kMarkInset - width, cell.top() + kMarkInset, width, kMarkSize);
}

void DrawCellMarks(QPainter& painter, const TThumbItem& item, const QRect& cell)
{
    // Saving first hands the caller back its pen, brush, font, clip and hints after restore; the
    // clip keeps every mark inside the cell.
    painter.save();
    painter.setClipRect(cell);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (item.State() == TItemState::MakingPicture)
        PaintMakingPicture(painter, cell);
    // An item without a file has no name to show.
    if (!item.FileName().isEmpty())
        PaintNameStrip(painter, item, cell);
    const QRect mark = StateMarkRect(item, cell);
    if (!mark.isEmpty()) {
        // Half-pixel edges keep the rim on whole pixels at 1x.
        const QRectF badge = QRectF(mark).adjusted(0.75, 0.75, -0.75, -0.75);
        PaintBadge(painter, badge, StateMarkColor(item.State()));
        if (item.State() == TItemState::Converting) {
            painter.setPen(Qt::white);
            painter.setFont(MarkFont(10, true));
            painter.drawText(badge, Qt::AlignCenter, QStringLiteral("%1%").arg(item.Percent()));
        } else {
            PaintGlyph(painter, item.State(), badge);
        }
    }
    painter.restore();
}

QString ItemToolTip(const TThumbItem& item, const QString& facts)
{
    // The file name is always the first line, even when it is empty.
    QStringList lines{FileNameOf(item.FileName())};
    if (!facts.isEmpty())
        lines << facts;
    switch (item.State()) {
    case TItemState::Unusable:
        lines << QStringLiteral("Cannot be converted: ") + item.StateReason();
        break;
    case TItemState::Failed:
        lines << QStringLiteral("Not converted: ") + item.StateReason();
        break;
    case TItemState::ConvertedWithWarning:
        lines << QStringLiteral("Converted, but: ") + item.StateReason();
        break;
    default:
        break;
    }
    return lines.join(QLatin1Char('\n'));
}
