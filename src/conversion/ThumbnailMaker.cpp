/*
 * Makes thumbnails one at a time on a thread of their own: the maker queues sources on its thread,
 * sends one to the worker through a queued signal, and sends the next when the worker's result
 * comes back to Received. Stop ends the encoder run through the shared control, then the thread,
 * then deletes the worker.
 */
#include "ThumbnailMaker.h"

TThumbnailWorker::TThumbnailWorker(const QString& workFolder, RunControl& control,
                                   const QSize& pictureLimit)
    : FWorkFolder(workFolder), FControl(control), FPictureLimit(pictureLimit)
{
}

void TThumbnailWorker::Make(const QString& source)
{
    TThumbnail made = MakeThumbnail(FWorkFolder, source, FControl);
    // A stopped run reports nothing, so Received and SendNext are not reached for it.
    if (made.Stopped)
        return;
    // Scaled here, off the UI thread, and averaged so the small copy shows what the frame does.
    if (!FPictureLimit.isEmpty() && !made.Picture.isNull() &&
        (made.Picture.width() > FPictureLimit.width() ||
         made.Picture.height() > FPictureLimit.height()))
        made.Picture =
            made.Picture.scaled(FPictureLimit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    emit Made(source, made.Picture, made.Reason);
}

TThumbnailMaker::TThumbnailMaker(const QString& workFolder, const QSize& pictureLimit,
                                 QObject* parent)
    : QObject(parent)
{
    FControl.SetTimeLimit(kDefaultTimeLimitMilliseconds);
    FWorker = new TThumbnailWorker(workFolder, FControl, pictureLimit);
    FWorker->moveToThread(&FThread);
    connect(this, &TThumbnailMaker::MakeRequested, FWorker, &TThumbnailWorker::Make,
            Qt::QueuedConnection);
    connect(FWorker, &TThumbnailWorker::Made, this, &TThumbnailMaker::Received,
            Qt::QueuedConnection);
    FThread.setObjectName(QStringLiteral("Thumbnails"));
    FThread.start();
}

TThumbnailMaker::~TThumbnailMaker()
{
    Stop();
}

void TThumbnailMaker::Enqueue(const QStringList& sources)
{
    if (FStopped)
        return;
    FQueue << sources;
    // With a request in flight, Received takes the next source when its result arrives.
    if (!FBusy)
        SendNext();
}

void TThumbnailMaker::SendNext()
{
    while (!FQueue.isEmpty()) {
        const QString source = FQueue.takeFirst();
        // Sources the filter no longer wants are dropped without an encoder run.
        if (FStillWanted && !FStillWanted(source))
            continue;
        FBusy = true;
        emit MakeRequested(source);
        return;
    }
    FBusy = false;
    emit Idle();
}

void TThumbnailMaker::Received(const QString& source, const QImage& picture, const QString& reason)
{
    if (FStopped)
        return;
    emit Made(source, picture, reason);
    SendNext();
}

void TThumbnailMaker::Stop()
{
    if (FStopped)
        return;
    FStopped = true;
    FQueue.clear();
    // Stopping the control first ends a running encoder, so wait() does not sit out its run.
    FControl.Stop();
    FThread.quit();
    FThread.wait();
    // The thread has ended, so nothing runs in the worker any more.
    delete FWorker;
    FWorker = nullptr;
    FBusy = false;
}
