#include "ThumbItems.h"

#include "ThumbnailResampler.h"

#include <QFile>
#include <QImageReader>

#include <new>
#include <string>

namespace {

// Items of a ".jpg" or ".bmp" file show it as a square thumbnail this many pixels wide.
constexpr quint16 kThumbnailSize = 100;

// The part of the file name from its last dot on, dot included; empty when there is no dot.
QString Extension(const QString& fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

[[noreturn]] void ThrowLoadError(const QString& fileName, const QString& reason)
{
    throw PictureLoadError(
        QStringLiteral("Cannot load \"%1\": %2").arg(fileName, reason).toStdString());
}

QImage ReadPicture(const QString& fileName, const char* format)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        ThrowLoadError(fileName, file.errorString());
    QImageReader reader(&file, format);
    // The extension alone chooses the decoder: a ".jpg" file that holds no JPEG is an error.
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (!reader.read(&picture))
        ThrowLoadError(fileName, reader.errorString());
    return picture;
}

// Only lower-case ".jpg" and ".bmp" files are pictures; every other file, videos included, gives
// an empty picture.
QImage LoadPicture(const QString& fileName)
{
    const QString extension = Extension(fileName);
    if (extension == QLatin1String(".jpg"))
        return ReadPicture(fileName, "jpeg");
    if (extension == QLatin1String(".bmp"))
        return ReadPicture(fileName, "bmp");
    return QImage();
}

} // namespace

ListIndexError::ListIndexError(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")"), FIndex(index)
{
}

// ----- TThumbItem ---------------------------------------------------------------------------

void TThumbItem::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    QImage picture = LoadPicture(fileName);
    ResampleThumbnail(picture, FBitmap, kThumbnailSize);
}

void TThumbItem::AssignBitmap(const QImage& frame)
{
    const QSize limit = FOwner ? FOwner->PictureLimit() : QSize();
    if (limit.isEmpty() || frame.isNull() ||
        (frame.width() <= limit.width() && frame.height() <= limit.height())) {
        FBitmap = frame;
        return;
    }
    // Averaged, not sampled, and of the frame's own shape, so that the panel's fitting of the
    // copy shows what its fitting of the whole frame would.
    QImage copy = frame.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (copy.isNull())
        throw std::bad_alloc();
    FBitmap = std::move(copy);
}

// ----- TThumbItems --------------------------------------------------------------------------

TThumbItem& TThumbItems::add()
{
    FItems.push_back(std::make_unique<TThumbItem>(this));
    return *FItems.back();
}

void TThumbItems::removeAt(int index)
{
    checkIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TThumbItems::clear()
{
    FItems.clear();
}

int TThumbItems::count() const
{
    return int(FItems.size());
}

TThumbItem& TThumbItems::Items(int index)
{
    checkIndex(index);
    return *FItems[size_t(index)];
}

const TThumbItem& TThumbItems::Items(int index) const
{
    checkIndex(index);
    return *FItems[size_t(index)];
}

void TThumbItems::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}
