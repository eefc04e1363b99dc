#pragma once

#include <QSizeF>

class QPainter;

// The small Stop button beside the progress bar: a glossy pink square like the command
// bars, with a stop sign (a filled square) in black, or in green while hovered.
void PaintStopButton(QPainter& painter, bool hover, QSizeF size);
