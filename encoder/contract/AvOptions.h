#pragma once

// The options of av's command line, which keeps the names and units of an FFmpeg build
// of 2005: what the application writes and av reads.
namespace AvOptions {

inline constexpr char kInput[] = "-i";
inline constexpr char kBitExact[] = "-bitexact";
inline constexpr char kVideoCodec[] = "-vcodec";
inline constexpr char kKeyframeInterval[] = "-g";
inline constexpr char kFourMotionVectors[] = "-4mv";
inline constexpr char kFrameSize[] = "-s";
inline constexpr char kFrameRate[] = "-r";
inline constexpr char kVideoKbps[] = "-b";
inline constexpr char kAudioCodec[] = "-acodec";
inline constexpr char kAspect[] = "-aspect";
inline constexpr char kChannels[] = "-ac";
inline constexpr char kAudioKbps[] = "-ab";
inline constexpr char kSampleRate[] = "-ar";
inline constexpr char kTitle[] = "-title";
inline constexpr char kVolumePercent[] = "-vol";
inline constexpr char kFormat[] = "-f";
inline constexpr char kMuxVideoKbps[] = "-muxvb";
inline constexpr char kVideoStats[] = "-vstats";
inline constexpr char kVideoFrames[] = "-vframes";
inline constexpr char kStart[] = "-ss";
inline constexpr char kDuration[] = "-t";
inline constexpr char kOverwrite[] = "-y";

// The values the application gives -vcodec and -f.
inline constexpr char kXvid[] = "xvid";
inline constexpr char kPspFormat[] = "psp";

} // namespace AvOptions
