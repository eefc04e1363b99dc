#include "Artwork.h"
#include <QGuiApplication>
QPixmap ArtworkPicture(const QString& name)
{
    QPixmap p(QStringLiteral(":/art/%1.png").arg(name));
    return p;
}
QIcon ApplicationIcon() { return QIcon(QStringLiteral(":/art/tovenar.png")); }
