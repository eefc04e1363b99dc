#pragma once

#include "ConversionFrontEnd.h"
#include "WorkThreadInfo.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// True from the start of a job until the conversion worker has ended; written by the UI
// thread and by the worker, hence atomic.
extern std::atomic_bool IsConverting;

class ConversionJob;

// A worker thread that hands calls to the thread that created it (the UI
// thread) and waits for them, unless it has been released.
class TWorkThread : public QThread
{
    Q_OBJECT

public:
    // UI thread. Ends the output folder of `info` in a separator and puts it in
    // its short form when the folder exists.
    explicit TWorkThread(TWorkThreadInfo& info);

    // The text of the next status or information call, written by the worker.
    QString StatusText;
    // The job record; not owned.
    TWorkThreadInfo& Info;

protected:
    void run() override {}
    virtual void ShowInfoBox() = 0;
    virtual void ShowStatus() = 0;

    // Worker thread. Runs `call` on the UI thread and waits until it has
    // returned; true then. False, at once, when the worker is released before
    // the call has returned: the call then never starts, or, if it already
    // runs (a box is open), goes on by itself. So `call` must hold copies of
    // what it needs, never this object, which may be gone when it returns.
    bool Synchronize(std::function<void()> call);
    // Any thread. Ends every wait of Synchronize, now and later.
    void ReleaseWaits();

private:
    struct SyncState
    {
        std::mutex Mutex;
        std::condition_variable Changed;
        bool Released = false;
    };
    std::shared_ptr<SyncState> m_sync = std::make_shared<SyncState>();
};

// The conversion worker: runs one ConversionJob on its own thread, with the
// front end's calls made on the UI thread while the worker waits.
//
// Lifetime: created with new on the UI thread, it starts at once and frees
// itself. Once its thread has ended, the UI thread clears IsConverting, calls
// the front end's JobEnded() and deletes the object (deferred; the application
// object, its parent, deletes it at the latest); StopAndWait() does the
// same at once.
class TVideo2H264Thread final : public TWorkThread
{
    Q_OBJECT

public:
    // UI thread. Takes the job from `info` (whose file list is handed over and
    // cleared), sets IsConverting and starts the worker. `frontEnd` must stay
    // until JobEnded() has been called on it.
    TVideo2H264Thread(TWorkThreadInfo& info, IConversionFrontEnd& frontEnd);
    ~TVideo2H264Thread() override;

    // UI thread, also from inside one of the front end's calls. Stops the job
    // that runs, if any: its encoder gets SIGTERM and, after
    // kStopGraceMilliseconds, SIGKILL; its half-written output is removed; no
    // front-end call starts any more (a box already open stays until closed,
    // but its answer is ignored). Returns once the worker thread has ended,
    // after IsConverting has been cleared and JobEnded() called.
    static void StopAndWait();

    // The worker of the job that runs, or null.
    static TVideo2H264Thread* Running() { return s_running; }

    // Any thread. The user's Stop (see ConversionJob::StopByUser): the job ends with its
    // report, as it would after its last file.
    void StopByUser();

protected:
    void run() override;
    // Worker thread: each hands StatusText or the call to the UI thread and waits.
    void ShowInfoBox() override;
    void ShowStatus() override;
    void OpenDestination();
    bool AskOpenDestination(const QString& question);

private:
    // The job's front end on the worker thread: every call goes through Synchronize.
    class Relay : public IConversionFrontEnd
    {
    public:
        explicit Relay(TVideo2H264Thread& worker) : m_worker(worker) {}
        void ShowStatus(const QString& text) override;
        void ShowInfoBox(const QString& text) override;
        bool AskOpenDestination(const QString& question) override;
        void OpenDestination() override;
        void JobEnded() override {}
        void ShowProgress(const TJobProgress& progress) override;

    private:
        TVideo2H264Thread& m_worker;
    };

    void Finish();
    // Worker thread. Hands the newest picture of the job's progress to the UI thread
    // without waiting: one call is on its way at a time, and it takes the newest picture
    // when it runs.
    void PostProgress(const TJobProgress& progress);

    static TVideo2H264Thread* s_running;
    IConversionFrontEnd& m_frontEnd;
    std::unique_ptr<ConversionJob> m_job;
    Relay m_relay{*this};
    bool m_finished = false;
    std::mutex m_progressMutex;
    TJobProgress m_latestProgress;
    bool m_progressPosted = false;
};
