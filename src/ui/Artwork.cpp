#include "Artwork.h"

#include <QGuiApplication>

// The resources sit in an object library that may travel inside a static
// library; naming their initializer makes sure the linker keeps them. Outside
// any namespace, as the initializer's declaration must be.
static void EnsureArtworkResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(tovenar_artwork);
        return true;
    }();
    Q_UNUSED(registered);
}

QPixmap ArtworkPicture(const QString& name)
{
    EnsureArtworkResources();
    // QPixmap does not pick "@2x" files by itself, so the density is chosen here.
    if (qApp->devicePixelRatio() > 1.0) {
        QPixmap sharp(QStringLiteral(":/art/%1@2x.png").arg(name));
        sharp.setDevicePixelRatio(2.0);
        return sharp;
    }
    return QPixmap(QStringLiteral(":/art/%1.png").arg(name));
}

QIcon ApplicationIcon()
{
    EnsureArtworkResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/art/tovenar-%1.png").arg(size), QSize(size, size));
    icon.addFile(QStringLiteral(":/art/tovenar.png"), QSize(256, 256));
    return icon;
}
