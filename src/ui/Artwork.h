#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn at build time and carried as resources.

// The picture `name` (for example "mainback") at its designed size in logical
// pixels. On a screen with more than one device pixel per logical pixel it is
// the sharp double-density drawing with a device pixel ratio of 2. A name that
// does not exist gives a null pixmap.
QPixmap ArtworkPicture(const QString& name);

// The application icon, with its drawings from 16 to 256 pixels.
QIcon ApplicationIcon();
