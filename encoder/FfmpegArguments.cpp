#include "FfmpegArguments.h"

#include "AvOptions.h"
#include "FilePaths.h"
#include "PictureShape.h"
#include "TitleText.h"

using Arguments = std::vector<std::string>;

namespace {

void add(Arguments& arguments, std::initializer_list<std::string> more)
{
    arguments.insert(arguments.end(), more);
}

template <typename T>
void addIfSet(Arguments& arguments, const std::string& option, const std::optional<T>& value)
{
    if (!value)
        return;
    if constexpr (std::is_same_v<T, std::string>)
        add(arguments, {option, *value});
    else
        add(arguments, {option, std::to_string(*value)});
}

std::string kbitPerSecond(int value)
{
    return std::to_string(value) + "k";
}

// Codec names of the old encoder that today's FFmpeg spells differently.
std::string videoCodecName(const std::string& name)
{
    return name == AvOptions::kXvid ? "libxvid" : name;
}

} // namespace

Arguments quietRunStart()
{
    return {"-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y"};
}

namespace {

Arguments commonStart(const LegacyRequest& request, const std::string& input)
{
    Arguments arguments = quietRunStart();
    addIfSet(arguments, "-ss", request.inputSeek);
    add(arguments, {"-i", localFileUrl(input)});
    return arguments;
}

} // namespace

// Picture options, in the old units, after the filter chain; the caller adds the frame
// choice. The old encoder took the frame rate from the source's timestamps; FFmpeg's
// output rate alone repeats the first pictures and puts the picture behind the sound, so
// the chain picks the pictures by their time (see videoFilters).
void addPictureOptions(Arguments& arguments, const LegacyRequest& request,
                       const std::string& filters)
{
    if (!filters.empty())
        add(arguments, {"-vf", filters});
    std::string videoFlags;
    if (request.bitExact)
        videoFlags += "+bitexact";
    if (request.fourMotionVectors)
        videoFlags += "+mv4";
    if (!videoFlags.empty())
        add(arguments, {"-flags:v", videoFlags});
    if (request.videoCodec)
        add(arguments, {"-c:v", videoCodecName(*request.videoCodec)});
    addIfSet(arguments, "-g", request.keyframeInterval);
    addIfSet(arguments, "-s", request.frameSize);
    addIfSet(arguments, "-r", request.frameRate);
    if (request.videoKbps)
        add(arguments, {"-b:v", kbitPerSecond(*request.videoKbps)});
    addIfSet(arguments, "-aspect", request.aspect);
}

void addSoundOptions(Arguments& arguments, const LegacyRequest& request)
{
    // Only the codec's bit-exact mode: the format's one makes FFmpeg leave out an entry of
    // the PSP title box while still counting it.
    if (request.bitExact)
        add(arguments, {"-flags:a", "+bitexact"});
    addIfSet(arguments, "-c:a", request.audioCodec);
    addIfSet(arguments, "-ac", request.channels);
    if (request.audioKbps)
        add(arguments, {"-b:a", kbitPerSecond(*request.audioKbps)});
    addIfSet(arguments, "-ar", request.sampleRate);
    if (request.volumePercent && *request.volumePercent != 100)
        add(arguments, {"-af", "volume=" + std::to_string(*request.volumePercent) + "/100"});
}

void addFileOptions(Arguments& arguments, const LegacyRequest& request)
{
    if (request.title)
        add(arguments, {"-metadata", "title=" + pspTitle(*request.title)});
    addIfSet(arguments, "-f", request.format);
    if (request.videoStats)
        add(arguments, {"-vstats", "-vstats_version", "1"});
}

Arguments movieArguments(const LegacyRequest& request, const std::string& input,
                         const std::string& output, Sound sound)
{
    // The PSP format wants the picture first: in the other order FFmpeg writes a wrong
    // profile box.
    Arguments arguments = commonStart(request, input);
    if (sound == Sound::FirstTrack) {
        add(arguments, {"-map", "0:V:0", "-map", "0:a:0"});
    } else {
        // The silent track has no end of its own.
        add(arguments,
            {"-f", "lavfi", "-i", "anullsrc", "-map", "0:V:0", "-map", "1:a:0", "-shortest"});
    }
    addIfSet(arguments, "-frames:v", request.videoFrames);
    addIfSet(arguments, "-ss", request.outputSeek);
    addIfSet(arguments, "-t", request.duration);
    addPictureOptions(arguments, request, videoFilters(request, PictureUse::Movie));
    addSoundOptions(arguments, request);
    addFileOptions(arguments, request);
    arguments.push_back(localFileUrl(output));
    return arguments;
}

Arguments pictureArguments(const LegacyRequest& request, const std::string& input,
                           const std::string& output)
{
    Arguments arguments = commonStart(request, input);
    add(arguments, {"-map", "0:v:0"});
    addIfSet(arguments, "-frames:v", request.videoFrames);
    addIfSet(arguments, "-ss", request.outputSeek);
    addIfSet(arguments, "-t", request.duration);
    addPictureOptions(arguments, request, videoFilters(request, PictureUse::Still));
    addFileOptions(arguments, request);
    arguments.push_back(localFileUrl(output));
    return arguments;
}

Arguments lastPictureArguments(const LegacyRequest& request, const std::string& input,
                               const std::string& output, int lastFrame)
{
    // The picture is picked by its number rather than by writing every picture over one
    // file, so that it is encoded alone, exactly as a picture found by its time would be.
    Arguments arguments = quietRunStart();
    add(arguments, {"-i", localFileUrl(input), "-map", "0:v:0", "-frames:v", "1"});
    // One picture, picked by its number: a rate has nothing to choose from.
    const std::string shape = shapeFilters(request, PictureUse::Still);
    addPictureOptions(arguments, request,
                      "select=eq(n\\," + std::to_string(lastFrame) + ")" +
                          (shape.empty() ? "" : "," + shape));
    addFileOptions(arguments, request);
    arguments.push_back(localFileUrl(output));
    return arguments;
}
