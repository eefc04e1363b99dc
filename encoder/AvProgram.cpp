#include "AvProgram.h"

#include "AvMessages.h"
#include "ChildProcess.h"
#include "FfmpegArguments.h"
#include "FfmpegMessages.h"
#include "FilePaths.h"
#include "HeaderLengths.h"
#include "LegacyCommandLine.h"
#include "Mp4TrackLengths.h"
#include "OutputFile.h"
#include "PartConversion.h"
#include "PlainReasons.h"
#include "ProgressReport.h"
#include "PspProfileBox.h"
#include "SoundRate.h"
#include "SourceDiagnosis.h"
#include "SourceProbe.h"
#include "StopSignals.h"
#include "TitleText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int failed = 1;
constexpr int usageError = 2;
constexpr int programMissing = 127;
// How much shorter than the source says a converted track may be before the source counts
// as damaged: more than rounding to whole output frames and sound blocks ever takes.
constexpr double shortfallTolerance = 0.3;
// How far apart picture and sound of a damaged source may end before they are cut to the
// shorter one: about one picture at the lowest rate the application asks for.
constexpr double endTolerance = 0.07;
// How many of FFmpeg's reasons go into the one line that says why av failed.
constexpr std::size_t reasonsInLine = 3;

// The one line that ends a failed run; a line break in a name cannot split it.
int report(const std::string& reason, int status = failed)
{
    std::cerr << AvMessages::kPrefix << oneLine(reason) << std::endl;
    return status;
}

// Enough of a file's state to tell that it was replaced or rewritten.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static std::optional<FileIdentity> of(const std::string& path)
    {
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            return std::nullopt;
        return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    }

    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Whether any of FFmpeg's lines holds the text.
bool mentions(const std::vector<std::string>& lines, std::string_view text)
{
    return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// The system's error behind FFmpeg's words about writing, when it is one a user can act on.
int writeError(const std::vector<std::string>& lines)
{
    constexpr std::pair<std::string_view, int> errors[] = {{AvMessages::kNoSpaceText, ENOSPC},
                                                           {"Disk quota exceeded", EDQUOT},
                                                           {"Read-only file system", EROFS},
                                                           {"File too large", EFBIG}};
    for (const auto& [text, error] : errors) {
        if (mentions(lines, text))
            return error;
    }
    return 0;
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

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

bool endsShort(const std::optional<double>& made, const std::optional<double>& declared)
{
    return declared && (!made || *made < *declared - shortfallTolerance);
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

    // Makes the hidden output; 0, or the status av ends with.
    int prepare()
    {
        struct stat source;
        if (stat(m_input.c_str(), &source) != 0) {
            if (errno == ENAMETOOLONG)
                return report(AvMessages::kCannotRead + m_request.input +
                              ": the path is longer than the system allows");
        } else if (S_ISDIR(source.st_mode)) {
            return report(AvMessages::kCannotRead + m_request.input +
                          ": it is a folder, not a video file");
        } else if (!S_ISREG(source.st_mode)) {
            // A pipe would keep FFmpeg waiting for a writer for ever.
            return report(AvMessages::kCannotRead + m_request.input +
                          ": it is a pipe or a device, not a video file");
        }
        m_sourceBefore = FileIdentity::of(m_input);
        if (const int status = refuseOverlongOutput())
            return status;
        if (const int error = m_output.create(m_request.format.has_value()))
            return report(writeProblem(error, m_request.output));
        const std::string& temporary = m_output.temporaryPath();
        m_names = {{localFileUrl(temporary), m_request.output},
                   {localFileUrl(m_input), m_request.input},
                   {temporary, m_request.output},
                   {m_input, m_request.input}};
        // A line break in a name breaks FFmpeg's line there: its first piece still starts
        // with the URL.
        for (const auto& [given, user] : PathNames(m_names)) {
            if (given.find('\n') != std::string::npos)
                m_names.emplace_back(given.substr(0, given.find('\n')),
                                     user.substr(0, user.find('\n')));
        }
        return 0;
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
            return reportFailure(run);
        passOn(run);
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
        if (m_request.reportProgress)
            startProgressReport();
        if (m_request.sampleRate == sameRateAsSource)
            m_request.sampleRate = sourceSampleRate();
        // Read before FFmpeg reads the source, so that they are about the file converted.
        if (!asksForPart(m_request))
            m_inHeaders = lengthsInHeaders(m_input);
        if (convertInParts(m_request, m_ffmpeg, m_input,
                           {m_output.temporaryPath(), m_output.descriptor()}, m_progress.get())) {
            if (sourceChanged())
                return reportChangedSource();
            return finishMovie({});
        }
        ChildResult made = runFfmpeg(
            movieArguments(m_request, m_input, m_output.temporaryPath(), Sound::FirstTrack));
        if (made.status != 0) {
            if (const int status = retryWithSilence(made))
                return status;
        }
        if (sourceChanged())
            return reportChangedSource();
        std::string warning;
        if (m_output.hasContent())
            warning = checkCompleteness(made);
        if (made.status != 0)
            return reportFailure(made);
        passOn(made);
        if (const int status = refuseMovieWithoutPicture())
            return status;
        return finishMovie(warning);
    }

private:
    // The profile box's video rate as asked, the warnings, and the output put in place.
    int finishMovie(const std::string& warning)
    {
        if (m_output.hasContent() && m_request.muxVideoKbps) {
            const std::string problem = setProfileVideoRate(
                m_output.temporaryPath(), static_cast<std::uint32_t>(*m_request.muxVideoKbps));
            if (!problem.empty())
                return report(problem);
        }
        if (!warning.empty())
            std::cerr << AvMessages::kWarningPrefix << ' ' << warning << std::endl;
        if (m_request.title && pspTitleIsCut(*m_request.title))
            std::cerr << AvMessages::kWarningPrefix << " the title was cut to " << longestPspTitle
                      << " characters, the most the PSP's title box holds" << std::endl;
        return finish();
    }

    static bool asksForPart(const LegacyRequest& request)
    {
        return request.inputSeek || request.outputSeek || request.duration || request.videoFrames;
    }

    // A name or path that the system cannot take is refused before any work is done.
    int refuseOverlongOutput() const
    {
        const std::string& output = m_output.finalPath();
        const std::string first = m_pictures ? frameFileName(output, 1) : output;
        if (first.size() >= PATH_MAX)
            return report("cannot write " + m_request.output +
                          ": the path is longer than the system allows");
        // Only a file (or a link, itself replaced) may be replaced; a folder cannot be, and
        // a pipe or a device must not be.
        struct stat existing;
        if (lstat(first.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
            !S_ISLNK(existing.st_mode))
            return report("cannot write " + m_request.output + ": " +
                          (S_ISDIR(existing.st_mode) ? "a folder has that name"
                                                     : "a pipe or a device has that name"));
        const std::string folder = first.substr(0, first.rfind('/') + 1);
        const long longestName = pathconf(folder.c_str(), _PC_NAME_MAX);
        if (longestName > 0 && first.size() - folder.size() > static_cast<std::size_t>(longestName))
            return report("cannot write " + m_request.output + ": the name is longer than the " +
                          std::to_string(longestName) + " bytes the file system allows");
        return 0;
    }

    bool sourceChanged() const
    {
        return m_sourceBefore && !(FileIdentity::of(m_input) == m_sourceBefore);
    }

    // What FFmpeg wrote lost its hidden name: removed by someone, or with its folder.
    int reportLostOutput() const
    {
        struct stat folder;
        if (stat(folderPart(m_output.finalPath()).c_str(), &folder) == 0)
            return report("cannot write " + m_request.output +
                          ": its unfinished file was removed during the conversion");
        return report("cannot write " + m_request.output +
                      ": its folder was removed during the conversion");
    }

    int reportChangedSource() const
    {
        return report(AvMessages::kCannotConvert + m_request.input +
                      ": the file was changed or replaced during the conversion");
    }

    // FFmpeg makes a movie without pictures, and says nothing, when the part asked for
    // holds none: a start past the end, say.
    int refuseMovieWithoutPicture() const
    {
        const TrackLengths lengths = readTrackLengths(m_output.temporaryPath());
        if (!lengths.indexed || (lengths.picture && *lengths.picture > 0))
            return 0;
        if (const auto& start = m_request.outputSeek ? m_request.outputSeek : m_request.inputSeek)
            return report("nothing was converted: " + m_request.input + " ends before " + *start +
                          (start->find(':') == std::string::npos ? " s" : "") +
                          ", where the conversion was asked to start");
        return report("nothing was converted: no picture of " + m_request.input + " could be read");
    }

    int makeLastPicture()
    {
        ChildResult counted;
        if (const int status = runFfprobe(frameCountArguments(localFileUrl(m_input)), counted))
            return status;
        if (counted.status != 0)
            return report("cannot count the pictures of " + m_request.input);
        const auto frames = parseFrameCount(counted.output);
        if (!frames)
            return report("no picture in " + m_request.input);
        const ChildResult run = runFfmpeg(
            lastPictureArguments(m_request, m_input, m_output.temporaryPath(), *frames - 1));
        if (run.status != 0)
            return reportFailure(run);
        passOn(run);
        return 0;
    }

    // "-ar 0" asks for the source's own rate; FFmpeg is still told one. ffprobe reads it
    // from the headers and the first packets, only for this request, so other conversions
    // start no extra program and none reads the file twice. FFmpeg left to itself would
    // keep any rate its AAC encoder takes, 22050 Hz among them.
    int sourceSampleRate() const
    {
        const std::string ffprobe = findOnPath("ffprobe");
        if (ffprobe.empty())
            return keptSampleRate(std::nullopt);
        const ChildResult listing =
            runChild(ffprobe, soundRateArguments(localFileUrl(m_input)), StandardOutput::Capture);
        return keptSampleRate(listing.status == 0 ? parseSoundRate(listing.output) : std::nullopt);
    }

    // A source without sound makes the first try fail; it is then made again with a silent
    // track. Looking at the streams only after a failure spares every other run the time
    // ffprobe takes. On success the silent run's result takes the first try's place.
    int retryWithSilence(ChildResult& made)
    {
        if (made.abandoned || isAboutFile(made.errorLines, localFileUrl(m_input)))
            return reportFailure(made);
        ChildResult listing;
        if (const int status = runFfprobe(streamListArguments(localFileUrl(m_input)), listing))
            return status;
        if (listing.status != 0)
            return reportFailure(made);
        const SourceStreams streams = parseStreamList(listing.output);
        if (!streams.picture)
            return report(AvMessages::kCannotConvert + m_request.input +
                          ": the file holds no video stream");
        if (streams.sound)
            return reportFailure(made);
        std::cerr << AvMessages::kPrefix
                  << "the source has no sound; a silent track takes its place" << std::endl;
        m_sound = Sound::Silence;
        made = runFfmpeg(movieArguments(m_request, m_input, m_output.temporaryPath(), m_sound));
        return made.status == 0 ? 0 : reportFailure(made);
    }

    // What the source says it holds: its headers, read by av, where they outlive a cut;
    // else, when FFmpeg complained about the source, what ffprobe makes of it. A clean
    // conversion of another container costs no extra run of ffprobe.
    std::optional<DeclaredLengths> declaredLengths(const ChildResult& made) const
    {
        // A part of the source asked for has no length to compare with.
        if (asksForPart(m_request))
            return std::nullopt;
        if (m_inHeaders.picture || m_inHeaders.sound)
            return m_inHeaders;
        if (made.errorLines.empty())
            return std::nullopt;
        const std::string ffprobe = findOnPath("ffprobe");
        if (ffprobe.empty())
            return std::nullopt;
        const ChildResult listing = runChild(
            ffprobe, declaredLengthArguments(localFileUrl(m_input)), StandardOutput::Capture);
        if (listing.status != 0)
            return std::nullopt;
        return parseDeclaredLengths(listing.output);
    }

    // A source cut short or damaged converts into less than it claims to hold. What could
    // be read is kept, with picture and sound cut to end together, and the returned
    // warning says how much that was.
    std::string checkCompleteness(ChildResult& made)
    {
        const std::optional<DeclaredLengths> claimed = declaredLengths(made);
        if (!claimed)
            return {};
        const DeclaredLengths& declared = *claimed;
        TrackLengths lengths = readTrackLengths(m_output.temporaryPath());
        if (!endsShort(lengths.picture, declared.picture) &&
            !endsShort(lengths.sound, declared.sound))
            return {};
        if (lengths.picture && lengths.sound &&
            std::abs(*lengths.picture - *lengths.sound) > endTolerance) {
            LegacyRequest cut = m_request;
            char end[32];
            std::snprintf(end, sizeof end, "%.3f", std::min(*lengths.picture, *lengths.sound));
            cut.duration = end;
            made = runFfmpeg(movieArguments(cut, m_input, m_output.temporaryPath(), m_sound));
            if (made.status != 0)
                return {};
            lengths = readTrackLengths(m_output.temporaryPath());
        }
        const double converted =
            std::min(lengths.picture.value_or(HUGE_VAL), lengths.sound.value_or(HUGE_VAL));
        const double whole = std::max(declared.picture.value_or(0), declared.sound.value_or(0));
        return "the source is damaged or incomplete; converted " +
               seconds(std::isfinite(converted) ? converted : 0) + " s of " + seconds(whole) + " s";
    }

    // FFmpeg's complaints about a run that worked, each once, before av's own lines.
    void passOn(const ChildResult& run) const
    {
        for (const std::string& line : run.errorLines)
            std::cerr << withUserPaths(line, m_names) << '\n';
        if (run.omittedErrorLines > 0)
            std::cerr << AvMessages::kPrefix << run.omittedErrorLines
                      << " more lines from FFmpeg left out\n";
        std::cerr.flush();
    }

    // FFmpeg's lines, each once, then the one line that says in plain words what failed.
    int reportFailure(const ChildResult& run) const
    {
        const auto& lines = run.errorLines;
        passOn(run);
        if (sourceChanged())
            return reportChangedSource();
        if (!m_output.isStillNamed())
            return reportLostOutput();
        if (const int error = writeError(lines))
            return report(writeProblem(error, m_request.output), run.status);
        std::string reasons;
        for (std::size_t i = 0; i < std::min(lines.size(), reasonsInLine); ++i) {
            const std::string reason = bareReason(lines[i], m_names);
            if (reasons.find(reason) == std::string::npos)
                reasons += (reasons.empty() ? "" : "; ") + reason;
        }
        if (reasons.empty())
            return report("ffmpeg failed with status " + std::to_string(run.status), run.status);
        // FFmpeg's words about the source, or a source that cannot be opened at all.
        const SourceFile source = inspectSource(m_input);
        if (isAboutFile(lines, localFileUrl(m_input)) ||
            source.state != SourceFile::State::Present) {
            std::vector<std::string> bare;
            for (const std::string& line : lines)
                bare.push_back(bareReason(line, m_names));
            return report(AvMessages::kCannotRead + m_request.input + ": " +
                          unreadableSourceReason(source, bare));
        }
        if (mentions(lines, "width is not set") || mentions(lines, "\"0x0\""))
            return report(AvMessages::kCannotConvert + m_request.input +
                          ": its picture has no size (0x0)");
        if (isAboutFile(lines, localFileUrl(m_output.temporaryPath())))
            return report("cannot write " + m_request.output + ": " + reasons, run.status);
        return report("the conversion failed: " + reasons, run.status);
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
        std::vector<int> passed;
        if (m_output.descriptor() >= 0)
            passed.push_back(m_output.descriptor());
        // No use writing on when the result can no longer be put in place or is no longer
        // a conversion of the file named.
        const KeepGoing keepGoing = [this] { return m_output.isStillNamed() && !sourceChanged(); };
        if (!m_progress)
            return runChild(m_ffmpeg, arguments, StandardOutput::Inherit, passed, keepGoing);
        std::vector<std::string> reporting = ProgressReport::ffmpegArguments();
        reporting.insert(reporting.end(), arguments.begin(), arguments.end());
        return runChild(
            m_ffmpeg, reporting, StandardOutput::Inherit, passed, keepGoing,
            [report = m_progress.get()](std::string_view chunk) { report->add(chunk); });
    }

    // The length reported against is what the headers say, read without starting anything.
    void startProgressReport()
    {
        // A caller that stops reading must not end av before it has cleaned up.
        std::signal(SIGPIPE, SIG_IGN);
        const DeclaredLengths declared = lengthsInHeaders(m_input);
        std::optional<double> duration;
        if (declared.picture || declared.sound)
            duration = std::max(declared.picture.value_or(0), declared.sound.value_or(0));
        m_progress = std::make_unique<ProgressReport>(duration);
    }

    int finish()
    {
        if (!m_output.hasContent())
            return report("nothing was converted: FFmpeg wrote no picture of " + m_request.input);
        // A stop asked for now still leaves nothing behind.
        throwIfStopRequested();
        if (m_output.wouldReplace(m_input))
            return report("a picture of " + m_request.output + " would replace the source");
        if (!m_output.isStillNamed())
            return reportLostOutput();
        if (!m_output.commit())
            return report(writeProblem(errno, m_request.output));
        return 0;
    }

    LegacyRequest m_request;
    std::string m_ffmpeg;
    std::string m_input;
    OutputFile m_output;
    PathNames m_names;
    Sound m_sound = Sound::FirstTrack;
    bool m_pictures = makesPictures(m_request);
    std::optional<FileIdentity> m_sourceBefore;
    DeclaredLengths m_inHeaders;
    std::unique_ptr<ProgressReport> m_progress;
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
        if (const int status = run.prepare())
            return status;
        return Run::makesPictures(request) ? run.makePictures() : run.makeMovie();
    } catch (const StopRequested& stop) {
        return report("stopped by signal " + std::to_string(stop.signal()), 128 + stop.signal());
    } catch (const std::system_error& error) {
        return report(error.what());
    }
}
