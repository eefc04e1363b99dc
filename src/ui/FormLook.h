#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The forms' text font: the desktop's sans-serif at 11 pixels in its
// semi-condensed width, whose lines are 13 pixels high, the height every
// caption of the layouts was placed for.
QFont DesignFont();

// Sets the colour a label or button draws its text in.
void SetTextColor(QWidget* widget, const QColor& color);

// Gives every picture control below `form` the pictures its layout names in
// its "artwork" property, at the screen's pixel ratio: a TMouseEffectImage
// gets "<name>_normal" and "<name>_hover" (also its pressed picture), a
// TTwoStatesPicButton "<name>_up" and "<name>_down" (showing the one of its
// state), any other TImage "<name>".
void AssignArtwork(QWidget* form);
