#pragma once

#include <QRectF>

class QPainter;

// The handheld console that stands for the program: a dark widescreen body with
// a magenta screen showing a play symbol. The icon, the placeholder and the
// About box all draw it, so it is one picture at every size.
enum class ConsoleDetail
{
    Full,  // controls, gloss and a shadow on the ground
    Small, // body, screen and play symbol only, with heavier edges
};

// Draws the console so that its body fills `body` (about twice as wide as high).
void PaintConsole(QPainter& painter, const QRectF& body, ConsoleDetail detail);
