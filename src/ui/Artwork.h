#pragma once
#include <QIcon>
#include <QPixmap>
QPixmap ArtworkPicture(const QString& name);
QIcon ApplicationIcon();
