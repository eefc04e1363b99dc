#pragma once

#include <QSizeF>

class QPainter;

enum class TabKind
{
    AddVideo, // step 1, a plus
    Output,   // step 2, a pencil
};

// One page tab in its own coordinates: a dark red button with a round icon
// plate, the step number and the page's label. The selected (down) tab looks
// pressed, with its icon lit; the other one is raised, with its icon dimmed.
void PaintTab(QPainter& painter, TabKind kind, bool down, QSizeF size);
