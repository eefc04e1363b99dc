#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// True from Go until the conversion worker has ended; written by the UI
// thread and by the worker, hence atomic.
extern std::atomic_bool IsConverting;

// The output frame size in pixels; 320 x 240 until Go sets it from the list.
extern int OutputWidth;
extern int OutputHeight;

// The one conversion job, owned by the main window and reused by every job.
class TWorkThreadInfo
{
public:
    QString OutputPath;
    // The sources in list order; a copy, so editing the list does not change a running job.
    std::unique_ptr<QStringList> FileList;
    QString Title;
    QString Resolution;
    QString Aspect;
    int Channels = 0;
    int SampleRate = 0;
    long double FrameRate = 0;
    int VideoBitRate = 0;
    int AudioBitRate = 0;
    int Volume = 0;
};
