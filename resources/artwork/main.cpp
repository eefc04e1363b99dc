// Draws every picture of the program at 1x and 2x into a build folder:
//   tovenar_artgen <output folder>
// writes <output>/art/<name>.png and <name>@2x.png, the application icon as
// <output>/art/tovenar.png and tovenar-<N>.png, and the icon theme folder
// <output>/icons/hicolor/<N>x<N>/apps/tovenar.png plus scalable/apps/tovenar.svg.
// The 2x pictures are the same drawing on a painter scaled by two, not an
// enlargement, so they stay sharp on high-density screens.

#include "AboutBackground.h"
#include "ApplicationIcon.h"
#include "ArtKit.h"
#include "CommandBars.h"
#include "Placeholder.h"
#include "StopButton.h"
#include "TabButtons.h"
#include "WindowBackground.h"
#include "WindowGlyphs.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Paint = std::function<void(QPainter&)>;

struct Picture
{
    QString name;
    QSize size;
    Paint paint;
};

// A window picture is drawn over the part of the background it covers, so its
// rounded corners and edges blend into the window exactly.
Paint OnWindow(QPoint at, Paint content)
{
    return [at, content](QPainter& painter) {
        painter.save();
        painter.translate(-at);
        PaintWindowBackground(painter);
        painter.restore();
        content(painter);
    };
}

std::vector<Picture> Pictures()
{
    const QSize tabUp(113, 50);
    const QSize tabDown(112, 50);
    const QSize bar(170, 28);
    const QSize goBar(170, 37);
    auto tab = [](TabKind kind, bool down, QSize size) {
        return [=](QPainter& painter) { PaintTab(painter, kind, down, size); };
    };
    auto command = [](Command which, bool hover, QSize size) {
        return [=](QPainter& painter) { PaintCommandBar(painter, which, hover, size); };
    };
    const QSize stop(18, 18);
    auto stopButton = [stop](bool hover) {
        return [=](QPainter& painter) { PaintStopButton(painter, hover, stop); };
    };
    auto glyph = [](Glyph which) { return [=](QPainter& painter) { PaintGlyph(painter, which); }; };
    return {
        {"mainback", {630, 530}, PaintWindowBackground},
        {"placeholder", {420, 322}, OnWindow({16, 90}, PaintPlaceholder)},
        {"tab_add_up", tabUp, OnWindow({59, 31}, tab(TabKind::AddVideo, false, tabUp))},
        {"tab_add_down", tabDown, OnWindow({59, 31}, tab(TabKind::AddVideo, true, tabDown))},
        {"tab_output_up", tabUp, OnWindow({176, 31}, tab(TabKind::Output, false, tabUp))},
        {"tab_output_down", tabDown, OnWindow({176, 31}, tab(TabKind::Output, true, tabDown))},
        {"btn_add_normal", bar, OnWindow({447, 183}, command(Command::AddFile, false, bar))},
        {"btn_add_hover", bar, OnWindow({447, 183}, command(Command::AddFile, true, bar))},
        {"btn_delete_normal", bar, OnWindow({447, 235}, command(Command::Delete, false, bar))},
        {"btn_delete_hover", bar, OnWindow({447, 235}, command(Command::Delete, true, bar))},
        {"btn_delall_normal", bar, OnWindow({447, 287}, command(Command::DeleteAll, false, bar))},
        {"btn_delall_hover", bar, OnWindow({447, 287}, command(Command::DeleteAll, true, bar))},
        {"btn_go_normal", goBar, OnWindow({447, 421}, command(Command::Go, false, goBar))},
        {"btn_go_hover", goBar, OnWindow({447, 421}, command(Command::Go, true, goBar))},
        {"btn_stop_normal", stop, OnWindow({408, 426}, stopButton(false))},
        {"btn_stop_hover", stop, OnWindow({408, 426}, stopButton(true))},
        {"glyph_minimize", {10, 11}, OnWindow({586, 6}, glyph(Glyph::Minimize))},
        {"glyph_close", {10, 11}, OnWindow({604, 6}, glyph(Glyph::Close))},
        {"aboutback", {300, 266}, PaintAboutBackground},
    };
}

QImage Render(QSize size, int scale, const Paint& paint)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return image;
}

bool Save(const QImage& image, const QString& path, bool opaque)
{
    const QImage stored =
        image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !stored.save(path, "PNG")) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteScalableIcon(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Kestrom Tovenar"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    PaintApplicationIcon(painter, 256);
    return painter.end();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovenar_artgen <output folder>\n");
        return 2;
    }
    ArtKit::RequireFont();
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString art = root + QStringLiteral("/art/");

    bool written = true;
    for (const Picture& picture : Pictures()) {
        written &= Save(Render(picture.size, 1, picture.paint), art + picture.name + ".png", true);
        written &=
            Save(Render(picture.size, 2, picture.paint), art + picture.name + "@2x.png", true);
    }

    // Each icon size is its own drawing, not a reduction of the largest.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage icon = Render(QSize(size, size), 1, [size](QPainter& painter) {
            PaintApplicationIcon(painter, size);
        });
        const QString folder = QStringLiteral("%1/icons/hicolor/%2x%2/apps/").arg(root).arg(size);
        written &= Save(icon, folder + QStringLiteral("tovenar.png"), false);
        written &= Save(icon,
                        art + (size == 256 ? QStringLiteral("tovenar.png")
                                           : QStringLiteral("tovenar-%1.png").arg(size)),
                        false);
    }
    written &= WriteScalableIcon(root + QStringLiteral("/icons/hicolor/scalable/apps/tovenar.svg"));
    return written ? 0 : 1;
}
