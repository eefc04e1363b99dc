#include "ThumbnailResampler.h"

#include <algorithm>
#include <new>

namespace {

// The factor that turns a box sum into a mean is 65535 / area, not 65536 / area: a uniform box
// comes out one level darker, and boxes of more than 65535 pixels come out black.
constexpr qint64 kMeanScale = 65535;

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

} // namespace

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
