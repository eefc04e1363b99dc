/*
 * Lets widgets take files dragged from a file manager. An event filter accepts drags that carry at
 * least one local file. On a drop it sorts the URLs into video paths and refused names, then emits
 * Dropped with both lists. Watch installs the same filter on each target, and Sort can also be
 * called on its own.
 */
#include "VideoDrop.h"

#include "VideoFiles.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// One local file is enough. A drag of web links only is ignored, while a mixed drag is accepted
// and Sort leaves out the links that are not local.
bool HoldsFiles(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

TVideoDrop::TSorted TVideoDrop::Sort(const QMimeData& dropped)
{
    TSorted sorted;
    for (const QUrl& url : dropped.urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // A folder is expanded through VideosInFolder, so the non-video files inside it are never
        // listed as refused.
        if (info.isDir())
            sorted.Videos << VideosInFolder(info.absoluteFilePath());
        else if (HasVideoExtension(info.fileName()))
            sorted.Videos << info.absoluteFilePath();
        else
            sorted.Refused << info.fileName();
    }
    return sorted;
}

TVideoDrop::TVideoDrop(QObject* parent) : QObject(parent) {}

void TVideoDrop::Watch(QWidget* target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool TVideoDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (HoldsFiles(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true consumes the drag events, so the watched widget's own drag handling never
        // sees them.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!HoldsFiles(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        // The drop is accepted before sorting, so the source sees it taken even when nothing in it
        // turns out to be a video.
        drop->acceptProposedAction();
        const TSorted sorted = Sort(*drop->mimeData());
        emit Dropped(sorted.Videos, sorted.Refused);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
