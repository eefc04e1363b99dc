#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// The colours, fonts and small drawing steps that every picture shares, so the
// window, its buttons and the About box read as one design.
namespace ArtKit {

inline const QColor kMagentaLight{0xd8, 0x2c, 0x8e};
inline const QColor kMagenta{0xa8, 0x16, 0x6c};
inline const QColor kMagentaDeep{0x62, 0x08, 0x3e};
inline const QColor kInk{0x1b, 0x1b, 0x1f};
inline const QColor kHoverGreen{0x06, 0x86, 0x2c};

// The command bars and the stop button beside them: the dark seat under them, their rim and
// the light line along their top edge.
inline const QColor kCommandSeat{0, 0, 0, 110};
inline const QColor kCommandRim{0x86, 0x22, 0x56};
inline const QColor kCommandHighlight{255, 255, 255, 190};

// The glossy pink of a command from `top` down to `bottom`; the mouse over it lifts every
// tone a little.
QLinearGradient CommandGloss(QPointF top, QPointF bottom, bool hover);

// DejaVu Sans at a whole pixel size. Hinting is off so that a picture drawn at
// twice the size is the same drawing, only sharper.
QFont Font(int pixelSize, bool bold);

// Stops with a message when DejaVu Sans is not what the font system hands out:
// a substitute would change every picture from one machine to the next.
void RequireFont();

// Text as a path whose left end of the baseline is `baseline`; slanted makes
// it italic by shearing the upright face, which every DejaVu install has.
QPainterPath TextPath(const QString& text, const QFont& font, QPointF baseline,
                      bool slanted = false);
qreal TextWidth(const QString& text, const QFont& font);

// Darkens every third row a little: the fine horizontal stripes of the frame.
void Stripes(QPainter& painter, const QRectF& area, int darkAlpha, int lightAlpha);

// Rows of slightly varying brightness, like brushed metal; the same seed gives
// the same rows.
void BrushedRows(QPainter& painter, const QRectF& area, quint32 seed, int maxAlpha);

// A filled path with a soft drop shadow under it.
void ShadowedText(QPainter& painter, const QPainterPath& text, const QBrush& fill,
                  const QColor& shadow, QPointF shadowOffset);

} // namespace ArtKit
