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
#include "WindowPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Paint = std::function<void(QPainter&)>;

// One output file: the name is the file name without its extension, the size is in logical pixels,
// and paint draws at 1x while Render supplies the scale.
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
    // Translating by minus the position moves the picture's top-left window point to the origin,
    // so the background shows exactly the part under the picture. For tab_add_up at (59, 31),
    // window point (59, 31) becomes (0, 0). Restoring before the content lets the content draw in
    // its own coordinates.
    return [at, content](QPainter& painter) {
        painter.save();
        painter.translate(-at);
        PaintWindowBackground(painter);
        painter.restore();
        content(painter);
    };
}

// What each window picture shows, drawn at its size from the table of window pictures.
using Content = std::function<void(QPainter&, QSize)>;

// Looks the name up in a table of drawings and returns an empty function for a name the table
// lacks. The helper lambdas capture their arguments by value, because the functions they return
// outlive this call.
Content WindowPictureContent(std::string_view name)
{
    auto tab = [](TabKind kind, bool down) {
        return [=](QPainter& painter, QSize size) { PaintTab(painter, kind, down, size); };
    };
    auto command = [](Command which, bool hover) {
        return [=](QPainter& painter, QSize size) { PaintCommandBar(painter, which, hover, size); };
    };
    auto stopButton = [](bool hover) {
        return [=](QPainter& painter, QSize size) { PaintStopButton(painter, hover, size); };
    };
    auto glyph = [](Glyph which) {
        return [=](QPainter& painter, QSize) { PaintGlyph(painter, which); };
    };
    const std::pair<std::string_view, Content> contents[] = {
        {"placeholder", [](QPainter& painter, QSize) { PaintPlaceholder(painter); }},
        {"tab_add_up", tab(TabKind::AddVideo, false)},
        {"tab_add_down", tab(TabKind::AddVideo, true)},
        {"tab_output_up", tab(TabKind::Output, false)},
        {"tab_output_down", tab(TabKind::Output, true)},
        {"btn_add_normal", command(Command::AddFile, false)},
        {"btn_add_hover", command(Command::AddFile, true)},
        {"btn_delete_normal", command(Command::Delete, false)},
        {"btn_delete_hover", command(Command::Delete, true)},
        {"btn_delall_normal", command(Command::DeleteAll, false)},
        {"btn_delall_hover", command(Command::DeleteAll, true)},
        {"btn_go_normal", command(Command::Go, false)},
        {"btn_go_hover", command(Command::Go, true)},
        {"btn_stop_normal", stopButton(false)},
        {"btn_stop_hover", stopButton(true)},
        {"glyph_minimize", glyph(Glyph::Minimize)},
        {"glyph_close", glyph(Glyph::Close)},
    };
    for (const auto& [pictureName, content] : contents) {
        if (pictureName == name)
            return content;
    }
    return {};
}

std::vector<Picture> Pictures()
{
    // The full background comes first and is drawn as is, without OnWindow, since it is the window
    // itself.
    std::vector<Picture> pictures{{"mainback", {630, 530}, PaintWindowBackground}};
    for (const WindowPicture& picture : kWindowPictures) {
        const Content content = WindowPictureContent(picture.name);
        // A table entry without a drawing stops the program with status 1 before any file is
        // written.
        if (!content) {
            std::fprintf(stderr, "artwork: nothing draws %s\n", picture.name);
            std::exit(1);
        }
        const QSize size = picture.size;
        pictures.push_back(
            {picture.name, size, OnWindow(picture.position, [content, size](QPainter& painter) {
                 content(painter, size);
             })});
    }
    pictures.push_back({"aboutback", {300, 266}, PaintAboutBackground});
    return pictures;
}

QImage Render(QSize size, int scale, const Paint& paint)
{
    // The image is size times scale: 630 x 530 at scale 2 gives 1260 x 1060, and scaling the
    // painter lets every drawing keep its logical coordinates. The fill gives unpainted pixels a
    // defined transparent value, since a new QImage's memory is uninitialised.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    paint(painter);
    // end finishes all painting before the image is returned.
    painter.end();
    return image;
}

bool Save(const QImage& image, const QString& path, bool opaque)
{
    // Opaque pictures drop the alpha channel; the icons keep it.
    const QImage stored =
        image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // mkpath makes any missing folders. A failure is reported and returned but does not stop the
    // remaining files.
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
    // The size and the view box match, so one unit of the 256-unit drawing is one pixel.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Kestrom Tovenar"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    PaintApplicationIcon(painter, 256);
    // The result of end becomes the return value, so a failed write counts as a failure.
    return painter.end();
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before anything else, since painting text into images needs a QGuiApplication.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovenar_artgen <output folder>\n");
        return 2;
    }
    ArtKit::RequireFont();
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString art = root + QStringLiteral("/art/");

    // Failures accumulate with &=, so every file is still attempted and any single failure makes
    // the exit status 1.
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
