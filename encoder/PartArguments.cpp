#include "PartArguments.h"

#include "FfmpegArguments.h"
#include "FilePaths.h"
#include "PictureShape.h"

#include <cstdio>

namespace {

using Arguments = std::vector<std::string>;

std::string decimal(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9f", value);
    return text;
}

std::string seconds(int pictures, FrameRate rate)
{
    return decimal(double(pictures) * double(rate.denominator) / double(rate.numerator));
}

// A path as the concat list quotes it: in single quotes, each quote written as '\''.
std::string quoted(const std::string& path)
{
    std::string text = "'";
    for (const char c : path) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    return text + "'";
}

} // namespace

Arguments partArguments(const LegacyRequest& request, const std::string& input,
                        const std::string& output, const Segment& segment, bool firstPart)
{
    Arguments arguments = quietRunStart();
    // The source's own clock, so that the fps filter's grid is the whole run's; the
    // decoder starts at the keyframe the seek finds, every picture after it is kept.
    arguments.insert(arguments.end(), {"-copyts", "-start_at_zero", "-noaccurate_seek"});
    // The H.264 loop filter is left out on pictures no other picture is predicted from:
    // measured at -0.00005 SSIM against the source, so cheap decoding costs nothing seen.
    arguments.insert(arguments.end(), {"-skip_loop_filter", "noref"});
    if (segment.seekSeconds)
        arguments.insert(arguments.end(), {"-ss", decimal(*segment.seekSeconds)});
    arguments.insert(arguments.end(), {"-i", localFileUrl(input), "-map", "0:V:0"});

    // Picture numbers on the output grid: the fps filter's time base is one picture.
    std::string cut = ",trim=";
    std::string bounds;
    if (segment.firstEncoded > 0)
        bounds += "start_pts=" + std::to_string(segment.firstEncoded);
    if (segment.end)
        bounds += (bounds.empty() ? "" : ":") + ("end_pts=" + std::to_string(*segment.end));
    cut += bounds;
    if (segment.firstEncoded > 0)
        cut += ",setpts=PTS-STARTPTS";
    addPictureOptions(arguments, request, videoFilters(request, PictureUse::Movie, cut));

    if (segment.warmUp() > 0) {
        // A keyframe at the join, where the kept pictures start, and on the whole run's
        // keyframe grid after it, so that the joined file has no keyframe the whole run
        // would not have but the join's.
        const std::string warmUp = std::to_string(segment.warmUp());
        std::string keyframes = "expr:eq(n," + warmUp + ")";
        if (request.keyframeInterval && *request.keyframeInterval > 0) {
            keyframes += "+gt(n," + warmUp + ")*eq(mod(n+" + std::to_string(segment.firstEncoded) +
                         "," + std::to_string(*request.keyframeInterval) + "),0)";
        }
        arguments.insert(arguments.end(), {"-force_key_frames", keyframes});
    }
    arguments.push_back("-an");
    // One statistics file, as the whole run writes: parts running at once would write
    // the same name.
    if (firstPart && request.videoStats)
        arguments.insert(arguments.end(), {"-vstats", "-vstats_version", "1"});
    arguments.insert(arguments.end(), {"-f", "mp4", localFileUrl(output)});
    return arguments;
}

Arguments soundArguments(const LegacyRequest& request, const std::string& input,
                         const std::string& output)
{
    Arguments arguments = quietRunStart();
    arguments.insert(arguments.end(), {"-i", localFileUrl(input), "-map", "0:a:0"});
    addSoundOptions(arguments, request);
    arguments.insert(arguments.end(), {"-f", "mp4", localFileUrl(output)});
    return arguments;
}

Arguments joinArguments(const LegacyRequest& request, const std::string& partList,
                        const std::string& sound, const std::string& output)
{
    Arguments arguments = quietRunStart();
    arguments.insert(arguments.end(),
                     {"-f", "concat", "-safe", "0", "-i", localFileUrl(partList), "-i",
                      localFileUrl(sound), "-map", "0:v:0", "-map", "1:a:0", "-c", "copy"});
    LegacyRequest file = request;
    file.videoStats = false;
    addFileOptions(arguments, file);
    arguments.push_back(localFileUrl(output));
    return arguments;
}

std::string partList(const std::vector<std::string>& files, const std::vector<Segment>& segments,
                     const std::vector<int>& encodedPictures, FrameRate rate)
{
    std::string list = "ffconcat version 1.0\n";
    for (std::size_t i = 0; i < files.size() && i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        list += "file " + quoted(localFileUrl(files[i])) + "\n";
        if (segment.warmUp() > 0)
            list += "inpoint " + seconds(segment.warmUp(), rate) + "\n";
        const int kept = i < encodedPictures.size() ? encodedPictures[i] - segment.warmUp() : 0;
        list += "duration " + seconds(kept, rate) + "\n";
    }
    return list;
}
