#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

class QPainter;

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

// Shrinks `Source` into a `Size` x `Size` thumbnail in `Dest` by averaging boxes of source pixels
// and sharpening the result; a picture that already fits is copied unchanged. Both pictures end
// up in the 24-bit format (`Source` is converted in place). The aspect ratio is not kept.
void ResampleThumbnail(QImage& Source, QImage& Dest, quint16 Size);

// The edges X(0) = 0 to X(Size) of the boxes that ResampleThumbnail averages along one axis of a
// source `sourceExtent` pixels long; box k covers the source pixels X(k) to X(k + 1) - 1.
std::vector<int> ThumbnailBoxEdges(quint16 Size, int sourceExtent);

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

// The grid of thumbnails on the video list page. It lays its items out in rows of equal cells,
// fits each picture inside its cell with even bars, keeping its shape, frames the selected one and
// grows its own height so that every row fits (it lives in a scroll area). It redraws only when
// told: by a paint request, by SetSelectedIndex, by the Delete, Left and Right keys and by
// DrawThumbs.
class TPhotoThumbPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int HorizontalGap READ HorizontalGap WRITE SetHorizontalGap)
    Q_PROPERTY(int VerticalGap READ VerticalGap WRITE SetVerticalGap)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(int ThumbWidth READ ThumbWidth WRITE SetThumbWidth)
    Q_PROPERTY(int ThumbHeight READ ThumbHeight WRITE SetThumbHeight)
    Q_PROPERTY(bool Wrap READ Wrap WRITE SetWrap)
    Q_PROPERTY(int CellWidth READ CellWidth WRITE SetCellWidth)
    Q_PROPERTY(int CellHeight READ CellHeight WRITE SetCellHeight)
    Q_PROPERTY(int CellCount READ CellCount WRITE SetCellCount)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)

public:
    explicit TPhotoThumbPanel(QWidget* parent = nullptr);

    TThumbItems& ThumbItems() { return FThumbItems; }
    const TThumbItems& ThumbItems() const { return FThumbItems; }

    // Setting the cell size also sets the items' PictureLimit() to twice the cell size.
    int CellWidth() const { return FCellWidth; }
    void SetCellWidth(int value);
    int CellHeight() const { return FCellHeight; }
    void SetCellHeight(int value);

    // The selected item; -1 for none. The value is stored unchecked, so it may name no item.
    int SelectedIndex() const { return FSelectedIndex; }
    // Stores the value unchecked and redraws, also when the value does not change.
    void SetSelectedIndex(int value);

    // Columns of the last layout pass; the hit test uses them.
    int ColumnCount() const { return FColumnCount; }
    // Where the cell of item `index` lies in the panel, by the last layout pass.
    QRect CellRect(int index) const;

    // Kept for the window layout only: the grid always uses gaps of 5 pixels and a grey ground.
    int HorizontalGap() const { return FHorizontalGap; }
    void SetHorizontalGap(int value) { FHorizontalGap = value; }
    int VerticalGap() const { return FVerticalGap; }
    void SetVerticalGap(int value) { FVerticalGap = value; }
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& value) { FBackColor = value; }
    int ThumbWidth() const { return FThumbWidth; }
    void SetThumbWidth(int value) { FThumbWidth = value; }
    int ThumbHeight() const { return FThumbHeight; }
    void SetThumbHeight(int value) { FThumbHeight = value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }
    int CellCount() const { return FCellCount; }
    void SetCellCount(int value) { FCellCount = value; }

    // Lays the grid out, grows the panel when a row is missing, renders every cell into the
    // off-screen frame and shows it at once.
    void DrawThumbs();

    // Delete removes the selected item, Left and Right move the selection; every other key
    // changes nothing. Afterwards OnKeyUp is emitted. Throws ListIndexError, before emitting,
    // when Delete meets a selection that names no item.
    void KeyUp(int key, Qt::KeyboardModifiers shift);

signals:
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);
    // An error of the panel's own key handling, for the window's error box.
    void OnError(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int ColumnPitch() const;
    int RowPitch() const;
    int RowCount() const;
    void LimitItemPictures();
    // Moves a selection past the last item back onto it (-1 once there are no items).
    void KeepSelectionInsideItems();
    // Lays the grid out, grows the panel when a row is missing and renders every cell into the
    // frame, without showing it.
    void RenderThumbs();
    void DrawCell(QPainter& painter, int index, const QRect& cell);
    const QImage& StretchedPicture(const TThumbItem& item, const QSize& cellSize);

    TThumbItems FThumbItems;
    int FCellWidth = 40;
    int FCellHeight = 30;
    QColor FBackColor = Qt::black;
    int FThumbWidth = 0;
    int FThumbHeight = 0;
    bool FWrap = false;
    int FCellCount = 0;
    int FColumnCount = 0;
    int FSelectedIndex = -1;
    int FHorizontalGap = 0;
    int FVerticalGap = 0;

    // The whole control rendered by the last layout pass; kept so that paint requests can copy
    // it without rendering again.
    QImage FFrame;
    bool FFrameIsFresh = false;

    // Each item's picture fitted into the cell size, kept while neither the picture nor the
    // cell size changes; a redraw then mostly copies cells. Entries of items that a pass did not
    // draw are dropped at its end.
    struct TStretchedPicture
    {
        qint64 sourceKey = 0;
        QImage picture;
        unsigned pass = 0;
    };
    std::unordered_map<const TThumbItem*, TStretchedPicture> FStretchedPictures;
    unsigned FPass = 0;
};
