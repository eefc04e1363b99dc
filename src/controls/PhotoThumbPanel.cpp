#include "PhotoThumbPanel.h"

#include "ThumbCellMarks.h"

#include <QFile>
#include <QHelpEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace {

// Cells are always 5 pixels apart and 5 pixels from the left and top edges.
constexpr int kGap = 5;
constexpr quint16 kThumbnailSize = 100;
const QColor kGroundColor(216, 216, 216);
// What a picture of another shape than its cell leaves around it, as a film on a screen.
const QColor kBarColor(Qt::black);

// The factor that turns a box sum into a mean is 65535 / area, not 65536 / area: a uniform box
// comes out one level darker, and boxes of more than 65535 pixels come out black.
constexpr qint64 kMeanScale = 65535;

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

// ----- Resampling ---------------------------------------------------------------------------

// The source pixels that make one destination pixel along one axis.
struct Box
{
    int first;
    int extent;
};

std::vector<Box> BoxesAlong(quint16 size, int sourceExtent)
{
    const std::vector<int> edges = ThumbnailBoxEdges(size, sourceExtent);
    std::vector<Box> boxes(size);
    for (int k = 0; k < size; ++k) {
        // A source shorter than the thumbnail along this axis gives empty boxes; each of them
        // takes the one source pixel at its edge instead, so that no mean divides by zero.
        const int extent = edges[k + 1] - edges[k];
        boxes[k] =
            extent > 0 ? Box{edges[k], extent} : Box{std::min(edges[k], sourceExtent - 1), 1};
    }
    return boxes;
}

// Averages every box of `source` into one pixel of the 24-bit `dest`. The source rows of one
// destination row are first summed column by column, in one straight pass over each row, and
// those column sums are then added up box by box; every source pixel in a box is read once.
void AverageBoxes(const QImage& source, QImage& dest, const std::vector<Box>& columns,
                  const std::vector<Box>& rows)
{
    // Source columns past the last box belong to no box and are never read.
    const int usedBytes = 3 * (columns.back().first + columns.back().extent);
    std::vector<quint32> columnSums(usedBytes);

    for (size_t j = 0; j < rows.size(); ++j) {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        quint32* sums = columnSums.data();
        for (int y = rows[j].first; y < rows[j].first + rows[j].extent; ++y) {
            const uchar* line = source.constScanLine(y);
            for (int b = 0; b < usedBytes; ++b)
                sums[b] += line[b];
        }

        uchar* out = dest.scanLine(int(j));
        for (const Box& column : columns) {
            const qint64 area = qint64(column.extent) * rows[j].extent;
            const quint32 factor = quint32(kMeanScale / area);
            const quint32* boxSums = sums + 3 * column.first;
            for (int channel = 0; channel < 3; ++channel) {
                // Unsigned, so that the sum of a box too big for 32 bits wraps harmlessly: its
                // factor is 0. For every other box sum * factor stays below 255 * 65536.
                quint32 sum = 0;
                for (int x = 0; x < column.extent; ++x)
                    sum += boxSums[3 * x + channel];
                *out++ = uchar((sum * factor) >> 16);
            }
        }
    }
}

// Sharpens the inner pixels with 12 times the pixel minus its four diagonal neighbours, over 8.
// The pass works in place, top to bottom, so each row sees the already sharpened row above it;
// the outermost rows and columns keep their averaged values.
void Sharpen(QImage& picture)
{
    const int rowBytes = 3 * picture.width();
    const qsizetype stride = picture.bytesPerLine();
    uchar* const bits = picture.bits();
    for (int y = 1; y < picture.height() - 1; ++y) {
        uchar* row = bits + y * stride;
        const uchar* above = row - stride;
        const uchar* below = row + stride;
        for (int b = 3; b < rowBytes - 3; ++b) {
            const int diagonals = above[b - 3] + above[b + 3] + below[b - 3] + below[b + 3];
            row[b] = uchar(std::clamp((12 * row[b] - diagonals) / 8, 0, 255));
        }
    }
}

// ----- Item pictures ------------------------------------------------------------------------

// The part of the file name from its last dot on, dot included; empty when there is no dot.
QString Extension(const QString& fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

[[noreturn]] void ThrowLoadError(const QString& fileName, const QString& reason)
{
    throw PictureLoadError(
        QStringLiteral("Cannot load \"%1\": %2").arg(fileName, reason).toStdString());
}

QImage ReadPicture(const QString& fileName, const char* format)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        ThrowLoadError(fileName, file.errorString());
    QImageReader reader(&file, format);
    // The extension alone chooses the decoder: a ".jpg" file that holds no JPEG is an error.
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (!reader.read(&picture))
        ThrowLoadError(fileName, reader.errorString());
    return picture;
}

// Only lower-case ".jpg" and ".bmp" files are pictures; every other file, videos included, gives
// an empty picture.
QImage LoadPicture(const QString& fileName)
{
    const QString extension = Extension(fileName);
    if (extension == QLatin1String(".jpg"))
        return ReadPicture(fileName, "jpeg");
    if (extension == QLatin1String(".bmp"))
        return ReadPicture(fileName, "bmp");
    return QImage();
}

} // namespace

// ----- ListIndexError -----------------------------------------------------------------------

ListIndexError::ListIndexError(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")"), FIndex(index)
{
}

// ----- ResampleThumbnail --------------------------------------------------------------------

std::vector<int> ThumbnailBoxEdges(quint16 Size, int sourceExtent)
{
    // The scale is worked out in extended precision and then held as a 32-bit float; the float's
    // rounding decides where some edges fall (1.3 becomes 1.2999999523, so X(10) is 12).
    const float scale = float(1.0L / ((long double)Size / sourceExtent));
    std::vector<int> edges(Size + 1);
    for (int k = 1; k <= Size; ++k)
        edges[k] = int(double(k) * double(scale));
    return edges;
}

void ResampleThumbnail(QImage& Source, QImage& Dest, quint16 Size)
{
    if (!Source.isNull() && Source.format() != QImage::Format_BGR888) {
        Source.convertTo(QImage::Format_BGR888);
        if (Source.format() != QImage::Format_BGR888)
            throw std::bad_alloc();
    }

    // A picture that fits is neither enlarged, averaged nor sharpened; this includes an empty one.
    if (Size == 0 || (Source.width() <= Size && Source.height() <= Size)) {
        Dest = Size == 0 ? QImage() : Source;
        return;
    }

    QImage thumbnail(Size, Size, QImage::Format_BGR888);
    if (thumbnail.isNull())
        throw std::bad_alloc();
    AverageBoxes(Source, thumbnail, BoxesAlong(Size, Source.width()),
                 BoxesAlong(Size, Source.height()));
    Sharpen(thumbnail);
    Dest = std::move(thumbnail);
}

// ----- TThumbItem ---------------------------------------------------------------------------

void TThumbItem::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    QImage picture = LoadPicture(fileName);
    ResampleThumbnail(picture, FBitmap, kThumbnailSize);
}

void TThumbItem::AssignBitmap(const QImage& frame)
{
    const QSize limit = FOwner ? FOwner->PictureLimit() : QSize();
    if (limit.isEmpty() || frame.isNull() ||
        (frame.width() <= limit.width() && frame.height() <= limit.height())) {
        FBitmap = frame;
        return;
    }
    // Averaged, not sampled, and of the frame's own shape, so that the panel's fitting of the
    // copy shows what its fitting of the whole frame would.
    QImage copy = frame.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (copy.isNull())
        throw std::bad_alloc();
    FBitmap = std::move(copy);
}

// ----- TThumbItems --------------------------------------------------------------------------

TThumbItem& TThumbItems::add()
{
    FItems.push_back(std::make_unique<TThumbItem>(this));
    return *FItems.back();
}

void TThumbItems::removeAt(int index)
{
    checkIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TThumbItems::clear()
{
    FItems.clear();
}

int TThumbItems::count() const
{
    return int(FItems.size());
}

TThumbItem& TThumbItems::Items(int index)
{
    checkIndex(index);
    return *FItems[size_t(index)];
}

const TThumbItem& TThumbItems::Items(int index) const
{
    checkIndex(index);
    return *FItems[size_t(index)];
}

void TThumbItems::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}

// ----- TPhotoThumbPanel ---------------------------------------------------------------------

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
