#pragma once

#include <QRectF>

class QPainter;

// The handheld console that stands for the program: a dark widescreen body with
// a magenta screen showing a play symbol, its controls, and a shadow on the
// ground. The icon, the placeholder, the window and the About box all draw it.

// Draws the console so that its body fills `body` (about 2.3 times as wide as high).
void PaintConsole(QPainter& painter, const QRectF& body);
