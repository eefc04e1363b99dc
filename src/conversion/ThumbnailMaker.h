#pragma once

#include "RunProcess.h"
#include "Thumbnail.h"

#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThread>

#include <functional>

// Runs the thumbnail command for one source after another on the maker's own thread.
class TThumbnailWorker : public QObject
{
    Q_OBJECT

public:
    TThumbnailWorker(const QString& workFolder, RunControl& control, const QSize& pictureLimit);

public slots:
    void Make(const QString& source);

signals:
    void Made(const QString& source, const QImage& picture, const QString& reason);

private:
    const QString FWorkFolder;
    RunControl& FControl;
    QSize FPictureLimit;
};

// Makes the thumbnails of the video list in the background, one at a time, each within a
// time limit, so that the window never waits for the encoder. Lives on the UI thread; its
// worker has a thread of its own, and every result comes back to the UI thread as the Made
// signal. Destroying the maker (or Stop) ends the run under way and forgets the rest.
class TThumbnailMaker : public QObject
{
    Q_OBJECT

public:
    // How long one source may take before it counts as unreadable.
    static constexpr int kDefaultTimeLimitMilliseconds = 30000;

    // The encoder of `workFolder` makes the pictures. Pictures larger than `pictureLimit`
    // come back scaled down to fit within it, keeping their shape; an empty limit keeps
    // them whole.
    explicit TThumbnailMaker(const QString& workFolder, const QSize& pictureLimit = {},
                             QObject* parent = nullptr);
    ~TThumbnailMaker() override;

    void SetTimeLimit(int milliseconds) { FControl.SetTimeLimit(milliseconds); }
    // Asked just before a queued source is handed to the worker: a source that is no longer
    // wanted (its item has gone from the list) is skipped. By default every source is wanted.
    void SetStillWanted(std::function<bool(const QString&)> stillWanted)
    {
        FStillWanted = std::move(stillWanted);
    }

    // Adds sources to the end of the queue; returns at once.
    void Enqueue(const QStringList& sources);
    // Sources queued or being made.
    int Pending() const { return int(FQueue.size()) + (FBusy ? 1 : 0); }
    // Ends the run under way (its encoder is stopped) and the worker's thread; nothing more
    // is made and no Made signal comes any more. Returns once the thread has ended.
    void Stop();

signals:
    // A source's picture (scaled to the limit), or the reason why there is none. Only for
    // sources that were made to the end, in the order they were queued.
    void Made(const QString& source, const QImage& picture, const QString& reason);
    // The queue is empty and nothing is being made.
    void Idle();
    // To the worker.
    void MakeRequested(const QString& source);

private:
    void SendNext();
    void Received(const QString& source, const QImage& picture, const QString& reason);

    RunControl FControl;
    QThread FThread;
    TThumbnailWorker* FWorker = nullptr;
    QStringList FQueue;
    bool FBusy = false;
    bool FStopped = false;
    std::function<bool(const QString&)> FStillWanted;
};
