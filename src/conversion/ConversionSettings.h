#pragma once

#include "JobSettings.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

class TWorkThreadInfo;

// What each item of the output settings lists gives the encoder, by item index. The
// window's layout holds the lists' texts; the *Items arrays hold those of the lists whose
// texts the command line takes as well. A test of the window holds every item of every
// list against these tables.

inline constexpr std::array<TFrameSize, 9> ResolutionTable{{{176, 120},
                                                            {240, 176},
                                                            {320, 176},
                                                            {320, 240},
                                                            {368, 208},
                                                            {384, 160},
                                                            {416, 176},
                                                            {400, 192},
                                                            {480, 160}}};

inline constexpr std::array<const char*, 2> AspectItems{"4:3", "16:9"};

// The longest title the title field takes, in characters: well inside what the PSP's
// title box holds.
inline constexpr int kLongestTitle = 255;

inline constexpr std::array<long double, 3> FrameRateTable{15.0L, 24.0L, 29.97L};
inline constexpr std::array<const char*, 3> FrameRateItems{"15 fps", "24 fps", "29.97 fps"};

// kbit/s
inline constexpr std::array<int, 9> VideoBitRateTable{128, 192, 256, 384, 512, 576, 640, 768, 1500};

// kbit/s
inline constexpr std::array<int, 12> AudioBitRateTable{32,  48,  64,  96,  128, 160,
                                                       192, 224, 256, 320, 384, 576};

// "Same as Input": the encoder's "-ar 0", the source's own rate where it is one of the
// rates below, else 44100. The encoder reads the rate from the source's headers as it
// converts, so the job never opens the file for it.
inline constexpr int kSameAsInputSampleRate = 0;

// Hz.
inline constexpr std::array<int, 4> SampleRateTable{kSameAsInputSampleRate, 24000, 44100, 48000};

// The channel count is the index plus 1.
inline constexpr std::array<const char*, 2> ChannelItems{"Mono", "Stereo"};

// The volume in percent is (index + 1) * 50.
inline constexpr std::array<const char*, 6> VolumeItems{"50 %", "100%", "150%",
                                                        "200%", "250%", "300%"};

// The item each list shows when the window opens.
inline constexpr int kDefaultResolutionIndex = 3;
inline constexpr int kDefaultAspectIndex = 0;
inline constexpr int kDefaultFrameRateIndex = 0;
inline constexpr int kDefaultVideoBitRateIndex = 5;
inline constexpr int kDefaultAudioBitRateIndex = 4;
inline constexpr int kDefaultSampleRateIndex = 2;
inline constexpr int kDefaultChannelsIndex = 1;
inline constexpr int kDefaultVolumeIndex = 1;

// The output folder the window offers at the start, and the command line's
// default: "My_PSP" in the user's home folder, ending in "/".
QString DefaultOutputFolder();

// What the user chose for a job: the output settings as the item index of each list above
// (the window's lists, or the values of the command line).
struct TConversionChoices
{
    QString OutputFolder; // where the videos go, as typed
    QStringList Files;    // the sources, in list order
    // Files of the list already known not to convert, with the reason (found at Add).
    QHash<QString, QString> Refused;
    QString Title; // the title the videos get on the PSP; empty: each its source's name
    int ResolutionIndex = kDefaultResolutionIndex;
    // The display aspect as its item reads ("4:3").
    QString Aspect = QString::fromLatin1(AspectItems[kDefaultAspectIndex]);
    int FrameRateIndex = kDefaultFrameRateIndex;
    int VideoBitRateIndex = kDefaultVideoBitRateIndex;
    int AudioBitRateIndex = kDefaultAudioBitRateIndex;
    int SampleRateIndex = kDefaultSampleRateIndex;
    int ChannelsIndex = kDefaultChannelsIndex;
    int VolumeIndex = kDefaultVolumeIndex;
};

// Overwrites every field of `info` that the user chooses from `choices` (the file list
// becomes a new copy of `Files`; the frame size is the resolution list's item); the work
// folder and the planned outputs are left as they are. An index that names no item of
// its list (a list with nothing chosen gives -1) counts as the list's default item.
void FillWorkThreadInfo(TWorkThreadInfo& info, const TConversionChoices& choices);
