#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class TThumbItem;
enum class TItemState;

// What a cell of the video list shows over its picture: a round mark in its top right corner
// for the video's state (waiting, converting with its percentage, converted, converted with
// a warning, failed, unusable), a "making picture" placeholder while its picture is made,
// and a strip along its bottom with the file name, so that two videos with the same first
// picture can be told apart. Drawn with the painter in logical pixels, so that it is as
// sharp on a 2x screen as on a 1x one.
void DrawCellMarks(QPainter& painter, const TThumbItem& item, const QRect& cell);

// Where the state mark of a cell goes; empty for a state without one.
QRect StateMarkRect(const TThumbItem& item, const QRect& cell);

// The colour that fills the mark of a state; invalid for a state without a mark.
QColor StateMarkColor(TItemState state);

// The height of the name strip at the bottom of a cell.
inline constexpr int kNameStripHeight = 14;

// The tooltip of a cell when nothing more is known about its video than the item holds:
// the file name and, for an unusable, failed or warned video, the reason.
QString ItemToolTip(const TThumbItem& item, const QString& facts = {});
