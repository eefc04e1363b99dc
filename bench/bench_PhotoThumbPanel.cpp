#include "PhotoThumbPanel.h"
#include "ThumbnailResampler.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

// A photo-sized picture of random bytes in the resampler's own 24-bit format.
const QImage& largePhoto()
{
    static const QImage photo = [] {
        QImage picture(4000, 3000, QImage::Format_BGR888);
        QRandomGenerator random(5);
        for (int y = 0; y < picture.height(); ++y) {
            uchar* line = picture.scanLine(y);
            for (int b = 0; b < 3 * picture.width(); ++b)
                line[b] = uchar(random.bounded(256));
        }
        return picture;
    }();
    return photo;
}

// The reference: one plain pass that reads every byte of the picture once.
void BM_SumPhotoBytes(benchmark::State& state)
{
    const QImage& photo = largePhoto();
    const int rowBytes = 3 * photo.width();
    for (auto _ : state) {
        quint32 sum = 0;
        for (int y = 0; y < photo.height(); ++y) {
            const uchar* line = photo.constScanLine(y);
            for (int b = 0; b < rowBytes; ++b)
                sum += line[b];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(rowBytes) * photo.height());
}
BENCHMARK(BM_SumPhotoBytes)->Unit(benchmark::kMillisecond);

void BM_ResampleThumbnail(benchmark::State& state)
{
    QImage photo = largePhoto();
    for (auto _ : state) {
        QImage thumbnail;
        ResampleThumbnail(photo, thumbnail, 100);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    state.SetBytesProcessed(state.iterations() * qint64(3 * photo.width()) * photo.height());
}
BENCHMARK(BM_ResampleThumbnail)->Unit(benchmark::kMillisecond);

// The main window's grid (384 wide, cells 110 x 90, in a scroll area showing 260 pixels) holding
// `count` items, each with one of eight 640 x 480 frames as the encoder grabs them.
class ThumbGrid
{
public:
    explicit ThumbGrid(int count)
    {
        for (int i = 0; i < 8; ++i) {
            QImage frame(640, 480, QImage::Format_RGB32);
            frame.fill(QColor::fromHsv(i * 45, 200, 200));
            m_frames << frame;
        }
        m_panel->resize(384, 260);
        m_panel->SetCellWidth(110);
        m_panel->SetCellHeight(90);
        for (int i = 0; i < count; ++i)
            m_panel->ThumbItems().add();
        giveFrames(0);
        m_scrollArea.resize(384 + 20, 260);
        m_scrollArea.setWidget(m_panel);
        m_scrollArea.show();
        m_panel->SetSelectedIndex(0);
        QCoreApplication::processEvents();
    }

    TPhotoThumbPanel& panel() { return *m_panel; }

    // Gives every item a frame other than the one it had.
    void giveFrames(int round)
    {
        TThumbItems& items = m_panel->ThumbItems();
        for (int i = 0; i < items.count(); ++i)
            items.Items(i).Bitmap() = m_frames[(i + round) % m_frames.size()];
    }

private:
    QList<QImage> m_frames;
    QScrollArea m_scrollArea;
    TPhotoThumbPanel* m_panel = new TPhotoThumbPanel;
};

// A full redraw, as after a selection change.
void BM_DrawThumbs(benchmark::State& state)
{
    ThumbGrid grid(int(state.range(0)));
    for (auto _ : state)
        grid.panel().DrawThumbs();
    state.counters["height"] = grid.panel().height();
}
BENCHMARK(BM_DrawThumbs)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A full redraw after every item's picture has changed, so that every cell is stretched anew.
void BM_DrawThumbsOfNewPictures(benchmark::State& state)
{
    ThumbGrid grid(int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid.giveFrames(++round);
        state.ResumeTiming();
        grid.panel().DrawThumbs();
    }
}
BENCHMARK(BM_DrawThumbsOfNewPictures)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
