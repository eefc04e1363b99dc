#pragma once

class QPainter;

// The About box's background, 300 x 266: dark grey with fine stripes, the
// program's name near the top, a thin magenta band across the middle, small
// marks beside the e-mail and web address lines, and a calm lower part for the
// separator and the Continue button.
void PaintAboutBackground(QPainter& painter);
