#pragma once

#include "ThumbItems.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <unordered_map>

class QPainter;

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

    // The item whose cell holds `point` (in the panel's coordinates); -1 for a gap or no item.
    int IndexAt(const QPoint& point) const;

    // What a cell's tooltip says about its item; without one, its file name and state reason.
    void SetToolTipProvider(std::function<QString(const TThumbItem&)> provider)
    {
        FToolTipProvider = std::move(provider);
    }

    // Delete removes the selected item, Left and Right move the selection; every other key
    // changes nothing. Afterwards OnKeyUp is emitted. Throws ListIndexError, before emitting,
    // when Delete meets a selection that names no item.
    void KeyUp(int key, Qt::KeyboardModifiers shift);

signals:
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);
    // An error of the panel's own key handling, for the window's error box.
    void OnError(const QString& message);

protected:
    bool event(QEvent* event) override;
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
    std::function<QString(const TThumbItem&)> FToolTipProvider;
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
