#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

// Raised for an index that names no item: "List index out of bounds (%d)".
class ListIndexError : public std::out_of_range
{
public:
    explicit ListIndexError(int index);

    int index() const { return FIndex; }

private:
    int FIndex;
};

// Raised when a ".jpg" or ".bmp" file given to a thumbnail item cannot be read or decoded.
class PictureLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TThumbItems;

// What the list tells about one video besides its picture. A new item has no state of its
// own yet; Add and the conversion job move it through the others.
enum class TItemState
{
    None,
    MakingPicture, // its thumbnail is still being made
    Unusable,      // it cannot be converted; StateReason() says why
    Waiting,       // part of the running job, not started yet
    Converting,    // being converted; Percent() says how far
    Converted,
    ConvertedWithWarning, // StateReason() holds the warning
    Failed,               // StateReason() says why
};

// One video of the list: its source path and the picture shown for it.
class TThumbItem
{
public:
    // An item made by a collection keeps pictures no larger than the collection allows.
    explicit TThumbItem(const TThumbItems* owner = nullptr) : FOwner(owner) {}

    QString FileName() const { return FFileName; }
    // Stores the path and, for a ".jpg" or ".bmp" file, loads a 100 x 100 thumbnail of it into
    // `Bitmap`; any other file leaves `Bitmap` empty. Throws PictureLoadError when such a file
    // cannot be decoded; the item then keeps the new path and its previous picture.
    void SetFileName(const QString& fileName);

    // Makes `frame` the item's picture, keeping no more of it than a cell of the panel needs:
    // a frame larger than the collection's PictureLimit() is scaled down to fit within it,
    // keeping its shape, a smaller one is kept as it is. Without
    // a collection, or with no limit set, the whole frame is kept.
    void AssignBitmap(const QImage& frame);

    // The picture is owned by the item; callers replace its contents, never the object.
    QImage& Bitmap() { return FBitmap; }
    const QImage& Bitmap() const { return FBitmap; }

    TItemState State() const { return FState; }
    // The reason shown for an unusable, failed or warned item; empty otherwise.
    QString StateReason() const { return FStateReason; }
    // How far the conversion of a converting item is, 0 to 100.
    int Percent() const { return FPercent; }
    void SetState(TItemState state, const QString& reason = {}, int percent = 0)
    {
        FState = state;
        FStateReason = reason;
        FPercent = percent;
    }

private:
    const TThumbItems* FOwner;
    QString FFileName;
    QImage FBitmap;
    TItemState FState = TItemState::None;
    QString FStateReason;
    int FPercent = 0;
};

// The items of a panel in display order; also the list of files that a conversion processes.
class TThumbItems
{
public:
    TThumbItems() = default;
    // Items point back at their collection, so it stays where it was made.
    TThumbItems(const TThumbItems&) = delete;
    TThumbItems& operator=(const TThumbItems&) = delete;

    // Appends an empty item and returns it; the reference stays valid until the item is removed.
    TThumbItem& add();
    // Throws ListIndexError, and removes nothing, for an index outside 0 to count() - 1.
    void removeAt(int index);
    void clear();
    int count() const;
    // Throws ListIndexError for an index outside 0 to count() - 1.
    TThumbItem& Items(int index);
    const TThumbItem& Items(int index) const;

    // The largest picture that AssignBitmap keeps; an empty size keeps every frame whole. A panel
    // sets it to its cell size at a device pixel ratio of 2, the finest screen it draws for.
    QSize PictureLimit() const { return FPictureLimit; }
    void SetPictureLimit(const QSize& limit) { FPictureLimit = limit; }

private:
    void checkIndex(int index) const;

    std::vector<std::unique_ptr<TThumbItem>> FItems;
    QSize FPictureLimit;
};
