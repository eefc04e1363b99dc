#pragma once

#include <QString>

struct ConversionOutcome;

// What a conversion job needs from whoever shows it to the user. The main
// window implements it; a job run on a worker thread calls it on the UI thread
// (see TVideo2H264Thread), so an implementation may use widgets freely.
class IConversionFrontEnd
{
public:
    virtual ~IConversionFrontEnd() = default;
    // All run on the UI thread; the worker waits until each has returned.
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ShowInfoBox(const QString& text) = 0; // "Information" box, returns when closed
    virtual bool AskOpenDestination(const QString& question) = 0; // Yes = true
    virtual void OpenDestination() = 0;                           // the window's butBrowseClick
    virtual void
    JobEnded() = 0; // after the worker is gone: the window stops the timer and hides the bar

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
