#include "PhotoThumbPanel.h"

#include "ThumbCellMarks.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace {

// Cells are always 5 pixels apart and 5 pixels from the left and top edges.
constexpr int kGap = 5;
const QColor kGroundColor(216, 216, 216);
// What a picture of another shape than its cell leaves around it, as a film on a screen.
const QColor kBarColor(Qt::black);

// The largest rectangle of `picture`'s shape inside `cell`, centred, so that the bars on
// either side are equal (to the pixel, when their sum is odd).
QRect FittedRect(const QSize& picture, const QSize& cell)
{
    if (picture.isEmpty() || cell.isEmpty())
        return QRect(QPoint(0, 0), cell);
    const QSize fitted = picture.scaled(cell, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((cell.width() - fitted.width()) / 2, (cell.height() - fitted.height()) / 2),
                 fitted);
}

} // namespace

TPhotoThumbPanel::TPhotoThumbPanel(QWidget* parent) : QWidget(parent)
{
    // Every paint covers the whole control, so the background is never erased first; that, and
    // copying a finished frame, keeps the grid from flickering.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Its keys act only while it has the focus, which Tab or a click on it gives.
    setFocusPolicy(Qt::StrongFocus);
    LimitItemPictures();
}

void TPhotoThumbPanel::SetCellWidth(int value)
{
    FCellWidth = value;
    LimitItemPictures();
}

void TPhotoThumbPanel::SetCellHeight(int value)
{
    FCellHeight = value;
    LimitItemPictures();
}

void TPhotoThumbPanel::LimitItemPictures()
{
    // Enough for a cell drawn on a 2x screen; a cell of no size keeps pictures whole.
    constexpr int kFinestDeviceRatio = 2;
    FThumbItems.SetPictureLimit(QSize(std::max(0, FCellWidth), std::max(0, FCellHeight)) *
                                kFinestDeviceRatio);
}

void TPhotoThumbPanel::SetSelectedIndex(int value)
{
    FSelectedIndex = value;
    DrawThumbs();
}

void TPhotoThumbPanel::DrawThumbs()
{
    RenderThumbs();
    // Show the frame at once; the paint that this makes copies it instead of rendering again.
    FFrameIsFresh = true;
    repaint();
    FFrameIsFresh = false;
}

void TPhotoThumbPanel::KeyUp(int key, Qt::KeyboardModifiers shift)
{
    if (FThumbItems.count() > 0) {
        switch (key) {
        case Qt::Key_Delete:
            // The item after the deleted one moves into its place and so becomes the selected one.
            FThumbItems.removeAt(FSelectedIndex);
            KeepSelectionInsideItems();
            DrawThumbs();
            break;
        case Qt::Key_Left:
            if (FSelectedIndex > 0)
                SetSelectedIndex(FSelectedIndex - 1);
            KeepSelectionInsideItems();
            DrawThumbs();
            break;
        case Qt::Key_Right:
            // The largest index is past every item already; stepping on from it would overflow.
            if (FSelectedIndex < std::numeric_limits<int>::max())
                SetSelectedIndex(FSelectedIndex + 1);
            KeepSelectionInsideItems();
            DrawThumbs();
            break;
        default:
            break;
        }
    }
    emit OnKeyUp(key, shift);
}

void TPhotoThumbPanel::KeepSelectionInsideItems()
{
    const int count = FThumbItems.count();
    if (FSelectedIndex >= count)
        SetSelectedIndex(count - 1);
}

void TPhotoThumbPanel::paintEvent(QPaintEvent* event)
{
    if (!FFrameIsFresh)
        RenderThumbs();
    FFrameIsFresh = false;
    QPainter painter(this);
    // The frame holds device pixels: twice as many on a 2x screen.
    const qreal ratio = FFrame.devicePixelRatio();
    const QRect area = event->rect();
    painter.drawImage(area, FFrame,
                      QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

bool TPhotoThumbPanel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = IndexAt(help->pos());
    if (index < 0) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const TThumbItem& item = FThumbItems.Items(index);
    const QString text = FToolTipProvider ? FToolTipProvider(item) : ItemToolTip(item);
    const int row = index / FColumnCount;
    const int column = index % FColumnCount;
    const QRect cell(kGap * (column + 1) + column * FCellWidth,
                     kGap * (row + 1) + row * FCellHeight, FCellWidth, FCellHeight);
    // The tooltip stays while the pointer is over the same cell.
    QToolTip::showText(help->globalPos(), text, this, cell);
    return true;
}

int TPhotoThumbPanel::IndexAt(const QPoint& point) const
{
    if (point.x() < 0 || point.y() < 0 || FColumnCount <= 0)
        return -1;
    const int column = point.x() / ColumnPitch();
    const int row = point.y() / RowPitch();
    // The gap of 5 pixels comes before each cell.
    if (column >= FColumnCount || point.x() % ColumnPitch() < kGap || point.y() % RowPitch() < kGap)
        return -1;
    const qint64 index = qint64(row) * FColumnCount + column;
    return index < FThumbItems.count() ? int(index) : -1;
}

void TPhotoThumbPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button selects. The mouse stays grabbed after a press inside, so a release to the left
    // of or above the panel can give a negative index; it is kept as it is.
    const QPoint at = event->position().toPoint();
    SetSelectedIndex(at.y() / RowPitch() * FColumnCount + at.x() / ColumnPitch());
}

void TPhotoThumbPanel::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats presses, but the user released it only once.
    if (event->isAutoRepeat())
        return;
    try {
        KeyUp(event->key(), event->modifiers());
    } catch (const ListIndexError& error) {
        // An exception must not leave a Qt event handler; the window that holds the panel
        // shows the error the way it shows every other one.
        emit OnError(QString::fromStdString(error.what()));
    }
}

QRect TPhotoThumbPanel::CellRect(int index) const
{
    const int columns = std::max(1, FColumnCount);
    const int row = std::max(0, index) / columns;
    const int column = std::max(0, index) % columns;
    return {kGap * (column + 1) + column * FCellWidth, kGap * (row + 1) + row * FCellHeight,
            FCellWidth, FCellHeight};
}

int TPhotoThumbPanel::ColumnPitch() const
{
    return std::max(1, FCellWidth + kGap);
}

int TPhotoThumbPanel::RowPitch() const
{
    return std::max(1, FCellHeight + kGap);
}

int TPhotoThumbPanel::RowCount() const
{
    // Every row that the height reaches into, the last one even if only in part.
    return (height() + RowPitch() - 1) / RowPitch();
}

void TPhotoThumbPanel::RenderThumbs()
{
    const int count = FThumbItems.count();
    // A panel narrower than one cell still has one column, so growth never divides by zero.
    FColumnCount = std::max(1, width() / ColumnPitch());

    // The panel only ever grows. The rows are counted again after the growth: DrawThumbs shows
    // this pass at once, and on screen that immediate paint also covers the area the growth
    // uncovered, so no later paint would bring the rows that a count from before it missed.
    if (qint64(RowCount() - 1) * FColumnCount < count)
        resize(width(), (count + FColumnCount - 1) / FColumnCount * RowPitch() + kGap);
    const int rowCount = RowCount();

    // Drawn for the screen's density, so that the marks over the pictures stay sharp.
    const qreal ratio = std::max<qreal>(1, devicePixelRatio());
    if (FFrame.size() != size() * ratio || FFrame.devicePixelRatio() != ratio) {
        FFrame = QImage(size() * ratio, QImage::Format_RGB32);
        FFrame.setDevicePixelRatio(ratio);
    }
    if (FFrame.isNull())
        return;
    FFrame.fill(kGroundColor);

    ++FPass;
    QPainter painter(&FFrame);
    const int cellsDrawn = int(std::min<qint64>(count, qint64(rowCount) * FColumnCount));
    for (int index = 0; index < cellsDrawn; ++index) {
        DrawCell(painter, index, CellRect(index));
    }
    std::erase_if(FStretchedPictures,
                  [this](const auto& entry) { return entry.second.pass != FPass; });
}

void TPhotoThumbPanel::DrawCell(QPainter& painter, int index, const QRect& cell)
{
    // An empty picture leaves the cell grey.
    const TThumbItem& item = FThumbItems.Items(index);
    if (!item.Bitmap().isNull())
        painter.drawImage(cell.topLeft(), StretchedPicture(item, cell.size()));
    DrawCellMarks(painter, item, cell);

    // A 2-pixel frame just outside the cell, in the gap around it.
    if (index == FSelectedIndex) {
        qDrawPlainRect(&painter, cell.adjusted(-2, -2, 2, 2),
                       palette().color(QPalette::Active, QPalette::Highlight), 2);
    }
}

const QImage& TPhotoThumbPanel::StretchedPicture(const TThumbItem& item, const QSize& cellSize)
{
    const QImage& source = item.Bitmap();
    TStretchedPicture& stretched = FStretchedPictures[&item];
    stretched.pass = FPass;
    // The key changes whenever the picture is replaced or written to. It also tells apart a new
    // item that happens to live where a deleted one did.
    if (stretched.sourceKey == source.cacheKey() && stretched.picture.size() == cellSize)
        return stretched.picture;

    stretched.sourceKey = source.cacheKey();
    // The cell is kept in the frame's own format, so that drawing it is a plain copy.
    if (source.hasAlphaChannel()) {
        stretched.picture = QImage(cellSize, QImage::Format_ARGB32_Premultiplied);
        stretched.picture.fill(Qt::transparent);
    } else {
        stretched.picture = QImage(cellSize, QImage::Format_RGB32);
        stretched.picture.fill(kBarColor);
    }
    QPainter painter(&stretched.picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FittedRect(source.size(), cellSize), source);
    return stretched.picture;
}
