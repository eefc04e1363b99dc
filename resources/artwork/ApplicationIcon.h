#pragma once

class QPainter;

// The application icon in a square of `size` pixels with a clear background:
// the console with its magenta screen. Small sizes drop the fine controls and
// thicken the edges so the shape still reads at 16 pixels.
void PaintApplicationIcon(QPainter& painter, int size);
