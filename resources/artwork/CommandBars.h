#pragma once

#include <QSizeF>

class QPainter;

enum class Command
{
    AddFile,
    Delete,
    DeleteAll,
    Go,
};

// One command bar in its own coordinates: a glossy pink bar with the icon on the
// left and the label on the right, in black, or in green while hovered.
void PaintCommandBar(QPainter& painter, Command command, bool hover, QSizeF size);
