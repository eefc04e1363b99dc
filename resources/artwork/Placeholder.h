#pragma once

class QPainter;

// The picture shown in the work area while the video list is empty, 420 x 322,
// in its own coordinates: the console, the program's name and the three steps
// of use. Drawn over the matching part of the window background.
void PaintPlaceholder(QPainter& painter);
