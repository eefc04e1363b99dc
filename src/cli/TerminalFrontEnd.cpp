/*
 * Hands a conversion job's calls from its worker thread to the application's thread, where
 * TProgressLines writes them. Progress is coalesced: the worker stores the newest picture under a
 * mutex and posts at most one queued call, which reads whatever is newest when it runs. When the
 * lines were rewritten too recently, a single-shot timer comes back later. Starts, ends and box
 * texts are copied into queued calls on this object.
 */
#include "TerminalFrontEnd.h"

#include "ConversionJob.h"
#include "ProgressLines.h"

TTerminalFrontEnd::TTerminalFrontEnd(TProgressLines& lines) : m_lines(lines)
{
    m_clock.start();
    m_rewriteTimer.setSingleShot(true);
    connect(&m_rewriteTimer, &QTimer::timeout, this, &TTerminalFrontEnd::ShowLatestProgress);
}

void TTerminalFrontEnd::ShowProgress(const TJobProgress& progress)
{
    {
        const std::lock_guard lock(m_progressMutex);
        m_latestProgress = progress;
        // A call is already on its way and will read this picture, so no second one is posted.
        if (m_progressPosted)
            return;
        m_progressPosted = true;
    }
    QMetaObject::invokeMethod(this, &TTerminalFrontEnd::ShowLatestProgress, Qt::QueuedConnection);
}

void TTerminalFrontEnd::ShowLatestProgress()
{
    TJobProgress latest;
    {
        const std::lock_guard lock(m_progressMutex);
        latest = m_latestProgress;
        m_progressPosted = false;
    }
    const qint64 wait = m_lines.Progress(latest, m_clock.elapsed());
    if (wait <= 0)
        return;
    {
        // The timer fetches the picture that is newest then; no call need come meanwhile.
        const std::lock_guard lock(m_progressMutex);
        // Keeps ShowProgress from posting while the timer is pending; the timer's run clears the
        // flag again.
        m_progressPosted = true;
    }
    if (!m_rewriteTimer.isActive())
        m_rewriteTimer.start(int(wait));
}

void TTerminalFrontEnd::FileStarted(const QString& source, const QString& output)
{
    QMetaObject::invokeMethod(
        this,
        [this, source, output] {
            m_lines.Started(source, output);
            // The file's first pictures may have come before its line did.
            ShowLatestProgress();
        },
        Qt::QueuedConnection);
}

void TTerminalFrontEnd::FileEnded(const ConversionOutcome& outcome)
{
    QMetaObject::invokeMethod(
        this, [this, outcome] { m_lines.Ended(outcome); }, Qt::QueuedConnection);
}

void TTerminalFrontEnd::ShowInfoBox(const QString& text)
{
    QMetaObject::invokeMethod(
        this, [this, text] { m_boxTexts << text; }, Qt::QueuedConnection);
}
