// Resident memory of the thumbnail panel's items: the video list adds one item per file and
// hands it the encoder's decoded frame. Run by hand (see bench/CMakeLists.txt):
//   QT_QPA_PLATFORM=offscreen build/bench/memory_ThumbItems
// It prints, for 1920 x 1080 and 3840 x 2160 frames, the resident size that each item adds
// when the frame goes through TThumbItem::AssignBitmap, and the same for the reference, the
// whole frame stored in the item's Bitmap as it was before.

#include "PhotoThumbPanel.h"
#include "ResidentMemory.h"

#include <QApplication>

#include <cstdio>
#include <functional>

namespace {

// A frame as the JPEG decoder returns it: 32-bit pixels, every one written.
QImage DecodedFrame(const QSize& size, int seed)
{
    QImage frame(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x + seed) & 0xff, (y * 3) & 0xff, (x ^ y) & 0xff);
    }
    return frame;
}

using StoreFrame = std::function<void(TThumbItem&, const QImage&)>;

// Adds `count` items to a panel of the main window's size, each given a freshly decoded frame
// that is dropped afterwards, and returns the resident bytes that each item added.
double BytesPerItem(const QSize& frameSize, int count, const StoreFrame& store)
{
    TPhotoThumbPanel panel;
    panel.resize(384, 260);
    panel.SetCellWidth(110);
    panel.SetCellHeight(90);
    const qint64 before = ResidentBytes();
    for (int i = 0; i < count; ++i) {
        TThumbItem& item = panel.ThumbItems().add();
        item.SetFileName(QStringLiteral("/videos/clip%1.avi").arg(i));
        store(item, DecodedFrame(frameSize, i));
    }
    const qint64 after = ResidentBytes();
    return double(after - before) / count;
}

void Report(const char* what, const QSize& frameSize, int count, const StoreFrame& store)
{
    const double perItem = BytesPerItem(frameSize, count, store);
    std::printf("%-28s %4d x %4d  %3d items  %10.0f bytes per item  (%.3f MB)\n", what,
                frameSize.width(), frameSize.height(), count, perItem, perItem / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char** argv)
{
    // A fixed threshold: every frame-sized block is mapped on its own and unmapped when freed.
    // The allocator would otherwise raise the threshold after the first frame is freed and keep
    // later frames in its heap, where freed ones stay resident and hide what the items keep.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QApplication application(argc, argv);

    const StoreFrame assign = [](TThumbItem& item, const QImage& frame) {
        item.AssignBitmap(frame);
    };
    // The reference keeps each frame whole, so fewer items are enough to measure it.
    const StoreFrame whole = [](TThumbItem& item, const QImage& frame) { item.Bitmap() = frame; };

    for (const QSize& frameSize : {QSize(1920, 1080), QSize(3840, 2160)}) {
        Report("AssignBitmap", frameSize, 100, assign);
        Report("reference: whole frame", frameSize, 10, whole);
    }
    return 0;
}
