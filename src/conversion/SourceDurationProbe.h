#pragma once

#include <QStringList>

#include <atomic>
#include <thread>

class TJobProgressTracker;

// Finds the durations of a job's sources one after another on a thread of its own, while
// the job converts, and hands each to the tracker as soon as it is known: the job never
// waits for it. Destroying it ends a probe under way and waits for the thread.
class TSourceDurationProbe
{
public:
    TSourceDurationProbe(const QStringList& sources, TJobProgressTracker& tracker);
    ~TSourceDurationProbe();
    TSourceDurationProbe(const TSourceDurationProbe&) = delete;
    TSourceDurationProbe& operator=(const TSourceDurationProbe&) = delete;

private:
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};
