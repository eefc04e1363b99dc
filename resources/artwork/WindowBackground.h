#pragma once

class QPainter;

// The main window's whole background, 630 x 530, in window coordinates: the
// striped magenta frame with the title, the dark textured panel, the white work
// area with its grey status strip and person icon, and the quiet right column.
// Every other window picture starts from the part of this drawing it covers.
void PaintWindowBackground(QPainter& painter);
