#pragma once

#include <QString>

// A frame size in pixels.
struct TFrameSize
{
    int Width;
    int Height;
};

// What one conversion job needs besides its files: where the videos go, what the encoder
// makes of them, and the work folder the encoder runs in. A plain record, copied whole
// into the job, so that the job never reads anything its starter may change meanwhile.
struct TJobSettings
{
    QString OutputPath;
    // The title the videos get on the PSP; empty: each its source's name.
    QString Title;
    // The output frame size; 320 x 240 until the job's starter picks one from the list.
    TFrameSize FrameSize{320, 240};
    QString Aspect;
    int Channels = 0;
    // Hz; 0 keeps the source's own rate.
    int SampleRate = 0;
    long double FrameRate = 0;
    // kbit/s
    int VideoBitRate = 0;
    int AudioBitRate = 0;
    // Percent.
    int Volume = 0;
    // The private folder that holds the encoder, its logs and its frames: absolute, ending
    // in "/"; empty when there is none, and then no encoder runs.
    QString WorkFolder;

    // The frame size as the encoder takes it: "320x240".
    QString Resolution() const
    {
        return QStringLiteral("%1x%2").arg(FrameSize.Width).arg(FrameSize.Height);
    }
};
