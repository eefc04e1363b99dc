// One job of five 20-second 640 x 480 clips through the application's conversion job
// (ConversionJob with the encoder av it carries) against the same five conversions run
// directly with FFmpeg, one after another, with the FFmpeg arguments that av's own
// translation makes of the application's command line.
//
//   cmake -S . -B build -G Ninja -DTOVENAR_BENCHMARKS=ON
//   cmake --build build -j2 --target bench_ConversionJob
//
// The clips are made once in $XDG_CACHE_HOME/tovenar-bench (default ~/.cache/tovenar-bench).
// The program's job runs with its progress report on (av -progress, the sources' durations
// found alongside, a status line made of every picture); the counter progress_pictures says
// how many pictures a front end got.
// Compare the medians: program job / direct FFmpeg; the goal is at most 1.05. The counter
// children_cpu_s (processor time of the encoder processes) is steadier on a busy machine.
// Repetitions interleaved at random spread the machine's other load over both:
//   build/bench/bench_ConversionJob --benchmark_repetitions=8
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one line), and build/bench/bench_ConversionJob --print-command shows the two commands.
#include "ConversionFrontEnd.h"
#include "ConversionJob.h"
#include "ConversionSettings.h"
#include "EncoderCommands.h"
#include "FfmpegArguments.h"
#include "LegacyCommandLine.h"
#include "RunProcess.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

constexpr int kClips = 5;

// Processor time of the finished child processes and theirs, in seconds: on a busy machine
// a steadier measure of the work done than the time on the clock.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Only the answer matters: No, so that no file browser opens. The job's progress is taken
// and turned into the status line as a front end does, so that its cost is counted.
class SilentFrontEnd : public IConversionFrontEnd
{
public:
    void ShowProgress(const TJobProgress& progress) override
    {
        ++Pictures;
        LastStatus = ProgressStatusText(progress);
    }
    int Pictures = 0;
    QString LastStatus;
    void ShowStatus(const QString&) override {}
    void ShowInfoBox(const QString& text) override { LastReport = text; }
    bool AskOpenDestination(const QString&) override { return false; }
    void OpenDestination() override {}
    void JobEnded() override {}
    QString LastReport;
};

QString CacheFolder()
{
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    const QString base =
        cache.isEmpty() ? QDir::homePath() + "/.cache" : QString::fromLocal8Bit(cache);
    return base + "/tovenar-bench/";
}

// The five sources, made with FFmpeg on the first run; each has its own pattern and tone.
QStringList Clips()
{
    QStringList clips;
    const QString folder = CacheFolder();
    QDir().mkpath(folder);
    for (int i = 0; i < kClips; ++i) {
        const QString clip = folder + QStringLiteral("job-clip-%1-640x480-20s.avi").arg(i + 1);
        if (QFileInfo(clip).size() == 0) {
            const QString picture = i % 2 ? "testsrc2" : "smptehdbars";
            const int status = QProcess::execute(
                "ffmpeg", {"-hide_banner",
                           "-loglevel",
                           "error",
                           "-nostdin",
                           "-y",
                           "-f",
                           "lavfi",
                           "-i",
                           picture + "=size=640x480:rate=25:duration=20",
                           "-f",
                           "lavfi",
                           "-i",
                           QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=20")
                               .arg(300 + 100 * i),
                           "-c:v",
                           "mpeg4",
                           "-q:v",
                           "3",
                           "-c:a",
                           "libmp3lame",
                           clip});
            if (status != 0) {
                std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(clip));
                std::exit(1);
            }
        }
        clips << clip;
    }
    return clips;
}

struct Setup
{
    QTemporaryDir Dir;
    QString Output;
    QStringList Sources;
    TWorkThreadInfo Info;

    Setup()
    {
        WorkFolder = QDir(Dir.path()).canonicalPath() + "/work/";
        Output = QDir(Dir.path()).canonicalPath() + "/out/";
        QDir().mkpath(WorkFolder);
        QDir().mkpath(Output);
        if (!EnsureEncoder(WorkFolder)) {
            std::fprintf(stderr, "the encoder could not be written\n");
            std::exit(1);
        }
        Sources = Clips();
        TConversionChoices choices;
        choices.OutputFolder = Output;
        choices.Files = Sources;
        choices.Title = "Bench";
        FillWorkThreadInfo(Info, choices);
        Info.WorkFolder = WorkFolder;
    }
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

std::vector<std::string> ToStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

// The FFmpeg arguments av runs for the application's conversion of `source`.
QStringList DirectArguments(const TWorkThreadInfo& info, const QString& source,
                            const QString& output)
{
    const LegacyRequest request =
        parseLegacyCommandLine(ToStd(ConversionArguments(info, source, output)));
    QStringList arguments;
    for (const std::string& argument :
         movieArguments(request, source.toStdString(), output.toStdString(), Sound::FirstTrack))
        arguments << QString::fromStdString(argument);
    return arguments;
}

void BM_ProgramJob(benchmark::State& state)
{
    Setup& setup = TheSetup();
    const double cpuBefore = ChildrenCpuSeconds();
    int pictures = 0;
    for (auto _ : state) {
        // The job never writes over a file already there: each round starts without the
        // last round's outputs, so that it writes the same names.
        state.PauseTiming();
        const QDir output(setup.Output);
        for (const QString& name : output.entryList({"*.mp4"}, QDir::Files)) {
            if (!name.endsWith("-direct.mp4"))
                QFile::remove(output.filePath(name));
        }
        state.ResumeTiming();
        ConversionJob job(setup.Info);
        SilentFrontEnd frontEnd;
        job.Run(frontEnd);
        if (frontEnd.LastReport != QString::fromLatin1(kCompletedText)) {
            state.SkipWithError(qPrintable(frontEnd.LastReport));
            return;
        }
        pictures += frontEnd.Pictures;
    }
    state.counters["children_cpu_s"] = ChildrenCpuSeconds() - cpuBefore;
    state.counters["progress_pictures"] = pictures;
}
BENCHMARK(BM_ProgramJob)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_DirectFfmpeg(benchmark::State& state)
{
    Setup& setup = TheSetup();
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    QList<QStringList> commands;
    for (const QString& source : setup.Sources)
        commands << DirectArguments(setup.Info, source,
                                    setup.Output + QFileInfo(source).completeBaseName() +
                                        "-direct.mp4");
    const double cpuBefore = ChildrenCpuSeconds();
    for (auto _ : state) {
        for (const QStringList& arguments : commands) {
            if (RunProcess(WorkFolder, ffmpeg, arguments, "direct.log") != 0) {
                state.SkipWithError(qPrintable(LastLogLine(WorkFolder, "direct.log")));
                return;
            }
        }
    }
    state.counters["children_cpu_s"] = ChildrenCpuSeconds() - cpuBefore;
}
BENCHMARK(BM_DirectFfmpeg)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1 && QString(argv[1]) == "--print-command") {
        Setup& setup = TheSetup();
        const QString source = setup.Sources.first();
        std::printf("av %s\nffmpeg %s\n",
                    qPrintable(CommandLineText("", ConversionArguments(setup.Info, source,
                                                                       setup.Output + "clip.mp4"))
                                   .mid(3)),
                    qPrintable(CommandLineText("", DirectArguments(setup.Info, source,
                                                                   setup.Output + "clip.mp4"))
                                   .mid(3)));
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
