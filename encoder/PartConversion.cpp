#include "PartConversion.h"

#include "AvMessages.h"
#include "AvOptions.h"
#include "AvTemporaryNames.h"
#include "ChildProcess.h"
#include "HeaderLengths.h"
#include "Mp4TrackLengths.h"
#include "PartArguments.h"
#include "PictureIndex.h"
#include "ProgressReport.h"
#include "PspProfileBox.h"
#include "SegmentPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Sources shorter than this convert in one run: a split costs a few process starts and
// pictures decoded twice, which a short conversion does not win back.
constexpr double defaultShortestSplit = 20;
// Pictures encoded before each join and dropped: Xvid's rate control starts anew in each
// part and needs some to reach the whole run's quality. On a 60 s 1280x720 source, 10, 15
// and 30 all gave the one run's SSIM (+0.00001 to +0.00004); each costs its source
// pictures decoded twice.
constexpr int warmUpPictures = 15;
// How much shorter than the source says a converted track may be: as the one run allows.
constexpr double shortfallTolerance = 0.3;

std::optional<double> environmentNumber(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int partCount()
{
    if (const auto parts = environmentNumber("AV_SPLIT_PARTS"))
        return std::clamp(static_cast<int>(*parts), 0, 64);
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // One usable core gains nothing from parts that would only take turns on it.
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A private folder beside the output for the parts, named as every temporary name of this
// run of av is; it goes with what is in it when the conversion ends, however it ends.
class PartFolder
{
public:
    explicit PartFolder(const std::string& output)
    {
        if (output.find('/') == std::string::npos)
            return;
        std::string name = output.substr(0, output.rfind('/') + 1) +
                           AvTemporaryNames::RunPrefix(getpid()) + "XXXXXX";
        if (mkdtemp(name.data()))
            m_path = name;
    }
    ~PartFolder()
    {
        if (m_path.empty())
            return;
        for (const std::string& name : m_names)
            std::remove((m_path + "/" + name).c_str());
        rmdir(m_path.c_str());
    }
    PartFolder(const PartFolder&) = delete;
    PartFolder& operator=(const PartFolder&) = delete;

    bool exists() const { return !m_path.empty(); }

    std::string add(const std::string& name)
    {
        m_names.push_back(name);
        return m_path + "/" + name;
    }

private:
    std::string m_path;
    std::vector<std::string> m_names;
};

// How far the parts are together, for a caller that asked for progress: each part's FFmpeg
// writes its report to a file in the part folder, read whenever av looks in on the children
// (a pipe per part would fill, and hold its FFmpeg up, while av waits for another part). A
// part has converted what it has past its warm-up pictures, up to the pictures it keeps.
class PartsProgress
{
public:
    explicit PartsProgress(ProgressReport* report) : m_report(report) {}

    // The options that make a part's FFmpeg report to `file`, or none.
    std::vector<std::string> addPart(const std::string& file, double warmUp, double kept)
    {
        if (!m_report)
            return {};
        m_parts.push_back({file, -1, {}, warmUp, kept});
        return {"-progress", "file:" + file, "-stats_period", "0.25"};
    }

    void lookIn()
    {
        if (!m_report)
            return;
        bool ended = false;
        std::array<char, 4096> buffer;
        for (Part& part : m_parts) {
            if (part.descriptor < 0)
                part.descriptor = open(part.file.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t count = 0;
            while (part.descriptor >= 0 &&
                   (count = read(part.descriptor, buffer.data(), buffer.size())) > 0)
                ended = part.reader.add({buffer.data(), static_cast<std::size_t>(count)}) || ended;
        }
        if (ended)
            m_report->report(converted());
    }

    // The parts are joined: the whole source is converted.
    void finish()
    {
        if (m_report)
            m_report->report(m_report->duration().value_or(converted()));
    }

    ~PartsProgress()
    {
        for (const Part& part : m_parts) {
            if (part.descriptor >= 0)
                close(part.descriptor);
        }
    }
    PartsProgress(const PartsProgress&) = delete;
    PartsProgress& operator=(const PartsProgress&) = delete;

private:
    struct Part
    {
        std::string file;
        int descriptor;
        ProgressReport::Reader reader;
        double warmUp;
        double kept;
    };

    double converted() const
    {
        double sum = 0;
        for (const Part& part : m_parts)
            sum += std::clamp(part.reader.time() - part.warmUp, 0.0, part.kept);
        return sum;
    }

    ProgressReport* m_report;
    std::vector<Part> m_parts;
};

// With AV_SPLIT_TRACE set, says on standard error whether a source was split, or why not:
// for measuring and finding faults, never in the application's runs.
bool traced(const std::string& why)
{
    if (std::getenv("AV_SPLIT_TRACE"))
        std::fprintf(stderr, "%ssplit: %s\n", AvMessages::kPrefix, why.c_str());
    return false;
}

// The output's real path: the path given, or the one its descriptor stands for.
std::string hiddenFolderOf(const PartOutput& output)
{
    if (output.descriptor < 0)
        return output.path;
    std::string target(4096, '\0');
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(output.descriptor)).c_str(),
                                    target.data(), target.size() - 1);
    if (length <= 0)
        return {};
    target.resize(static_cast<std::size_t>(length));
    return target;
}

bool ranCleanly(const ChildResult& result)
{
    return result.status == 0 && result.errorLines.empty() && result.omittedErrorLines == 0;
}

bool endsShort(const std::optional<double>& made, const std::optional<double>& declared)
{
    return declared && (!made || *made < *declared - shortfallTolerance);
}

class Conversion
{
public:
    Conversion(const LegacyRequest& request, const std::string& ffmpeg, const std::string& input,
               const PartOutput& output, ProgressReport* progress)
        : m_request(request), m_ffmpeg(ffmpeg), m_input(input), m_output(output.path),
          m_outputDescriptor(output.descriptor), m_hiddenOutputPath(hiddenFolderOf(output)),
          m_progress(progress)
    {
    }

    // The parts, or none when this source and request are no case for a split.
    bool plan()
    {
        const LegacyRequest& r = m_request;
        if (r.inputSeek || r.outputSeek || r.duration || r.videoFrames || !r.videoCodec ||
            !r.audioCodec || r.format.value_or("") != AvOptions::kPspFormat || !r.frameRate)
            return false;
        const auto rate = parseFrameRate(*r.frameRate);
        const int parts = partCount();
        if (!rate || parts < 2 || !isRegularFile(m_input))
            return traced("not a case for parts");
        m_rate = *rate;
        const auto index = readPictureIndex(m_input);
        const double shortest =
            environmentNumber("AV_SPLIT_FROM_SECONDS").value_or(defaultShortestSplit);
        // A picture that starts late would be moved to the start by the join.
        if (!index || !index->hasSound || index->length < shortest ||
            std::abs(index->firstTime) > 0.5 / m_rate.value())
            return traced("the source is short, has no index or no sound");
        m_length = index->length;
        m_segments = planSegments(index->keyframeTimes, index->length, m_rate,
                                  {parts, warmUpPictures, r.keyframeInterval.value_or(0)});
        return !m_segments.empty() || traced("too few keyframes to split at");
    }

    bool run()
    {
        PartFolder folder(m_hiddenOutputPath);
        if (!folder.exists())
            return traced("cannot make a folder for the parts");
        std::vector<std::string> partPaths;
        for (std::size_t i = 0; i < m_segments.size(); ++i)
            partPaths.push_back(folder.add("part" + std::to_string(i + 1) + ".mp4"));
        const std::string sound = folder.add("sound.mp4");
        const std::string list = folder.add("parts.txt");

        // Every child runs at once; they are collected in turn, and all are ended when
        // av stops or one of them cannot start.
        PartsProgress progress(m_progress);
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const Segment& segment = m_segments[i];
            const double keptUntil =
                segment.end ? *segment.end / m_rate.value() : std::max(m_length, 0.0);
            std::vector<std::string> arguments =
                progress.addPart(folder.add("progress" + std::to_string(i + 1) + ".txt"),
                                 segment.warmUp() / m_rate.value(),
                                 std::max(0.0, keptUntil - segment.keptFrom / m_rate.value()));
            const std::vector<std::string> part =
                partArguments(m_request, m_input, partPaths[i], segment, i == 0);
            arguments.insert(arguments.end(), part.begin(), part.end());
            children.push_back(
                std::make_unique<ChildProcess>(m_ffmpeg, arguments, StandardOutput::Capture));
        }
        children.push_back(std::make_unique<ChildProcess>(
            m_ffmpeg, soundArguments(m_request, m_input, sound), StandardOutput::Capture));
        const KeepGoing lookIn = [&progress] {
            progress.lookIn();
            return true;
        };
        for (const auto& child : children) {
            if (!ranCleanly(child->wait(lookIn)))
                return traced("a part or the sound failed");
        }
        progress.lookIn();

        std::vector<int> encoded;
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const auto count = holdsWhatItShould(partPaths[i], m_segments[i]);
            if (!count)
                return traced("part " + std::to_string(i + 1) + " holds other pictures");
            encoded.push_back(*count);
        }
        {
            std::ofstream file(list, std::ios::binary | std::ios::trunc);
            file << partList(partPaths, m_segments, encoded, m_rate);
            if (!file.flush())
                return traced("cannot write the list of parts");
        }
        std::vector<int> passed;
        if (m_outputDescriptor >= 0)
            passed.push_back(m_outputDescriptor);
        if (!ranCleanly(runChild(m_ffmpeg, joinArguments(m_request, list, sound, m_output),
                                 StandardOutput::Capture, passed)))
            return traced("the join failed");
        // The one run's profile box gives the sound encoder's nominal rate.
        if (m_request.audioKbps &&
            !setProfileAudioRate(m_output, static_cast<std::uint32_t>(*m_request.audioKbps))
                 .empty())
            return traced("no profile box");
        if (!isComplete(encoded))
            return false;
        progress.finish();
        return true;
    }

private:
    // The number of pictures a part holds, when it holds the pictures planned and a
    // keyframe where its kept pictures start.
    std::optional<int> holdsWhatItShould(const std::string& path, const Segment& segment) const
    {
        const auto index = readPictureIndex(path);
        if (!index)
            return std::nullopt;
        const int count = index->pictureCount;
        if (segment.end ? count != *segment.end - segment.firstEncoded : count <= segment.warmUp())
            return std::nullopt;
        const auto& keyframes = index->keyframeNumbers;
        if (std::find(keyframes.begin(), keyframes.end(), segment.warmUp()) == keyframes.end())
            return std::nullopt;
        return count;
    }

    // The joined picture lasts as long as its parts' kept pictures, and neither track is
    // shorter than the source says: a damaged source is left to the one run, which
    // knows how to convert it as far as it goes.
    bool isComplete(const std::vector<int>& encoded) const
    {
        int kept = 0;
        for (std::size_t i = 0; i < encoded.size(); ++i)
            kept += encoded[i] - m_segments[i].warmUp();
        const TrackLengths made = readTrackLengths(m_output);
        const double expected = kept / m_rate.value();
        if (!made.picture || !made.sound ||
            std::abs(*made.picture - expected) > 0.5 / m_rate.value())
            return traced("the joined picture lasts " + std::to_string(made.picture.value_or(-1)) +
                          " s, not " + std::to_string(expected) + " s");
        const DeclaredLengths declared = lengthsInHeaders(m_input);
        if (endsShort(made.picture, declared.picture) || endsShort(made.sound, declared.sound))
            return traced("the source is damaged");
        traced("converted in " + std::to_string(m_segments.size()) + " parts");
        return true;
    }

    const LegacyRequest& m_request;
    const std::string& m_ffmpeg;
    const std::string& m_input;
    std::string m_output;
    int m_outputDescriptor;
    // The output's own path, whose folder the parts go in: m_output may be its descriptor.
    std::string m_hiddenOutputPath;
    ProgressReport* m_progress;
    FrameRate m_rate;
    double m_length = 0;
    std::vector<Segment> m_segments;
};

} // namespace

bool convertInParts(const LegacyRequest& request, const std::string& ffmpeg,
                    const std::string& input, const PartOutput& output, ProgressReport* progress)
{
    Conversion conversion(request, ffmpeg, input, output, progress);
    if (!conversion.plan())
        return false;
    bool converted = false;
    try {
        converted = conversion.run();
    } catch (const std::system_error&) {
        converted = false;
    }
    // The one run then starts from an empty file.
    if (!converted && truncate(output.path.c_str(), 0) != 0)
        std::remove(output.path.c_str());
    return converted;
}
