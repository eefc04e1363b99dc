/*
 * Runs a conversion job on a worker thread and carries the job's front-end calls to the UI thread.
 * Synchronize queues a call on the UI thread and blocks on the shared SyncState until the call is
 * done or ReleaseWaits is called. TVideo2H264Thread hands its Relay to the job as its front end
 * and merges progress updates into a single queued call. When its thread finishes, Finish runs on
 * the UI thread: it clears IsConverting, tells the front end, and schedules the object's deletion.
 */
#include "workThread.h"

#include "ConversionJob.h"
#include "WorkFolder.h"

#include <QCoreApplication>

std::atomic_bool IsConverting{false};

TWorkThread::TWorkThread(TWorkThreadInfo& info) : Info(info)
{
    if (Info.OutputPath.isEmpty())
        return;
    Info.OutputPath = IncludeTrailingSeparator(Info.OutputPath);
    // A folder that does not exist yet keeps its name, so that the job can still make it.
    const QString shortForm = ShortPathName(Info.OutputPath);
    if (!shortForm.isEmpty())
        Info.OutputPath = shortForm;
}

bool TWorkThread::Synchronize(std::function<void()> call)
{
    struct PendingCall
    {
        bool Abandoned = false;
        bool Done = false;
    };
    // Shared with the queued call, which may run after this method has returned because the wait
    // was released.
    const auto pending = std::make_shared<PendingCall>();
    // Held by copy, so the state outlives this object while a queued call is still running.
    const std::shared_ptr<SyncState> sync = m_sync;
    {
        const std::lock_guard lock(sync->Mutex);
        if (sync->Released)
            return false;
    }
    QMetaObject::invokeMethod(
        this,
        [sync, pending, call = std::move(call)] {
            {
                const std::lock_guard lock(sync->Mutex);
                if (pending->Abandoned)
                    return;
            }
            call();
            {
                const std::lock_guard lock(sync->Mutex);
                pending->Done = true;
            }
            sync->Changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(sync->Mutex);
    sync->Changed.wait(lock, [&] { return pending->Done || sync->Released; });
    // Still under the lock: a call that has not started sees Abandoned and never runs; one already
    // running finishes and sets Done, which nobody reads.
    pending->Abandoned = !pending->Done;
    return pending->Done;
}

void TWorkThread::ReleaseWaits()
{
    {
        const std::lock_guard lock(m_sync->Mutex);
        // Released stays true, so every later Synchronize returns false at once.
        m_sync->Released = true;
    }
    m_sync->Changed.notify_all();
}

TVideo2H264Thread* TVideo2H264Thread::s_running = nullptr;

TVideo2H264Thread::TVideo2H264Thread(TWorkThreadInfo& info, IConversionFrontEnd& frontEnd)
    : TWorkThread(info), m_frontEnd(frontEnd), m_job(std::make_unique<ConversionJob>(Info))
{
    // The job holds its own copy; the worker thread never touches the record.
    Info.FileList.reset();
    Info.PlannedOutputs.clear();
    // The application object deletes a worker whose deferred deletion never came
    // because the event loop had already ended.
    setParent(QCoreApplication::instance());
    // The worker thread emits finished, and it is delivered to the UI thread where this object
    // lives, so Finish runs there.
    connect(this, &QThread::finished, this, &TVideo2H264Thread::Finish);
    s_running = this;
    IsConverting = true;
    start();
}

TVideo2H264Thread::~TVideo2H264Thread()
{
    // Releasing the waits first keeps a worker blocked in Synchronize from waiting on the UI
    // thread that is destroying it.
    if (isRunning()) {
        m_job->Stop();
        ReleaseWaits();
        wait();
    }
    if (s_running == this)
        s_running = nullptr;
}

void TVideo2H264Thread::StopAndWait()
{
    TVideo2H264Thread* worker = s_running;
    if (!worker)
        return;
    worker->m_job->Stop();
    // StopAndWait may be called from inside a front-end call that the worker is waiting on;
    // without the release, wait() would never return.
    worker->ReleaseWaits();
    worker->wait();
    // Finish is called directly here; the later finished signal then finds m_finished set and does
    // nothing.
    worker->Finish();
}

void TVideo2H264Thread::StopByUser()
{
    m_job->StopByUser();
}

void TVideo2H264Thread::PostProgress(const TJobProgress& progress)
{
    {
        const std::lock_guard lock(m_progressMutex);
        m_latestProgress = progress;
        // A call is already on its way and will read this newest value, so only the value is
        // replaced.
        if (m_progressPosted)
            return;
        m_progressPosted = true;
    }
    // Posted to this object, so it is dropped with the object; after the end nobody shows it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            TJobProgress latest;
            {
                const std::lock_guard lock(m_progressMutex);
                latest = std::move(m_latestProgress);
                // Cleared under the lock, so the next PostProgress posts a new call.
                m_progressPosted = false;
            }
            if (!m_finished)
                m_frontEnd.ShowProgress(latest);
        },
        Qt::QueuedConnection);
}

void TVideo2H264Thread::Relay::ShowProgress(const TJobProgress& progress)
{
    m_worker.PostProgress(progress);
}

void TVideo2H264Thread::Finish()
{
    // Both StopAndWait and the finished signal call Finish; only the first call acts.
    if (m_finished)
        return;
    m_finished = true;
    if (s_running == this)
        s_running = nullptr;
    IsConverting = false;
    m_frontEnd.JobEnded();
    deleteLater();
}

void TVideo2H264Thread::run()
{
    m_job->Run(m_relay);
}

void TVideo2H264Thread::ShowStatus()
{
    // StatusText is copied into the call, because the call may still run after this object is
    // gone.
    Synchronize([frontEnd = &m_frontEnd, text = StatusText] { frontEnd->ShowStatus(text); });
}

void TVideo2H264Thread::ShowInfoBox()
{
    Synchronize([frontEnd = &m_frontEnd, text = StatusText] { frontEnd->ShowInfoBox(text); });
}

void TVideo2H264Thread::OpenDestination()
{
    Synchronize([frontEnd = &m_frontEnd] { frontEnd->OpenDestination(); });
}

bool TVideo2H264Thread::AskOpenDestination(const QString& question)
{
    // The answer is kept in a shared_ptr because an abandoned call may write it after this method
    // has returned.
    const auto answer = std::make_shared<bool>(false);
    const bool answered = Synchronize([frontEnd = &m_frontEnd, question, answer] {
        *answer = frontEnd->AskOpenDestination(question);
    });
    // A released wait counts as "no", whatever the box later answers.
    return answered && *answer;
}

void TVideo2H264Thread::Relay::ShowStatus(const QString& text)
{
    m_worker.StatusText = text;
    m_worker.ShowStatus();
}

void TVideo2H264Thread::Relay::ShowInfoBox(const QString& text)
{
    m_worker.StatusText = text;
    m_worker.ShowInfoBox();
}

bool TVideo2H264Thread::Relay::AskOpenDestination(const QString& question)
{
    return m_worker.AskOpenDestination(question);
}

void TVideo2H264Thread::Relay::OpenDestination()
{
    m_worker.OpenDestination();
}
