#pragma once

#include <QImage>

#include <vector>

// Shrinks `Source` into a `Size` x `Size` thumbnail in `Dest` by averaging boxes of source pixels
// and sharpening the result; a picture that already fits is copied unchanged. Both pictures end
// up in the 24-bit format (`Source` is converted in place). The aspect ratio is not kept.
void ResampleThumbnail(QImage& Source, QImage& Dest, quint16 Size);

// The edges X(0) = 0 to X(Size) of the boxes that ResampleThumbnail averages along one axis of a
// source `sourceExtent` pixels long; box k covers the source pixels X(k) to X(k + 1) - 1.
std::vector<int> ThumbnailBoxEdges(quint16 Size, int sourceExtent);
