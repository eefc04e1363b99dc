#include "TFlatProgressBarUnit.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The shortest bar that holds a block: frame and one-pixel gap on both sides.
constexpr int kOneBlockLength = TFlatProgressBar::kBlockLength + 4;

// Keeps a quotient that should be whole from losing a block to rounding.
constexpr double kBlockRoundingGuard = 0.00000001;

} // namespace

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QWidget(parent)
{
    resize(147, 16);
    setParentColor(true);
}

void TFlatProgressBar::setTransparent(bool transparent)
{
    FTransparent = transparent;
    update();
}

void TFlatProgressBar::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    FParentColor = false;
    update();
}

void TFlatProgressBar::setParentColor(bool parentColor)
{
    if (parentColor == FParentColor)
        return;
    FParentColor = parentColor;
    if (FParentColor)
        ParentColorChanged();
}

void TFlatProgressBar::setColorElement(TColor color)
{
    FColorElement = color;
    update();
}

void TFlatProgressBar::setColorBorder(TColor color)
{
    FColorBorder = color;
    update();
}

void TFlatProgressBar::setAdvColorBorder(TAdvColors amount)
{
    FAdvColorBorder = amount;
    DeriveBorderColor();
    update();
}

void TFlatProgressBar::setUseAdvColors(bool useAdvColors)
{
    if (useAdvColors == FUseAdvColors)
        return;
    FUseAdvColors = useAdvColors;
    setParentColor(FUseAdvColors);
    DeriveBorderColor();
    update();
}

void TFlatProgressBar::setOrientation(TProgressBarOrientation orientation)
{
    if (orientation == FOrientation)
        return;
    FOrientation = orientation;
    // A stored layout already holds the size that fits its orientation.
    if (!FLoading)
        setGeometry(x(), y(), height(), width());
    update();
}

void TFlatProgressBar::setMin(int min)
{
    if (min == FMin)
        return;
    FMin = min;
    update();
}

void TFlatProgressBar::setMax(int max)
{
    if (max == FMax)
        return;
    if (max < FPosition)
        FPosition = max;
    FMax = max;
    update();
}

void TFlatProgressBar::setPosition(int position)
{
    // Min is applied last, so it wins over a Max below it.
    position = std::max(std::min(position, FMax), FMin);
    if (position == FPosition)
        return;
    if (position < FPosition) {
        FPosition = position;
        update();
        return;
    }
    // The progress timer moves forward many times a second: draw just the
    // blocks that were not yet filled, leaving frame and background alone.
    const QRegion newlyFilled = QRegion(FillArea(position)) - FillArea(FPosition);
    FPosition = position;
    if (!newlyFilled.isEmpty())
        repaint(newlyFilled);
}

void TFlatProgressBar::setStep(int step)
{
    if (step == FStep)
        return;
    FStep = step;
    update();
}

void TFlatProgressBar::setSmooth(bool smooth)
{
    if (smooth == FSmooth)
        return;
    FSmooth = smooth;
    update();
}

bool TFlatProgressBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::PaletteChange)
        ParentColorChanged();
    else if (event->type() == QEvent::ApplicationPaletteChange)
        SystemColorsChanged();
    return handled;
}

void TFlatProgressBar::paintEvent(QPaintEvent*)
{
    if (!FSmooth)
        SnapLength();
    QPainter painter(this);
    const QRect bounds = rect();
    if (!FTransparent)
        painter.fillRect(bounds, ToQColor(FColor));
    painter.setPen(ToQColor(FColorBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    DrawFill(painter);
}

int TFlatProgressBar::Length() const
{
    return FOrientation == TProgressBarOrientation::pbHorizontal ? width() : height();
}

void TFlatProgressBar::SetLength(int length)
{
    if (FOrientation == TProgressBarOrientation::pbHorizontal)
        resize(length, height());
    else
        resize(width(), length);
}

void TFlatProgressBar::SnapLength()
{
    // A whole number of blocks, so that a full bar leaves the same one-pixel
    // gap before the frame at both ends.
    const int length = Length();
    const int snapped = length < kOneBlockLength
                            ? kOneBlockLength
                            : (length - 3) / (kBlockLength + 1) * (kBlockLength + 1) + 3;
    if (snapped != length)
        SetLength(snapped);
}

int TFlatProgressBar::BlockCapacity() const
{
    return (Length() - 3) / (kBlockLength + 1);
}

int TFlatProgressBar::FilledBlocks(int position) const
{
    const int capacity = BlockCapacity();
    if (capacity <= 0 || FMax == FMin)
        return 0;
    const double quotient = (double(position) - FMin) / ((double(FMax) - FMin) / capacity);
    const double blocks = quotient + kBlockRoundingGuard;
    if (!(blocks > 0))
        return 0;
    return blocks >= capacity ? capacity : int(blocks);
}

QRect TFlatProgressBar::BlockRect(int index) const
{
    const int offset = index * (kBlockLength + 1);
    if (FOrientation == TProgressBarOrientation::pbHorizontal)
        return QRect(2 + offset, 2, kBlockLength, height() - 4);
    return QRect(2, height() - 2 - kBlockLength - offset, width() - 4, kBlockLength);
}

QRect TFlatProgressBar::FillArea(int position) const
{
    if (!FSmooth) {
        const int blocks = FilledBlocks(position);
        const QRect first = BlockRect(0);
        return blocks > 0 && first.isValid() ? first.united(BlockRect(blocks - 1)) : QRect();
    }
    if (FMax == FMin)
        return QRect();
    // Multiplied first, in a wider type so that a long bar cannot overflow.
    const qint64 filled = qint64(Length() - 4) * (qint64(position) - FMin) / (qint64(FMax) - FMin);
    if (filled <= 0)
        return QRect();
    // Only a Max below Min can ask for more than the bar holds.
    const int extent = int(std::min<qint64>(filled, Length()));
    if (FOrientation == TProgressBarOrientation::pbHorizontal)
        return QRect(2, 2, extent, height() - 4);
    return QRect(2, height() - 2 - extent, width() - 4, extent);
}

void TFlatProgressBar::DrawFill(QPainter& painter) const
{
    // A bar less than 4 pixels thick has no room inside its frame: its fill rectangles are
    // empty or inside out, and drawing them would paint over the frame.
    const QColor element = ToQColor(FColorElement);
    if (FSmooth) {
        const QRect area = FillArea(FPosition);
        if (area.isValid())
            painter.fillRect(area, element);
        return;
    }
    const int blocks = FilledBlocks(FPosition);
    for (int index = 0; index < blocks; ++index) {
        const QRect block = BlockRect(index);
        if (block.isValid())
            painter.fillRect(block, element);
    }
}

TColor TFlatProgressBar::ParentsColor() const
{
    const QWidget* parent = parentWidget();
    // Without a parent the application palette stands in for it.
    const QPalette& source = parent ? parent->palette() : palette();
    return FromQColor(source.color(parent ? parent->backgroundRole() : QPalette::Window));
}

void TFlatProgressBar::ParentColorChanged()
{
    if (FParentColor)
        FColor = ParentsColor();
    if (FUseAdvColors) {
        setParentColor(true);
        DeriveBorderColor();
    }
    update();
}

void TFlatProgressBar::SystemColorsChanged()
{
    if (FUseAdvColors) {
        setParentColor(true);
        DeriveBorderColor();
    }
    update();
}

void TFlatProgressBar::DeriveBorderColor()
{
    if (FUseAdvColors)
        FColorBorder = DarkenColor(FColor, FColorBorder, FAdvColorBorder);
}
