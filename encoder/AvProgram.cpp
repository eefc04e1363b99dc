#include "AvProgram.h"

#include "ChildProcess.h"
#include "FfmpegArguments.h"
#include "FilePaths.h"
#include "LegacyCommandLine.h"
#include "OutputFile.h"
#include "PspProfileBox.h"
#include "SourceProbe.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int failed = 1;
constexpr int usageError = 2;
constexpr int programMissing = 127;

int report(const std::string& reason, int status = failed)
{
    std::cerr << "av: " << reason << std::endl;
    return status;
}

// FFmpeg names the part that failed as "[psp @ 0x55d0c0e4c5c0] ..."; the address is noise.
std::string withoutContext(const std::string& line)
{
    if (!line.starts_with('['))
        return line;
    const auto end = line.find("] ");
    return end == std::string::npos ? line : line.substr(end + 2);
}

int reportChildFailure(const std::string& program, const ChildResult& result)
{
    if (result.firstErrorLine.empty())
        return report(program + " failed with status " + std::to_string(result.status),
                      result.status);
    return report(withoutContext(result.firstErrorLine), result.status);
}

std::string currentFolder()
{
    std::string folder(4096, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            throw std::system_error(errno, std::generic_category(), "getcwd");
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

class Run
{
public:
    Run(const LegacyRequest& request, std::string ffmpeg, const std::string& folder)
        : m_request(request), m_ffmpeg(std::move(ffmpeg)),
          m_input(absolutePath(folder, request.input)),
          m_output(absolutePath(folder, request.output), makesPictures(request))
    {
    }

    static bool makesPictures(const LegacyRequest& request)
    {
        return isPictureSequenceOutput(request.output, request.format.value_or(""));
    }

    bool writesOverInput() const { return m_output.isSameFileAs(m_input); }

    int makePictures()
    {
        const ChildResult run =
            runFfmpeg(pictureArguments(m_request, m_input, m_output.temporaryPath()));
        if (run.status != 0)
            return reportChildFailure("ffmpeg", run);
        if (!m_output.hasContent()) {
            // FFmpeg succeeds without a picture when the source ends before the time asked.
            const int status = makeLastPicture();
            if (status != 0)
                return status;
        }
        return finish();
    }

    int makeMovie()
    {
        const ChildResult firstTry = runFfmpeg(
            movieArguments(m_request, m_input, m_output.temporaryPath(), Sound::FirstTrack));
        if (firstTry.status != 0) {
            if (const int status = retryWithSilence(firstTry))
                return status;
        }
        if (m_output.hasContent() && m_request.muxVideoKbps) {
            const std::string problem = setProfileVideoRate(
                m_output.temporaryPath(), static_cast<std::uint32_t>(*m_request.muxVideoKbps));
            if (!problem.empty())
                return report(problem);
        }
        return finish();
    }

private:
    int makeLastPicture()
    {
        ChildResult counted;
        if (const int status = runFfprobe(frameCountArguments(localFileUrl(m_input)), counted))
            return status;
        if (counted.status != 0)
            return reportChildFailure("ffprobe", counted);
        const auto frames = parseFrameCount(counted.output);
        if (!frames)
            return report("no picture in the source");
        const ChildResult run = runFfmpeg(
            lastPictureArguments(m_request, m_input, m_output.temporaryPath(), *frames - 1));
        return run.status == 0 ? 0 : reportChildFailure("ffmpeg", run);
    }

    // A source without sound makes the first try fail; it is then made again with a silent
    // track. Looking at the streams only after a failure spares every other run the time
    // ffprobe takes.
    int retryWithSilence(const ChildResult& firstTry)
    {
        ChildResult listing;
        if (const int status = runFfprobe(streamListArguments(localFileUrl(m_input)), listing))
            return status;
        if (listing.status != 0)
            return reportChildFailure("ffmpeg", firstTry);
        const SourceStreams streams = parseStreamList(listing.output);
        if (!streams.picture)
            return report("no video stream");
        if (streams.sound)
            return reportChildFailure("ffmpeg", firstTry);
        std::cerr << "av: the source has no sound; a silent track takes its place" << std::endl;
        const ChildResult silent =
            runFfmpeg(movieArguments(m_request, m_input, m_output.temporaryPath(), Sound::Silence));
        return silent.status == 0 ? 0 : reportChildFailure("ffmpeg", silent);
    }

    // Runs ffprobe, capturing what it prints; status 127 when it is missing.
    static int runFfprobe(const std::vector<std::string>& arguments, ChildResult& result)
    {
        const std::string ffprobe = findOnPath("ffprobe");
        if (ffprobe.empty())
            return report("ffprobe not found", programMissing);
        result = runChild(ffprobe, arguments, StandardOutput::Capture);
        return 0;
    }

    ChildResult runFfmpeg(const std::vector<std::string>& arguments) const
    {
        return runChild(m_ffmpeg, arguments, StandardOutput::Inherit);
    }

    int finish()
    {
        if (!m_output.hasContent())
            return report("ffmpeg wrote no output");
        if (!m_output.commit())
            return report(m_request.output + ": " + std::strerror(errno));
        return 0;
    }

    const LegacyRequest& m_request;
    std::string m_ffmpeg;
    std::string m_input;
    OutputFile m_output;
};

} // namespace

int runAv(const std::vector<std::string>& arguments)
{
    LegacyRequest request;
    try {
        request = parseLegacyCommandLine(arguments);
    } catch (const UsageError& error) {
        return report(error.what(), usageError);
    }
    const std::string ffmpeg = findOnPath("ffmpeg");
    if (ffmpeg.empty())
        return report("ffmpeg not found", programMissing);
    try {
        Run run(request, ffmpeg, currentFolder());
        if (run.writesOverInput())
            return report("the output " + request.output + " is the input file");
        return Run::makesPictures(request) ? run.makePictures() : run.makeMovie();
    } catch (const std::system_error& error) {
        return report(error.what());
    }
}
