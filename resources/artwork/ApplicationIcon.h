#pragma once

class QPainter;

// The application icon in a square of `size` pixels with a clear background:
// the console with its magenta screen and play symbol. Up to 24 pixels it is a
// simpler drawing on whole pixels (body, screen, play symbol), so the shape
// still reads at 16 pixels; the SVG is the full drawing at 256.
void PaintApplicationIcon(QPainter& painter, int size);
