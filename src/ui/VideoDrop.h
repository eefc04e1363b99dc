#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

// Files and folders dropped from a file manager onto the video list. A folder stands for the
// videos in it, by name; a dropped file that is not a video is refused.
class TVideoDrop : public QObject
{
    Q_OBJECT

public:
    // What a drop holds, sorted.
    struct TSorted
    {
        QStringList Videos;  // absolute paths, in the order dropped
        QStringList Refused; // file names of what is not a video
    };
    static TSorted Sort(const QMimeData& dropped);

    TVideoDrop(QObject* parent = nullptr);
    // Lets `target` take drops of files; the same object may serve several targets.
    void Watch(QWidget* target);

signals:
    void Dropped(const QStringList& videos, const QStringList& refused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
