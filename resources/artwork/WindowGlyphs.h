#pragma once

class QPainter;

enum class Glyph
{
    Minimize,
    Close,
};

// A 10 x 11 window glyph in its own coordinates, light on the dark recess of the
// frame's top right corner.
void PaintGlyph(QPainter& painter, Glyph glyph);
