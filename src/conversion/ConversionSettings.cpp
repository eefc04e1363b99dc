/*
 * Turns the indices of the user's choices into the values of a job record. Each index picks an
 * entry of its table, and an index outside that table falls back to the setting's default index.
 * Channels and volume are not read from a table but worked out from the item's position.
 */
#include "ConversionSettings.h"

#include "WorkFolder.h"
#include "WorkThreadInfo.h"

#include <QDir>

namespace {

// Accepts only 0 to size - 1. A negative index, or one at or past the end, gives defaultIndex,
// which is used without a check.
template <typename Table> int ItemIndex(const Table& table, int index, int defaultIndex)
{
    return index >= 0 && index < static_cast<int>(table.size()) ? index : defaultIndex;
}

} // namespace

void FillWorkThreadInfo(TWorkThreadInfo& info, const TConversionChoices& choices)
{
    info.OutputPath = choices.OutputFolder;
    info.FileList = std::make_unique<QStringList>(choices.Files);
    info.Refused = choices.Refused;
    info.FrameSize = ResolutionTable[ItemIndex(ResolutionTable, choices.ResolutionIndex,
                                               kDefaultResolutionIndex)];
    info.Title = choices.Title;
    info.Aspect = choices.Aspect;
    // The item at index 1 gives 2 channels.
    info.Channels = ItemIndex(ChannelItems, choices.ChannelsIndex, kDefaultChannelsIndex) + 1;
    info.FrameRate =
        FrameRateTable[ItemIndex(FrameRateTable, choices.FrameRateIndex, kDefaultFrameRateIndex)];
    info.VideoBitRate = VideoBitRateTable[ItemIndex(VideoBitRateTable, choices.VideoBitRateIndex,
                                                    kDefaultVideoBitRateIndex)];
    info.AudioBitRate = AudioBitRateTable[ItemIndex(AudioBitRateTable, choices.AudioBitRateIndex,
                                                    kDefaultAudioBitRateIndex)];
    info.SampleRate = SampleRateTable[ItemIndex(SampleRateTable, choices.SampleRateIndex,
                                                kDefaultSampleRateIndex)];
    // Index 0 gives a volume of 50, and index 3 gives 200.
    info.Volume = (ItemIndex(VolumeItems, choices.VolumeIndex, kDefaultVolumeIndex) + 1) * 50;
}

QString DefaultOutputFolder()
{
    return IncludeTrailingSeparator(QDir::homePath()) + QLatin1String("My_PSP/");
}
