/*
 * Checks TPhotoThumbPanel, its item collection TThumbItems and single TThumbItem by what reaches
 * the screen, what height the panel sizes itself to, and what keys, mouse releases and picture
 * loading do to the items and the selection. Most tests build the panel with makePanel, fill it
 * with addItems, whose pictures carry one colour per index, and read the screen back with shown.
 * Cells are located by geometry: a 5-pixel margin and a 115 x 95 pitch for 110 x 90 cells.
 * initTestCase writes the picture files that the SetFileName cases load, into a temporary folder
 * that lasts the whole run.
 */
#include "PhotoThumbPanel.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

#include "PaintRecorder.h"
#include "ScreenContents.h"

namespace {

// The panel's visible background. The black BackColor it stores must never show, so grey marks the
// gaps, the margins and the empty cells.
const QColor kGrey(216, 216, 216);
// Set as the active highlight colour in PanelOnScreen. The selection frame is counted by pixels of
// exactly this colour.
const QColor kTitleBar(10, 36, 106);
// The colour of pictures in the fitting and loading cases. Its green of 100 keeps it apart from
// every itemColour, whose green is 40.
const QColor kPictureColour(200, 100, 50);

QColor itemColour(int index)
{
    // Gives a different colour for each index used here, so a cell can be matched to the item
    // drawn in it. For example, 0 gives (250, 40, 60) and 7 gives (243, 40, 67).
    return QColor(250 - index, 40, 60 + index);
}

// The main window's instance (384 x 260 with cells of 110 x 90, hence three columns), on screen
// in a window tall enough to show it whole however far it grows. Its gaps and black background
// are stored but must not show.
class PanelOnScreen
{
public:
    PanelOnScreen() : FWindow(std::make_unique<QWidget>())
    {
        // Room to the panel's left, for releases there after a press on it.
        FWindow->resize(520, 1900);
        // The panel is a child widget of FWindow, so it is deleted with the window when
        // PanelOnScreen goes away.
        FPanel = new TPhotoThumbPanel(FWindow.get());
        // At x = 130 the window has room to the panel's left. hitTest releases at x = -120 in
        // panel coordinates, which is x = 10 in the window.
        FPanel->move(130, 0);
        FPanel->resize(384, 260);
        // With a panel width of 384, three columns at a pitch of 115 take 5 + 3 * 115 = 350
        // pixels; a fourth column would need 465.
        FPanel->SetCellWidth(110);
        FPanel->SetCellHeight(90);
        FPanel->SetHorizontalGap(5);
        FPanel->SetVerticalGap(20);
        FPanel->SetBackColor(Qt::black);
        QPalette palette = FPanel->palette();
        // Only the Active group is changed. selectionFrame counts kTitleBar pixels, so the frame
        // is drawn in the active highlight colour while the window is shown.
        palette.setColor(QPalette::Active, QPalette::Highlight, kTitleBar);
        FPanel->setPalette(palette);
        // The window is exposed before any test draws, so the paints from DrawThumbs and
        // SetSelectedIndex land on screen.
        ScreenContents::ShowAndExpose(FWindow.get());
    }

    TPhotoThumbPanel* get() const { return FPanel; }
    TPhotoThumbPanel* operator->() const { return FPanel; }
    TPhotoThumbPanel& operator*() const { return *FPanel; }

private:
    std::unique_ptr<QWidget> FWindow;
    TPhotoThumbPanel* FPanel;
};

// Returned by value: the unique_ptr moves with the object, so the window lives as long as the
// caller's PanelOnScreen.
PanelOnScreen makePanel()
{
    return PanelOnScreen();
}

// Adds items the way the video list does: the file name first, then the grabbed frame, here
// of the main window's cell shape (110 x 90), so that it fills its cell without bars.
void addItems(TPhotoThumbPanel& panel, int count)
{
    // Numbering continues from the current count, so file names stay equal to item indexes across
    // calls, which the keys cases rely on through fileNames.
    for (int i = panel.ThumbItems().count(), end = i + count; i < end; ++i) {
        TThumbItem& item = panel.ThumbItems().add();
        item.SetFileName(QString::number(i));
        // 660 x 540 is six times 110 x 90, so the frame fills a cell exactly and the cell centre
        // shows itemColour(i).
        QImage frame(660, 540, QImage::Format_RGB32);
        frame.fill(itemColour(i));
        // Written through the Bitmap reference rather than AssignBitmap, so the full frame is
        // stored as it is.
        item.Bitmap() = frame;
    }
}

QStringList fileNames(const TThumbItems& items)
{
    QStringList names;
    for (int i = 0; i < items.count(); ++i)
        names << items.Items(i).FileName();
    return names;
}

// What the screen shows of the panel once the event loop has run.
QImage shown(TPhotoThumbPanel& panel)
{
    return ScreenContents::Shown(&panel);
}

// The centre of the cell that shows item `index` in three columns of 110 x 90.
QPoint cellCentre(int index)
{
    // Margin 5, plus column * 115, plus half of 110; and margin 5, plus row * 95, plus half of 90.
    // Item 4 sits in column 1, row 1, which gives (5 + 115 + 55, 5 + 95 + 45) = (175, 145).
    return QPoint(5 + index % 3 * 115 + 55, 5 + index / 3 * 95 + 45);
}

// The items whose cells the screen does not show in their own colour.
QList<int> itemsNotShown(TPhotoThumbPanel& panel)
{
    // One screen grab serves all cells, and only the centre pixel of each cell is compared.
    const QImage image = shown(panel);
    QList<int> missing;
    for (int i = 0; i < panel.ThumbItems().count(); ++i) {
        if (image.pixelColor(cellCentre(i)) != itemColour(i))
            missing << i;
    }
    return missing;
}

// Counts exact matches only, so pixels blended by scaling count towards no colour.
int pixelsOfColour(const QImage& image, const QColor& colour)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            found += image.pixelColor(x, y) == colour;
    }
    return found;
}

// A press on the panel and the release at `at`, both through the panel's window.
void clickAcross(TPhotoThumbPanel& panel, const QPoint& pressedAt, const QPoint& at,
                 Qt::MouseButton button)
{
    // Both events go to the top-level window at panel points mapped into window coordinates, as a
    // real press and release would arrive.
    QWindow* window = panel.window()->windowHandle();
    QTest::mousePress(window, button, {}, panel.mapTo(panel.window(), pressedAt));
    QTest::mouseRelease(window, button, {}, panel.mapTo(panel.window(), at));
}

} // namespace

class TestPhotoThumbPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsEmptyWithNoSelection();
    void cellsOfTheMainWindowInstance_data();
    void cellsOfTheMainWindowInstance();
    void growsInOneStepToHoldEveryRow_data();
    void growsInOneStepToHoldEveryRow();
    void paintRequestBeforeRedrawShowsEveryItem();
    void screenFollowsAddAndDelete();
    void deleteKeyRedraws_data();
    void deleteKeyRedraws();
    void growsRowByRowWhileItemsAreAdded();
    void neverShrinks();
    void emptyPanelIsGrey();
    void narrowerThanOneCellHasOneColumn();
    void pictureIsFittedWithEvenBars_data();
    void pictureIsFittedWithEvenBars();
    void emptyPictureLeavesCellGrey_data();
    void emptyPictureLeavesCellGrey();
    void redrawShowsChangedPicturesAndCells();
    void selectionFrame_data();
    void selectionFrame();
    void redrawsOnlyWhenTold();
    void hitTest_data();
    void hitTest();
    void keys_data();
    void keys();
    void deleteOfSelectionNamingNoItem_data();
    void deleteOfSelectionNamingNoItem();
    void ownKeyReleaseMovesSelection();
    void ownKeyReleaseReportsIndexError();
    void itemIndexOutOfBounds_data();
    void itemIndexOutOfBounds();
    void itemsStayPutWhileOthersAreAdded();
    void setFileName_data();
    void setFileName();
    void setFileNameOfUnreadablePicture_data();
    void setFileNameOfUnreadablePicture();
    void assignBitmapKeepsWhatTheCellNeeds_data();
    void assignBitmapKeepsWhatTheCellNeeds();
    void assignBitmapFollowsCellSize();
    void itemWithoutCollectionKeepsWholeFrame();
    void assignedFrameLooksLikeStretchOfWholeFrame();

private:
    // Every test file lies in the temporary folder, which QTemporaryDir removes when the test
    // object is destroyed.
    QString path(const QString& name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
    // The 80 x 60 picture saved as picture.bmp, kept so the loaded result can be compared pixel by
    // pixel.
    QImage m_pattern;
};

void TestPhotoThumbPanel::initTestCase()
{
    // The files are written once for the whole run, and every later case opens them by name
    // through path.
    QVERIFY(m_files.isValid());
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(kPictureColour);
    // Failing here means Qt's JPEG plugin is missing: the ".jpg" cases could not run.
    QVERIFY(frame.save(path("frame.jpg"), "JPEG", 95));
    // The same bytes under a capital extension. The setFileName cases expect frame.JPG to load
    // nothing.
    QVERIFY(QFile::copy(path("frame.jpg"), path("frame.JPG")));
    // A 200 x 80 crop, which the load turns into 100 x 100.
    QVERIFY(frame.copy(0, 0, 200, 80).save(path("wide.bmp"), "BMP"));

    // Each pixel differs from its neighbours, and 3 * 79 = 237 and 4 * 59 = 236 stay within a
    // byte, so an exact comparison catches any resampling.
    m_pattern = QImage(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < m_pattern.height(); ++y) {
        for (int x = 0; x < m_pattern.width(); ++x)
            m_pattern.setPixel(x, y, qRgb(3 * x, 4 * y, x ^ y));
    }
    QVERIFY(m_pattern.save(path("picture.bmp"), "BMP"));
    QVERIFY(QFile::copy(path("picture.bmp"), path("picture.BMP")));
    // PNG data under a .jpg name, which the load must reject with an error.
    QVERIFY(frame.save(path("png.jpg"), "PNG"));

    QFile garbage(path("garbage.bmp"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    garbage.close();
    // Garbage under a video extension loads nothing and raises no error.
    QVERIFY(QFile::copy(path("garbage.bmp"), path("clip.avi")));
    // A folder named like a picture, holding a file without an extension, so the extension must
    // come from the file name and not from the whole path.
    QVERIFY(QDir(m_files.path()).mkpath("folder.jpg"));
    QVERIFY(QFile::copy(path("garbage.bmp"), path("folder.jpg/clip")));
}

void TestPhotoThumbPanel::startsEmptyWithNoSelection()
{
    // Built without a window: these defaults hold before any layout, including a 40 x 30 cell and
    // no selection (-1).
    const TPhotoThumbPanel panel;
    QCOMPARE(panel.ThumbItems().count(), 0);
    QCOMPARE(panel.SelectedIndex(), -1);
    QCOMPARE(panel.CellWidth(), 40);
    QCOMPARE(panel.CellHeight(), 30);
    QCOMPARE(panel.CellCount(), 0);
    QCOMPARE(panel.HorizontalGap(), 0);
    QCOMPARE(panel.VerticalGap(), 0);
    QCOMPARE(panel.BackColor(), QColor(Qt::black));
    QCOMPARE(panel.ThumbWidth(), 0);
    QCOMPARE(panel.ThumbHeight(), 0);
    QCOMPARE(panel.Wrap(), false);
}

void TestPhotoThumbPanel::cellsOfTheMainWindowInstance_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("topLeft");
    // Top-left corners follow 5 + column * 115 and 5 + row * 95. For example, index 5 is at column
    // 2, row 1, which gives (235, 100).
    QTest::newRow("0") << 0 << QPoint(5, 5);
    QTest::newRow("1") << 1 << QPoint(120, 5);
    QTest::newRow("2") << 2 << QPoint(235, 5);
    QTest::newRow("3") << 3 << QPoint(5, 100);
    QTest::newRow("5") << 5 << QPoint(235, 100);
    QTest::newRow("6") << 6 << QPoint(5, 195);
}

void TestPhotoThumbPanel::cellsOfTheMainWindowInstance()
{
    QFETCH(int, index);
    QFETCH(QPoint, topLeft);

    auto panel = makePanel();
    addItems(*panel, 7);
    panel->DrawThumbs();
    // Seven items fill three rows of three columns, and the last row holds only index 6.
    QCOMPARE(panel->ColumnCount(), 3);

    const QImage image = shown(*panel);
    const QRect cell(topLeft, QSize(110, 90));
    QCOMPARE(image.pixelColor(cell.topLeft()), itemColour(index));
    QCOMPARE(image.pixelColor(cell.bottomRight()), itemColour(index));
    // The pixel one beyond each corner lies in the grey gap, which shows that the cell is exactly
    // 110 x 90.
    QCOMPARE(image.pixelColor(cell.topLeft() - QPoint(1, 1)), kGrey);
    QCOMPARE(image.pixelColor(cell.bottomRight() + QPoint(1, 1)), kGrey);
}

void TestPhotoThumbPanel::growsInOneStepToHoldEveryRow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bySelection");
    QTest::addColumn<int>("height");
    // DrawThumbs, or a selection as the video list sets it after adding files.
    QTest::newRow("6 fit") << 6 << false << 260;
    QTest::newRow("7") << 7 << false << 290;
    QTest::newRow("10") << 10 << false << 385;
    QTest::newRow("10, selected") << 10 << true << 385;
    QTest::newRow("52") << 52 << false << 1715;
    QTest::newRow("55, selected") << 55 << true << 1810;
}

void TestPhotoThumbPanel::growsInOneStepToHoldEveryRow()
{
    QFETCH(int, count);
    QFETCH(bool, bySelection);
    QFETCH(int, height);

    auto panel = makePanel();
    addItems(*panel, count);
    if (bySelection)
        panel->SetSelectedIndex(0);
    else
        panel->DrawThumbs();
    // One call must grow the panel all the way, and the width never changes.
    QCOMPARE(panel->height(), height);
    QCOMPARE(panel->width(), 384);

    // The rows that the growth added are on screen too.
    QCOMPARE(itemsNotShown(*panel), QList<int>{});
}

void TestPhotoThumbPanel::paintRequestBeforeRedrawShowsEveryItem()
{
    auto panel = makePanel();
    addItems(*panel, 10);
    // Only a paint request, with no DrawThumbs: painting must still lay out all 10 items and grow
    // the panel to 4 rows, 385.
    panel->update();

    QCOMPARE(itemsNotShown(*panel), QList<int>{});
    QCOMPARE(panel->height(), 385);
}

void TestPhotoThumbPanel::screenFollowsAddAndDelete()
{
    // The video list's commands: Add appends and selects the first item, Delete removes the
    // selected one through the collection and selects again.
    auto panel = makePanel();
    addItems(*panel, 4);
    panel->SetSelectedIndex(0);
    addItems(*panel, 6);
    panel->SetSelectedIndex(0);
    QCOMPARE(itemsNotShown(*panel), QList<int>{});

    // Item 9 is taken out through the collection, not by a key. The following SetSelectedIndex is
    // what redraws, leaving cell 9 grey instead of showing the removed item.
    panel->ThumbItems().removeAt(9);
    panel->SetSelectedIndex(8);
    const QImage image = shown(*panel);
    QCOMPARE(image.pixelColor(cellCentre(8)), itemColour(8));
    QCOMPARE(image.pixelColor(cellCentre(9)), kGrey);
}

void TestPhotoThumbPanel::deleteKeyRedraws_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<QColor>>("cells");
    // Items after the removed one shift one cell left, and the third cell falls back to grey.
    QTest::newRow("middle") << 1 << QList<QColor>{itemColour(0), itemColour(2), kGrey};
    QTest::newRow("last") << 2 << QList<QColor>{itemColour(0), itemColour(1), kGrey};
}

void TestPhotoThumbPanel::deleteKeyRedraws()
{
    QFETCH(int, selected);
    QFETCH(QList<QColor>, cells);

    auto panel = makePanel();
    addItems(*panel, 3);
    panel->SetSelectedIndex(selected);
    QCOMPARE(itemsNotShown(*panel), QList<int>{});

    // Created after the first drawing, so any paint it records comes from the release of the
    // Delete key.
    PaintRecorder recorder(panel.get());
    QTest::keyRelease(panel.get(), Qt::Key_Delete);
    const QImage image = shown(*panel);
    QVERIFY(!recorder.Painted.isEmpty());
    for (int i = 0; i < cells.size(); ++i)
        QCOMPARE(image.pixelColor(cellCentre(i)), cells[i]);
}

void TestPhotoThumbPanel::growsRowByRowWhileItemsAreAdded()
{
    // The expected height for each count from 1 to 10. Up to 6 items fit in 2 rows (195) under the
    // starting 260, 7 to 9 items need 3 rows (290), and 10 items need 4 rows (385).
    const QList<int> heights{260, 260, 260, 260, 260, 260, 290, 290, 290, 385};
    auto panel = makePanel();
    for (int i = 0; i < heights.size(); ++i) {
        addItems(*panel, 1);
        panel->SetSelectedIndex(0);
        QCOMPARE(panel->height(), heights[i]);
    }
    QCOMPARE(itemsNotShown(*panel), QList<int>{});
}

void TestPhotoThumbPanel::neverShrinks()
{
    auto panel = makePanel();
    addItems(*panel, 10);
    panel->DrawThumbs();
    // Clearing the items and drawing again keeps the grown height. Every pixel of 384 x 385 is
    // grey, with no leftover picture.
    panel->ThumbItems().clear();
    panel->DrawThumbs();

    QCOMPARE(panel->height(), 385);
    const QImage image = shown(*panel);
    QCOMPARE(pixelsOfColour(image, kGrey), 384 * 385);
}

void TestPhotoThumbPanel::emptyPanelIsGrey()
{
    auto panel = makePanel();
    panel->DrawThumbs();

    // DrawThumbs with no items keeps the size that was set and paints grey throughout.
    QCOMPARE(panel->height(), 260);
    QCOMPARE(pixelsOfColour(shown(*panel), kGrey), 384 * 260);
}

void TestPhotoThumbPanel::narrowerThanOneCellHasOneColumn()
{
    auto panel = makePanel();
    // A panel narrower than one cell still gets one column, so three items make three rows: 3 * 95
    // + 5 = 290.
    panel->resize(60, 100);
    addItems(*panel, 3);
    panel->DrawThumbs();

    QCOMPARE(panel->ColumnCount(), 1);
    QCOMPARE(panel->height(), 3 * 95 + 5);
    // (30, 195) lies inside row 2, whose top is 5 + 2 * 95, and within the 60-pixel width.
    QCOMPARE(shown(*panel).pixelColor(30, 195), itemColour(2));
}

void TestPhotoThumbPanel::pictureIsFittedWithEvenBars_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("shown"); // where the picture lies in the 110 x 90 cell
    // Sizes and offsets both truncate. 90 x 160 scaled to height 90 is 50.625 wide, kept as 50,
    // and placed at (110 - 50) / 2 = 30. 1920 x 1080 at width 110 is 61.875 high, kept as 61, at
    // (90 - 61) / 2 = 14. Small pictures are enlarged: 16 x 9 matches the 16:9 row, and 1 x 1
    // becomes 90 x 90 at 10.
    QTest::newRow("cell shape") << QSize(220, 180) << QRect(0, 0, 110, 90);
    QTest::newRow("portrait 9:16") << QSize(90, 160) << QRect(30, 0, 50, 90);
    QTest::newRow("16:9") << QSize(1920, 1080) << QRect(0, 14, 110, 61);
    QTest::newRow("4:3") << QSize(640, 480) << QRect(0, 4, 110, 82);
    QTest::newRow("smaller than the cell") << QSize(16, 9) << QRect(0, 14, 110, 61);
    QTest::newRow("one pixel") << QSize(1, 1) << QRect(10, 0, 90, 90);
}

void TestPhotoThumbPanel::pictureIsFittedWithEvenBars()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, shown);
    auto panel = makePanel();
    QImage frame(picture, QImage::Format_RGB32);
    frame.fill(kPictureColour);
    panel->ThumbItems().add().Bitmap() = frame;
    panel->DrawThumbs();

    const QImage cell = ::shown(*panel).copy(5, 5, 110, 90);
    // The picture keeps its shape; what is left of the cell is black, as much on either side.
    QCOMPARE(pixelsOfColour(cell, kPictureColour), shown.width() * shown.height());
    // Bars inside a cell are black while the gaps outside it are grey, so these two counts cover
    // the whole cell.
    QCOMPARE(pixelsOfColour(cell, Qt::black), 110 * 90 - shown.width() * shown.height());
    QCOMPARE(cell.pixelColor(shown.topLeft()), kPictureColour);
    QCOMPARE(cell.pixelColor(shown.bottomRight()), kPictureColour);
    // The bars may differ by one pixel when the space left is odd: 29 rows split into 14 above and
    // 15 below.
    QVERIFY(qAbs(shown.left() - (109 - shown.right())) <= 1);
    QVERIFY(qAbs(shown.top() - (89 - shown.bottom())) <= 1);
}

void TestPhotoThumbPanel::emptyPictureLeavesCellGrey_data()
{
    QTest::addColumn<QImage>("picture");
    // A null image and a fully transparent one must both leave cell 1 all grey, without the black
    // bars a picture brings.
    QImage transparent(40, 30, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    QTest::newRow("empty") << QImage();
    QTest::newRow("transparent") << transparent;
}

void TestPhotoThumbPanel::emptyPictureLeavesCellGrey()
{
    QFETCH(QImage, picture);

    auto panel = makePanel();
    addItems(*panel, 3);
    panel->ThumbItems().Items(1).Bitmap() = picture;
    panel->DrawThumbs();

    const QImage image = shown(*panel);
    // Cell 1 spans x 120 to 229 and y 5 to 94. Its neighbour must still be drawn.
    QCOMPARE(pixelsOfColour(image.copy(120, 5, 110, 90), kGrey), 110 * 90);
    QCOMPARE(image.pixelColor(235, 5), itemColour(2));
}

void TestPhotoThumbPanel::redrawShowsChangedPicturesAndCells()
{
    auto panel = makePanel();
    addItems(*panel, 3);
    panel->DrawThumbs();
    QCOMPARE(shown(*panel).pixelColor(120, 5), itemColour(1));

    // Written to in place, replaced, and moved by a deletion.
    panel->ThumbItems().Items(1).Bitmap().fill(Qt::darkGreen);
    QImage replacement(22, 18, QImage::Format_RGB32);
    replacement.fill(Qt::darkCyan);
    panel->ThumbItems().Items(2).Bitmap() = replacement;
    // DrawThumbs reads the pictures afresh, so both the in-place fill and the replacement show.
    panel->DrawThumbs();
    QImage image = shown(*panel);
    QCOMPARE(image.pixelColor(120, 5), QColor(Qt::darkGreen));
    QCOMPARE(image.pixelColor(235, 5), QColor(Qt::darkCyan));

    panel->ThumbItems().removeAt(0);
    // A cell width of 50 gives a pitch of 55. Item 0 (660 x 540) becomes 50 x 40 after truncating
    // 40.9 and sits at y 30 to 69; item 1 (22 x 18) does too. So y 50 is inside both pictures, and
    // (5, 5) falls on a bar.
    panel->SetCellWidth(50);
    panel->DrawThumbs();
    image = shown(*panel);
    // The cells are now 50 x 90: the pictures fill their width, between bars above and below.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::black));
    QCOMPARE(image.pixelColor(5, 50), QColor(Qt::darkGreen));
    QCOMPARE(image.pixelColor(54, 50), QColor(Qt::darkGreen));
    QCOMPARE(image.pixelColor(55, 50), kGrey);
    QCOMPARE(image.pixelColor(60, 50), QColor(Qt::darkCyan));
    QCOMPARE(image.pixelColor(109, 50), QColor(Qt::darkCyan));
    // x 55 and x 110 lie in the gaps after the first and second 50-pixel cells, which start at 5
    // and 60.
    QCOMPARE(image.pixelColor(110, 50), kGrey);
    QCOMPARE(image.pixelColor(109, 94), QColor(Qt::black));
}

void TestPhotoThumbPanel::selectionFrame_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("framePixels");
    // A 2-pixel frame around a 110 x 90 cell: 114 x 94 - 110 x 90.
    QTest::newRow("item 1") << 1 << 816;
    // Index 7 names the empty cell after the 7 items (0 to 6), and no frame is drawn for it.
    QTest::newRow("empty cell past the last item") << 7 << 0;
    QTest::newRow("none") << -1 << 0;
    QTest::newRow("negative") << -5 << 0;
}

void TestPhotoThumbPanel::selectionFrame()
{
    QFETCH(int, selected);
    QFETCH(int, framePixels);

    auto panel = makePanel();
    addItems(*panel, 7);
    panel->SetSelectedIndex(selected);

    const QImage image = shown(*panel);
    QCOMPARE(pixelsOfColour(image, kTitleBar), framePixels);
    if (framePixels == 0)
        return;
    // The frame lies in the gap just outside the cell and leaves the picture whole.
    for (const QPoint& onFrame : {QPoint(118, 50), QPoint(119, 50), QPoint(230, 50),
                                  QPoint(231, 50), QPoint(150, 3), QPoint(150, 96)}) {
        QCOMPARE(image.pixelColor(onFrame), kTitleBar);
    }
    // 117 and 232 are one pixel beyond the 2-pixel frame on each side, while 120 and 229 are the
    // cell's own edges.
    QCOMPARE(image.pixelColor(117, 50), kGrey);
    QCOMPARE(image.pixelColor(120, 50), itemColour(1));
    QCOMPARE(image.pixelColor(229, 94), itemColour(1));
    QCOMPARE(image.pixelColor(232, 50), kGrey);
}

void TestPhotoThumbPanel::redrawsOnlyWhenTold()
{
    auto panel = makePanel();
    addItems(*panel, 3);
    // Lets the paints for the first items happen before recording starts.
    QCoreApplication::processEvents();
    PaintRecorder recorder(panel.get());

    addItems(*panel, 1);
    panel->ThumbItems().removeAt(0);
    QCoreApplication::processEvents();
    // Changing the collection does not schedule a paint by itself.
    QCOMPARE(recorder.Painted.size(), 0);

    // Both paint at once, without waiting for the event loop, also for an unchanged selection.
    panel->SetSelectedIndex(-1);
    QCOMPARE(recorder.Painted.size(), 1);
    panel->DrawThumbs();
    QCOMPARE(recorder.Painted.size(), 2);
}

void TestPhotoThumbPanel::hitTest_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("selected");

    // The rows fit index = (y / 95) * 3 + x / 115 in panel coordinates, with C++ division
    // truncating toward zero and no margin subtracted. (117, 50) gives 1, (116, 20) in the gap
    // right of cell 0 gives 1, (350, 10) past the last column gives 3, (-10, 50) gives 0 and
    // (-120, 50) gives -1.
    QTest::newRow("(117, 50)") << QPoint(117, 50) << Qt::LeftButton << 1;
    QTest::newRow("(60, 97)") << QPoint(60, 97) << Qt::LeftButton << 3;
    QTest::newRow("gap right of a cell") << QPoint(116, 20) << Qt::LeftButton << 1;
    QTest::newRow("right button") << QPoint(240, 150) << Qt::RightButton << 5;
    QTest::newRow("empty cell") << QPoint(150, 200) << Qt::LeftButton << 7;
    QTest::newRow("right margin") << QPoint(350, 10) << Qt::LeftButton << 3;
    QTest::newRow("(-10, 50) truncates to 0") << QPoint(-10, 50) << Qt::LeftButton << 0;
    QTest::newRow("(-120, 50)") << QPoint(-120, 50) << Qt::LeftButton << -1;
}

void TestPhotoThumbPanel::hitTest()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, selected);

    auto panel = makePanel();
    addItems(*panel, 7);
    // The selection starts at 2, so every row's expected result, including -1 and 0, differs from
    // it.
    panel->SetSelectedIndex(2);
    // Pressed in the first cell; the panel keeps the mouse until the release.
    clickAcross(*panel, QPoint(60, 50), at, button);

    QCOMPARE(panel->SelectedIndex(), selected);
    // Clicks only select: no item is added or removed.
    QCOMPARE(panel->ThumbItems().count(), 7);
}

void TestPhotoThumbPanel::keys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QStringList>("itemsAfter");

    const QStringList three{"0", "1", "2"};
    QTest::newRow("Delete in the middle")
        << 3 << 1 << int(Qt::Key_Delete) << 1 << QStringList{"0", "2"};
    QTest::newRow("Delete the last of three")
        << 3 << 2 << int(Qt::Key_Delete) << 1 << QStringList{"0", "1"};
    QTest::newRow("Delete the only item") << 1 << 0 << int(Qt::Key_Delete) << -1 << QStringList{};
    // Left and Right move the selection by one within the items. Left stops at 0 and leaves -1
    // alone; Right from -1 goes to 0. A selection past the end is pulled back to the last item, 2,
    // even from INT_MAX without overflow, while -5 simply moves to -4.
    QTest::newRow("Left") << 3 << 2 << int(Qt::Key_Left) << 1 << three;
    QTest::newRow("Left on the first") << 3 << 0 << int(Qt::Key_Left) << 0 << three;
    QTest::newRow("Left with none") << 3 << -1 << int(Qt::Key_Left) << -1 << three;
    QTest::newRow("Left from an empty cell") << 3 << 5 << int(Qt::Key_Left) << 2 << three;
    QTest::newRow("Right") << 3 << 0 << int(Qt::Key_Right) << 1 << three;
    QTest::newRow("Right on the last") << 3 << 2 << int(Qt::Key_Right) << 2 << three;
    QTest::newRow("Right with none") << 3 << -1 << int(Qt::Key_Right) << 0 << three;
    QTest::newRow("Right from an empty cell") << 3 << 7 << int(Qt::Key_Right) << 2 << three;
    QTest::newRow("Right from a negative index") << 3 << -5 << int(Qt::Key_Right) << -4 << three;
    QTest::newRow("Right from the largest index")
        << 3 << std::numeric_limits<int>::max() << int(Qt::Key_Right) << 2 << three;
    // Up, Down and Backspace change neither the selection nor the items, but they are still passed
    // on through OnKeyUp.
    QTest::newRow("Up") << 3 << 1 << int(Qt::Key_Up) << 1 << three;
    QTest::newRow("Down") << 3 << 1 << int(Qt::Key_Down) << 1 << three;
    QTest::newRow("Backspace") << 3 << 1 << int(Qt::Key_Backspace) << 1 << three;
    // With no items, Right keeps -1, and Delete at index 0 removes nothing and raises no error.
    QTest::newRow("Right with no items") << 0 << -1 << int(Qt::Key_Right) << -1 << QStringList{};
    QTest::newRow("Delete with no items") << 0 << 0 << int(Qt::Key_Delete) << 0 << QStringList{};
}

void TestPhotoThumbPanel::keys()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, selectedAfter);
    QFETCH(QStringList, itemsAfter);

    auto panel = makePanel();
    addItems(*panel, count);
    panel->SetSelectedIndex(selected);
    QSignalSpy keyUps(panel.get(), &TPhotoThumbPanel::OnKeyUp);
    // Called directly, not through a key event. Each row must produce exactly one OnKeyUp carrying
    // the same key and modifiers.
    panel->KeyUp(key, Qt::ShiftModifier);

    QCOMPARE(panel->SelectedIndex(), selectedAfter);
    QCOMPARE(fileNames(panel->ThumbItems()), itemsAfter);
    QCOMPARE(keyUps.size(), 1);
    QCOMPARE(keyUps.first().at(0).toInt(), key);
    QCOMPARE(keyUps.first().at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
}

void TestPhotoThumbPanel::deleteOfSelectionNamingNoItem_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("empty cell") << 3;
    QTest::newRow("none") << -1;
    QTest::newRow("negative") << -5;
}

void TestPhotoThumbPanel::deleteOfSelectionNamingNoItem()
{
    QFETCH(int, selected);

    auto panel = makePanel();
    addItems(*panel, 3);
    panel->SetSelectedIndex(selected);
    QSignalSpy keyUps(panel.get(), &TPhotoThumbPanel::OnKeyUp);

    // A Delete whose selection names no item throws ListIndexError out of KeyUp, with the index
    // both in the message and in index(). The items and the selection are left as they were, and
    // no OnKeyUp is emitted.
    try {
        panel->KeyUp(Qt::Key_Delete, Qt::NoModifier);
        QFAIL("Delete removed an item that does not exist");
    } catch (const ListIndexError& error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("List index out of bounds (%1)").arg(selected));
        QCOMPARE(error.index(), selected);
    }
    QCOMPARE(fileNames(panel->ThumbItems()), (QStringList{"0", "1", "2"}));
    QCOMPARE(panel->SelectedIndex(), selected);
    QCOMPARE(keyUps.size(), 0);
}

void TestPhotoThumbPanel::ownKeyReleaseMovesSelection()
{
    auto panel = makePanel();
    addItems(*panel, 3);
    panel->SetSelectedIndex(0);
    // Real key-release events reach KeyUp, so Right and then Delete act as in the keys cases.
    QTest::keyRelease(panel.get(), Qt::Key_Right);
    QCOMPARE(panel->SelectedIndex(), 1);
    QTest::keyRelease(panel.get(), Qt::Key_Delete);
    QCOMPARE(fileNames(panel->ThumbItems()), (QStringList{"0", "2"}));
}

void TestPhotoThumbPanel::ownKeyReleaseReportsIndexError()
{
    auto panel = makePanel();
    addItems(*panel, 3);
    panel->SetSelectedIndex(3);

    QSignalSpy reported(panel.get(), &TPhotoThumbPanel::OnError);
    // Coming from an event, the ListIndexError does not escape: it comes out as one OnError with
    // the same message, and nothing is removed.
    QTest::keyRelease(panel.get(), Qt::Key_Delete);

    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("List index out of bounds (3)"));
    QCOMPARE(panel->ThumbItems().count(), 3);
}

void TestPhotoThumbPanel::itemIndexOutOfBounds_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("count") << 2;
    QTest::newRow("far past") << 1000;
}

void TestPhotoThumbPanel::itemIndexOutOfBounds()
{
    QFETCH(int, index);

    TThumbItems items;
    items.add().SetFileName("a");
    items.add().SetFileName("b");
    // Items and removeAt both reject -1, the count and far beyond with the same message, and both
    // items stay.
    const QString message = QStringLiteral("List index out of bounds (%1)").arg(index);
    try {
        items.Items(index);
        QFAIL("Items accepted an index that names no item");
    } catch (const ListIndexError& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
    try {
        items.removeAt(index);
        QFAIL("removeAt accepted an index that names no item");
    } catch (const ListIndexError& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
    QCOMPARE(fileNames(items), (QStringList{"a", "b"}));
}

void TestPhotoThumbPanel::itemsStayPutWhileOthersAreAdded()
{
    TThumbItems items;
    TThumbItem& first = items.add();
    first.SetFileName("first");
    // Adding 100 items and removing one must not move existing items: the reference taken first
    // still names item 0, at the same address.
    for (int i = 0; i < 100; ++i)
        items.add();
    // Removes an item after the first one, taking the count from 101 down to 100.
    items.removeAt(1);
    QCOMPARE(first.FileName(), QStringLiteral("first"));
    QCOMPARE(&items.Items(0), &first);
    QCOMPARE(items.count(), 100);
}

void TestPhotoThumbPanel::setFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage>("exactly");

    // Loaded pictures come in Format_BGR888, so the expected image is converted before comparing.
    const QImage pattern = m_pattern.convertToFormat(QImage::Format_BGR888);
    // Only lower-case .jpg and .bmp names are loaded. A video name, a capital extension, a dot
    // only in the folder name or a missing .mpg empties the Bitmap without error. 640 x 480 and
    // 200 x 80 come out as 100 x 100 whatever their shape, while 80 x 60 is kept pixel for pixel.
    QTest::newRow("video") << "clip.avi" << QSize() << QImage();
    QTest::newRow("640 x 480 JPEG") << "frame.jpg" << QSize(100, 100) << QImage();
    QTest::newRow("200 x 80 bitmap") << "wide.bmp" << QSize(100, 100) << QImage();
    QTest::newRow("80 x 60 bitmap") << "picture.bmp" << QSize(80, 60) << pattern;
    QTest::newRow("JPEG in capitals") << "frame.JPG" << QSize() << QImage();
    QTest::newRow("bitmap in capitals") << "picture.BMP" << QSize() << QImage();
    QTest::newRow("dot only in the folder") << "folder.jpg/clip" << QSize() << QImage();
    QTest::newRow("file that does not exist") << "missing.mpg" << QSize() << QImage();
}

void TestPhotoThumbPanel::setFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(QImage, exactly);

    TThumbItem item;
    // The item holds a picture beforehand, which shows that a name that loads nothing clears it
    // rather than keeping it.
    item.Bitmap() = QImage(3, 3, QImage::Format_RGB32);
    item.SetFileName(path(fileName));

    // The name is stored as given in every row, whether or not anything loads.
    QCOMPARE(item.FileName(), path(fileName));
    if (!size.isValid()) {
        QVERIFY(item.Bitmap().isNull());
        return;
    }
    QCOMPARE(item.Bitmap().size(), size);
    QCOMPARE(item.Bitmap().format(), QImage::Format_BGR888);
    if (!exactly.isNull()) {
        QCOMPARE(item.Bitmap(), exactly);
        return;
    }
    // A uniform picture shrinks to one level darker; JPEG may add a level or two either way.
    const QColor centre = item.Bitmap().pixelColor(50, 50);
    // (200, 100, 50) is expected as (199, 99, 49), each channel within 3.
    QVERIFY2(qAbs(centre.red() - 199) <= 3 && qAbs(centre.green() - 99) <= 3 &&
                 qAbs(centre.blue() - 49) <= 3,
             qPrintable(centre.name()));
}

void TestPhotoThumbPanel::setFileNameOfUnreadablePicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("PNG named .jpg") << "png.jpg";
    QTest::newRow("text named .bmp") << "garbage.bmp";
    // The missing .jpg throws, while the missing .mpg in the setFileName cases does not.
    QTest::newRow("missing JPEG") << "missing.jpg";
}

void TestPhotoThumbPanel::setFileNameOfUnreadablePicture()
{
    QFETCH(QString, fileName);

    TThumbItem item;
    QImage previous(3, 3, QImage::Format_RGB32);
    previous.fill(Qt::cyan);
    item.Bitmap() = previous;

    try {
        item.SetFileName(path(fileName));
        QFAIL("An unreadable picture was accepted");
    } catch (const PictureLoadError& error) {
        // The message names the file, for the error box that shows it.
        QVERIFY2(QString::fromStdString(error.what()).contains(path(fileName)), error.what());
    }
    // The name is stored even though the load failed, and the previous picture is kept.
    QCOMPARE(item.FileName(), path(fileName));
    QCOMPARE(item.Bitmap(), previous);
}

void TestPhotoThumbPanel::assignBitmapKeepsWhatTheCellNeeds_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("kept");
    // Cells of 110 x 90 drawn on a 2x screen need at most 220 x 180.
    // The picture keeps its shape.
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(220, 123);
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << QSize(220, 123);
    QTest::newRow("tall") << QSize(100, 400) << QSize(45, 180);
    QTest::newRow("exactly the limit") << QSize(220, 180) << QSize(220, 180);
    QTest::newRow("smaller") << QSize(160, 120) << QSize(160, 120);
}

void TestPhotoThumbPanel::assignBitmapKeepsWhatTheCellNeeds()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, kept);

    auto panel = makePanel();
    QImage picture(frame, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    TThumbItem& item = panel->ThumbItems().add();
    item.AssignBitmap(picture);

    // PictureLimit is read from the collection, which follows the panel's cell size.
    QCOMPARE(panel->ThumbItems().PictureLimit(), QSize(220, 180));
    QCOMPARE(item.Bitmap().size(), kept);
    QCOMPARE(item.Bitmap().pixelColor(kept.width() / 2, kept.height() / 2), kPictureColour);
    // The caller's frame is left as it was.
    QCOMPARE(picture.size(), frame);
}

void TestPhotoThumbPanel::assignBitmapFollowsCellSize()
{
    TPhotoThumbPanel panel;
    // The default 40 x 30 cell gives a limit of 80 x 60. After setting 50 x 40 the limit is 100 x
    // 80, and 640 x 480 fits it at 100 x 75.
    QCOMPARE(panel.ThumbItems().PictureLimit(), QSize(80, 60));
    panel.SetCellWidth(50);
    panel.SetCellHeight(40);
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(kPictureColour);
    TThumbItem& item = panel.ThumbItems().add();
    item.AssignBitmap(frame);
    QCOMPARE(item.Bitmap().size(), QSize(100, 75));
}

void TestPhotoThumbPanel::itemWithoutCollectionKeepsWholeFrame()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(kPictureColour);
    TThumbItem item;
    // Outside a panel's collection no limit applies, so the frame is kept unchanged. A collection
    // standing alone applies none either.
    item.AssignBitmap(frame);
    QCOMPARE(item.Bitmap(), frame);

    TThumbItems items;
    items.add().AssignBitmap(frame);
    QCOMPARE(items.Items(0).Bitmap(), frame);
}

void TestPhotoThumbPanel::assignedFrameLooksLikeStretchOfWholeFrame()
{
    // A video frame with detail at several scales: smooth ramps and a pattern a few dozen
    // pixels across.
    QImage frame(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const double wave = std::sin(x / 90.0) * std::cos(y / 70.0);
            // Each channel stays within 0 to 255: x * 255 / 1919 and y * 255 / 1079 reach 255 at
            // the last pixel, and 128 + 100 * wave lies between 28 and 228.
            line[x] = qRgb(x * 255 / 1919, y * 255 / 1079, int(128 + 100 * wave));
        }
    }

    // Item 0 keeps the small copy, item 1 the whole frame as the panel always drew it.
    auto panel = makePanel();
    panel->ThumbItems().add().AssignBitmap(frame);
    panel->ThumbItems().add().Bitmap() = frame;
    // Both cells draw at 110 x 61 from frames of the same shape (the 220 x 123 copy also truncates
    // to 61), so pixel positions line up across the two.
    panel->DrawThumbs();

    const QImage image = shown(*panel);
    const QImage fromCopy = image.copy(5, 5, 110, 90);
    const QImage fromWhole = image.copy(120, 5, 110, 90);
    int largest = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 110; ++x) {
            const QColor a = fromCopy.pixelColor(x, y);
            const QColor b = fromWhole.pixelColor(x, y);
            largest = std::max({largest, qAbs(a.red() - b.red()), qAbs(a.green() - b.green()),
                                qAbs(a.blue() - b.blue())});
        }
    }
    // Allows up to 6 levels per channel between scaling down in two steps and scaling down in one.
    QVERIFY2(largest <= 6, qPrintable(QString::number(largest)));
}

QTEST_MAIN(TestPhotoThumbPanel)
#include "tst_PhotoThumbPanel.moc"
