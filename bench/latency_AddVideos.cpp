// How long the window's event loop goes unanswered while Add puts 50 real videos into the
// list and their thumbnails are made, and what each item costs in resident memory. Run by
// hand (see the README's Benchmarks section):
//   QT_QPA_PLATFORM=offscreen build-bench/bench/latency_AddVideos [ROUNDS]
// The real window with the application's own encoder and the real FFmpeg: a 0-timer beats
// as often as the event loop lets it, and the longest time between two beats is the longest
// the window could not answer the user; the most processor time the window's thread used
// between two beats tells how much of that is the window's own work and how much the machine
// giving its cores to other programs. Each round opens a fresh window, adds the 50 clips
// through the Add command (the file dialog answered by a stand-in) and waits until every
// thumbnail is in. The clips (3 s, 640 x 480 H.264 with AAC, each different) are made once
// in ~/.cache/tovenar-bench/add50.

#include "ResidentMemory.h"
#include "VideoAdder.h"
#include "mainunit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "FakeDesktopServices.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kClips = 50;

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The 50 clips, made on the first run.
QStringList Clips()
{
    const QString folder = QDir::homePath() + QStringLiteral("/.cache/tovenar-bench/add50");
    QDir().mkpath(folder);
    QStringList clips;
    for (int i = 0; i < kClips; ++i) {
        const QString clip =
            QStringLiteral("%1/clip%2.mp4").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        clips << clip;
        if (QFileInfo::exists(clip))
            continue;
        QProcess ffmpeg;
        ffmpeg.start(
            QStringLiteral("ffmpeg"),
            {"-hide_banner",
             "-loglevel",
             "error",
             "-nostdin",
             "-y",
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("testsrc2=size=640x480:rate=25:duration=3,hue=h=%1").arg(i * 7),
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("sine=frequency=%1:duration=3").arg(220 + i * 10),
             "-c:v",
             "libx264",
             "-preset",
             "veryfast",
             "-pix_fmt",
             "yuv420p",
             "-c:a",
             "aac",
             "-shortest",
             clip + ".part.mp4"});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
            std::exit(1);
        }
        QFile::rename(clip + ".part.mp4", clip);
    }
    return clips;
}

// Processor time of the calling thread, in nanoseconds.
qint64 ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Round
{
    double longestGapMs = 0;
    // The most processor time the window's thread spent between two beats: the part of a
    // silence that is the window's own work, not the machine giving its cores to others.
    double longestBusyMs = 0;
    double addCallMs = 0;
    double allFilledMs = 0;
    int beats = 0;
    double bytesPerItem = 0;
};

Round RunRound(const QStringList& clips)
{
    FakeDesktopServices desktop;
    desktop.fileAnswers.enqueue(clips);
    auto form = std::make_unique<TMainForm>(desktop);
    form->show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    Round round;
    const qint64 residentBefore = ResidentBytes();
    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = clock.nsecsElapsed();
    qint64 longestGap = 0;
    qint64 lastCpu = ThreadCpuNs();
    qint64 longestBusy = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        longestGap = std::max(longestGap, now - lastBeat);
        longestBusy = std::max(longestBusy, cpu - lastCpu);
        lastBeat = now;
        lastCpu = cpu;
        ++round.beats;
    });
    heartbeat.start(0);

    QEventLoop loop;
    QObject::connect(&form->VideoAdder(), &TVideoAdder::AllFilled, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, form.get(), [&] {
        QElapsedTimer call;
        call.start();
        form->pnl1_btnAddClick();
        round.addCallMs = call.nsecsElapsed() / 1e6;
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    round.allFilledMs = clock.nsecsElapsed() / 1e6;
    // The beat after the last picture closes the last gap.
    QCoreApplication::processEvents();
    heartbeat.stop();
    round.longestGapMs = longestGap / 1e6;
    round.longestBusyMs = longestBusy / 1e6;
    round.bytesPerItem = double(ResidentBytes() - residentBefore) / kClips;
    if (form->VideoAdder().Pending() != 0 || !desktop.boxes.isEmpty()) {
        std::fprintf(stderr, "the thumbnails did not all arrive (%d pending, %d boxes)\n",
                     form->VideoAdder().Pending(), int(desktop.boxes.size()));
        std::exit(1);
    }
    return round;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::fprintf(stderr, "ffmpeg must be on the PATH (Debian package ffmpeg)\n");
        return 1;
    }
    // The window's work folder and remembered settings go to private folders of this run.
    QTemporaryDir scratch;
    QDir().mkpath(scratch.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(scratch.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (scratch.path() + QStringLiteral("/runtime")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toUtf8());
    const QStringList clips = Clips();

    std::printf("load before: %s\n", qPrintable(LoadAverage()));
    std::vector<double> gaps, busy, calls, filled, bytes;
    for (int i = 0; i < rounds; ++i) {
        const Round round = RunRound(clips);
        std::printf("round %d: longest unanswered %.1f ms (longest busy %.1f ms), Add command "
                    "%.1f ms, all %d thumbnails in %.0f ms, %d beats, %.3f MB per item (load %s)\n",
                    i + 1, round.longestGapMs, round.longestBusyMs, round.addCallMs, kClips,
                    round.allFilledMs, round.beats, round.bytesPerItem / (1024.0 * 1024.0),
                    qPrintable(LoadAverage()));
        gaps.push_back(round.longestGapMs);
        busy.push_back(round.longestBusyMs);
        calls.push_back(round.addCallMs);
        filled.push_back(round.allFilledMs);
        bytes.push_back(round.bytesPerItem);
    }
    std::printf(
        "median of %d rounds: longest unanswered %.1f ms (worst %.1f ms; goal under 100 ms), "
        "longest busy %.1f ms (worst %.1f ms), Add command %.1f ms, all thumbnails %.0f ms, "
        "%.3f MB per item (goal under 1 MB)\n",
        rounds, Median(gaps), *std::max_element(gaps.begin(), gaps.end()), Median(busy),
        *std::max_element(busy.begin(), busy.end()), Median(calls), Median(filled),
        Median(bytes) / (1024.0 * 1024.0));
    std::printf("load after: %s\n", qPrintable(LoadAverage()));
    return 0;
}
