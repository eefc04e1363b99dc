#pragma once

#include "JobProgress.h"

#include <QString>

struct ConversionOutcome;

// What a conversion job needs from whoever shows it to the user (the main window, the
// command line's terminal). A job run on a worker thread calls it on the UI thread
// (see TVideo2H264Thread), so an implementation may use widgets freely.
class IConversionFrontEnd
{
public:
    virtual ~IConversionFrontEnd() = default;
    // All run on the UI thread; the worker waits until each has returned.
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ShowInfoBox(const QString& text) = 0; // "Information" box, returns when closed
    virtual bool AskOpenDestination(const QString& question) = 0; // Yes = true
    // Shows the output folder to the user.
    virtual void OpenDestination() = 0;
    // After the worker is gone: the job shows no more progress, and another may start.
    virtual void JobEnded() = 0;

    // How far the job is: when a file starts, several times a second while it converts, when
    // it ends, and once more, full, before the report. Unlike the calls above, the worker does
    // not wait for it: it goes on converting, and a newer picture may take the place of one
    // not shown yet. Each picture holds the whole state, so none is missed.
    virtual void ShowProgress(const TJobProgress& progress) { Q_UNUSED(progress); }
    // The job calls these two on the thread it runs on; the window's worker does
    // not pass them on. A file's conversion begins (the output name is decided)...
    virtual void FileStarted(const QString& source, const QString& output)
    {
        Q_UNUSED(source);
        Q_UNUSED(output);
    }
    // ...and has ended, converted or not; not called for a file whose run was stopped.
    virtual void FileEnded(const ConversionOutcome& outcome) { Q_UNUSED(outcome); }
};
