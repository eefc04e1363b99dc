/*
 * Runs the built program as a child process with --convert, --help or --version, against clips
 * that FFmpeg makes for each test, and checks exit status, standard error lines, the output files,
 * leftover processes and the per-run work folder. init gives every test a fresh temporary tree
 * with its own home, runtime folder and a source folder whose name holds accents and an
 * apostrophe. Start strips the display variables and points HOME and XDG_RUNTIME_DIR into that
 * tree, so default output and work folders land inside it. Run waits up to five minutes and
 * returns a Result whose Status stays -1 when the program did not exit normally.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "MediaTools.h"
#include "Processes.h"

#include <memory>

#include <signal.h>

using MediaTools::Ffmpeg;
using MediaTools::Probe;

// `tovenar --convert`, the real program with its own encoder and the real FFmpeg,
// started without a display: no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
class TestConvertCommand : public QObject
{
    Q_OBJECT

private slots:
    // Both FFmpeg tools and the built program must exist before anything runs; otherwise every
    // test would fail for an unrelated reason. The failure messages say which one is missing.
    void initTestCase();
    void init();
    void twoGoodFilesAndOneBad();
    void optionsReachTheEncoder();
    void fileNamedTwiceConvertsOnce();
    void wrongValueConvertsNothing_data();
    void wrongValueConvertsNothing();
    void signalStopsTheEncoder_data();
    void signalStopsTheEncoder();
    void twoRunsAtOnceEachHaveTheirOwnWorkFolder();
    void quietKeepsOnlyFailures();
    void memoryStickGetsThePspsNames();
    void helpAndVersion();

private:
    // Status -1 means the program did not finish normally within the wait. Output and Errors hold
    // standard output and standard error, decoded as UTF-8.
    struct Result
    {
        int Status = -1;
        QString Output;
        QString Errors;
    };

    // Starts the program; the test waits for it or signals it.
    void Start(QProcess& process, const QStringList& arguments) const
    {
        // Removing every display variable shows that the conversion path needs no display at all.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        // With HOME redirected, the default output folder is made inside the temporary tree and
        // never in the real home.
        environment.insert("HOME", m_home);
        environment.insert("XDG_RUNTIME_DIR", m_runtime);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_root);
        process.start(QStringLiteral(TOVENAR_PROGRAM), arguments);
    }

    Result Run(const QStringList& arguments) const
    {
        QProcess process;
        Start(process, arguments);
        Result result;
        // The wait is 300000 ms, five minutes. On a timeout or a crash the empty Result comes
        // back, and its -1 fails any comparison with 0, 1 or 2.
        if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.Status = process.exitCode();
        result.Output = QString::fromUtf8(process.readAllStandardOutput());
        result.Errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QString Clip(const QString& path, int seconds, const QString& size = "320x240",
                 int rate = 25) const
    {
        // Defaults are a 320x240 picture at 25 frames per second with sound at 22050 Hz. The path
        // is returned, so a call can stand where the file name is needed.
        MediaTools::MakeClip(path, seconds, {.size = size, .rate = rate, .sampleRate = 22050});
        return path;
    }

    // Every file under `folder`, hidden ones too, relative to it.
    static QStringList FilesUnder(const QString& folder)
    {
        QStringList files;
        // Hidden and System entries are listed too, so lock files, sockets and broken links cannot
        // escape a comparison. The list is then sorted, so directory order does not matter.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // What is in the per-user work folder: the runs' own folders and their locks.
    QStringList WorkFolderEntries() const
    {
        // Both the run folders and their lock files appear here; "." and ".." are left out.
        return QDir(m_runtime + "/Tovenar")
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static void VerifyPspFile(const QString& path)
    {
        const QJsonObject format = Probe(path)["format"].toObject();
        // Probe gives the ffprobe JSON. Its format tags must carry the major brand that PSP files
        // have, and the message names the file that lacks it.
        QVERIFY2(format["tags"].toObject()["major_brand"].toString() == "MSNV", qPrintable(path));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_home;
    QString m_runtime;
    QString m_sources;
    QString m_output;
};

void TestConvertCommand::initTestCase()
{
    QVERIFY2(MediaTools::Installed(), MediaTools::kMissingMessage);
    QVERIFY2(QFile::exists(TOVENAR_PROGRAM), TOVENAR_PROGRAM);
}

void TestConvertCommand::init()
{
    // Each test replaces the previous QTemporaryDir, which deletes the old tree along with its
    // videos and folders.
    m_dir = std::make_unique<QTemporaryDir>();
    // The canonical path resolves links, so paths the program prints can be compared textually
    // with these.
    m_root = QDir(m_dir->path()).canonicalPath();
    m_home = m_root + "/home";
    m_runtime = m_root + "/run";
    m_sources = m_root + "/Vidéos de l'été/";
    // The output folder is deliberately not made: the program must create it, and
    // wrongValueConvertsNothing checks that it stays absent.
    m_output = m_root + "/PSP out";
    for (const QString& folder : {m_home, m_runtime, m_sources})
        QVERIFY(QDir().mkpath(folder));
    // The runtime folder gets the owner-only permissions that the XDG base directory rules expect
    // of XDG_RUNTIME_DIR.
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestConvertCommand::fileNamedTwiceConvertsOnce()
{
    const QString clip = m_sources + "clip.avi";
    Clip(clip, 1);
    QVERIFY(QFile::link(clip, m_root + "/link.avi"));

    // Itself, through its folder and through a link: one file, one conversion, all well.
    const Result result =
        Run({"--convert", "--output", m_output, clip, m_sources, m_root + "/link.avi", clip});

    QVERIFY2(result.Status == 0, qPrintable(result.Errors));
    QCOMPARE(FilesUnder(m_output), QStringList({"clip.mp4"}));
    // "[1/1]" shows that the duplicates were merged before counting.
    QVERIFY2(result.Errors.startsWith("[1/1] clip.avi: converted to "), qPrintable(result.Errors));
}

void TestConvertCommand::twoGoodFilesAndOneBad()
{
    Clip(m_sources + "Straße 10.avi", 2);
    Clip(m_sources + "clip 2.mov", 1);
    QFile notes(m_sources + "notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    // A text file inside the source folder must be passed over in silence, as the check on
    // "notes.txt" further down shows.
    notes.write("not a video\n");
    notes.close();
    const QString bad = m_root + "/broken.avi";
    QFile broken(bad);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Bytes of 'x' with a video extension: named directly, so it counts as a file that fails.
    broken.write(QByteArray(4096, 'x'));
    broken.close();

    const Result result = Run({"--convert", "--output", m_output, m_sources, bad});

    // Status 1 means that some file failed while the others were converted.
    QCOMPARE(result.Status, 1);
    QCOMPARE(FilesUnder(m_output), QStringList({"Straße 10.mp4", "clip 2.mp4"}));
    VerifyPspFile(m_output + "/Straße 10.mp4");
    VerifyPspFile(m_output + "/clip 2.mp4");
    // One line per file in the order a person reads the names, plain on a pipe,
    // then the report naming the bad file.
    const QStringList lines = result.Errors.split('\n', Qt::SkipEmptyParts);
    // No carriage returns: on a pipe, progress is not redrawn in place.
    QVERIFY2(!result.Errors.contains('\r'), qPrintable(result.Errors));
    QVERIFY2(lines.size() >= 5, qPrintable(result.Errors));
    // The folder's clips are numbered in the order a person reads their names, "clip 2" before
    // "Straße 10", followed by the file named after the folder.
    QVERIFY(lines[0].startsWith("[1/3] clip 2.mov: converted to " + m_output + "/clip 2.mp4"));
    QVERIFY(lines[1].startsWith("[2/3] Straße 10.avi: converted to "));
    QVERIFY(lines[2].startsWith("[3/3] broken.avi: not converted: "));
    QVERIFY2(lines[3].contains("1 of 3 files could not be converted"), qPrintable(lines[3]));
    // The report may name the bad file by its full path or by its name alone.
    QVERIFY2(lines[4].startsWith(bad + ": ") || lines[4].startsWith("broken.avi: "),
             qPrintable(lines[4]));
    QVERIFY(!result.Errors.contains("notes.txt"));
    QVERIFY(result.Output.isEmpty());
    // No process that Processes::Naming finds for the source folder may outlive the run.
    QVERIFY(Processes::Naming(m_sources).isEmpty());
}

void TestConvertCommand::optionsReachTheEncoder()
{
    const QString clip = Clip(m_sources + "clip.avi", 1);
    // Without --output the videos go where the window puts them.
    const Result result =
        Run({"--convert", "--resolution", "480x160", "--frame-rate=29.97", "--channels", "1",
             "--sample-rate", "48000", "--title", "Ferien", clip});
    // Without --output the video lands in My_PSP under the redirected HOME.
    QCOMPARE(result.Status, 0);
    QCOMPARE(FilesUnder(m_home + "/My_PSP"), QStringList{"clip.mp4"});
    const QJsonObject probe = Probe(m_home + "/My_PSP/clip.mp4");
    bool sawVideo = false;
    bool sawSound = false;
    for (const QJsonValue& value : probe["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream["codec_type"] == "video") {
            sawVideo = true;
            QCOMPARE(stream["width"].toInt(), 480);
            QCOMPARE(stream["height"].toInt(), 160);
            const QStringList rate = stream["r_frame_rate"].toString().split('/');
            QCOMPARE(rate.size(), 2);
            // ffprobe gives the rate as a fraction. For example, 30000/1001 is 29.97..., and times
            // 100, rounded, that is 2997.
            QCOMPARE(qRound(rate[0].toDouble() / rate[1].toDouble() * 100), 2997);
        } else if (stream["codec_type"] == "audio") {
            sawSound = true;
            QCOMPARE(stream["channels"].toInt(), 1);
            // ffprobe reports the sample rate as a string.
            QCOMPARE(stream["sample_rate"].toString(), "48000");
        }
    }
    QVERIFY(sawVideo && sawSound);
    QVERIFY2(result.Errors.contains("PSP video file generation completed."),
             qPrintable(result.Errors));
}

void TestConvertCommand::wrongValueConvertsNothing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("allowed");

    // Each row passes an option value the program refuses, together with text its error message
    // must contain: the allowed values, or a pointer to --help.
    QTest::newRow("frame rate") << QStringList{"--frame-rate", "25"} << "15, 24, 29.97";
    QTest::newRow("channels") << QStringList{"--channels=6"} << "1, 2";
    QTest::newRow("unknown") << QStringList{"--fast"} << "--help";
}

void TestConvertCommand::wrongValueConvertsNothing()
{
    QFETCH(QStringList, options);
    QFETCH(QString, allowed);

    const QString clip = Clip(m_sources + "clip.avi", 1);
    const Result result =
        Run(QStringList{"--convert", "--output", m_output} + options + QStringList{clip});
    // Status 2 marks a command-line error, as opposed to 1 for a failed file.
    QCOMPARE(result.Status, 2);
    QVERIFY2(result.Errors.contains(allowed), qPrintable(result.Errors));
    // Nothing ran: no output folder, and no encoder was even put in place.
    QVERIFY(!QFileInfo::exists(m_output));
    // Nothing may appear in the runtime folder, not even a work folder or an encoder.
    QCOMPARE(FilesUnder(m_runtime), QStringList());
    QCOMPARE(FilesUnder(m_sources), QStringList{"clip.avi"});
}

void TestConvertCommand::signalStopsTheEncoder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");

    // 130 and 143 are the shell's 128 plus the signal number (2 and 15).
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

void TestConvertCommand::signalStopsTheEncoder()
{
    QFETCH(int, signalNumber);
    QFETCH(int, status);

    // Few small pictures to make, many to encode: the conversion lasts long enough to be stopped.
    const QString first = Clip(m_sources + "long one.avi", 180, "160x120", 5);
    const QString second = m_sources + "long two.avi";
    QVERIFY(QFile::copy(first, second));

    QProcess process;
    Start(process, {"--convert", "--output", m_output, first, second});
    QVERIFY(process.waitForStarted());
    // The encoder runs once the job has begun on the first file, from the run's own folder.
    QTRY_VERIFY_WITH_TIMEOUT(!Processes::Naming(first).isEmpty() && QFileInfo::exists(m_output),
                             60000);
    const QStringList ownFolder = WorkFolderEntries();
    QCOMPARE(ownFolder.size(), 2);
    // Exactly one run folder named "copy-" plus its ".lock" sibling. The name sort puts the folder
    // first because its name is a prefix of the lock's name.
    QVERIFY2(ownFolder[0].startsWith("copy-") && ownFolder[1] == ownFolder[0] + ".lock",
             qPrintable(ownFolder.join(", ")));
    // Waits until a process runs from the run's own folder, so the signal arrives while encoding.
    QTRY_VERIFY_WITH_TIMEOUT(
        !Processes::Naming(m_runtime + "/Tovenar/" + ownFolder[0] + "/").isEmpty(), 60000);
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(60000));

    // A normal exit with the shell-style code shows that the program handled the signal and exited
    // itself, rather than being killed by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    // No encoder, no FFmpeg, no half-written video and no work folder is left.
    QCOMPARE(Processes::Naming(m_sources), QStringList());
    QCOMPARE(Processes::Naming(m_runtime), QStringList());
    QCOMPARE(FilesUnder(m_output), QStringList());
    QCOMPARE(WorkFolderEntries(), QStringList());
    // The stopped file's line, then the window's report of a stopped job.
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    const QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 2, qPrintable(errors));
    // The stopped file gets its line, and the second file is never started.
    QVERIFY2(lines[0].startsWith("[1/2] long one.avi: stopped"), qPrintable(errors));
    QCOMPARE(lines[1], "Stopped: 0 of 2 videos converted.");
    QVERIFY(!errors.contains("long two.avi"));
}

void TestConvertCommand::twoRunsAtOnceEachHaveTheirOwnWorkFolder()
{
    // As `xargs -P2` starts them: side by side, each with its own output folder.
    for (const char* folder : {"a", "b"})
        QVERIFY(QDir(m_sources).mkdir(folder));
    Clip(m_sources + "a/one.avi", 1);
    Clip(m_sources + "a/two.avi", 1);
    Clip(m_sources + "b/three.avi", 1);
    Clip(m_sources + "b/four.avi", 1);
    QProcess first;
    QProcess second;
    // Both runs start before either is waited for, so they overlap.
    Start(first, {"--convert", "--output", m_output + "/a", m_sources + "a"});
    Start(second, {"--convert", "--output", m_output + "/b", m_sources + "b"});
    for (QProcess* process : {&first, &second}) {
        QVERIFY(process->waitForFinished(300000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }
    // Each run's videos land only in its own output folder.
    QCOMPARE(FilesUnder(m_output),
             QStringList({"a/one.mp4", "a/two.mp4", "b/four.mp4", "b/three.mp4"}));
    for (const QString& video : FilesUnder(m_output))
        VerifyPspFile(m_output + "/" + video);
    // Each run removed its own folder, with its encoder and its log, when it ended.
    QCOMPARE(WorkFolderEntries(), QStringList());
    QCOMPARE(FilesUnder(m_runtime), QStringList());
}

void TestConvertCommand::quietKeepsOnlyFailures()
{
    const QString good = Clip(m_sources + "good.avi", 1);
    const QString missing = m_sources + "missing.avi";

    // With --quiet a fully successful run writes nothing to standard error.
    const Result quietGood = Run({"--convert", "--quiet", "--output", m_output, good});
    QCOMPARE(quietGood.Status, 0);
    QCOMPARE(quietGood.Errors, QString());
    QCOMPARE(FilesUnder(m_output), QStringList{"good.mp4"});

    // -q is the short form. missing.avi was never made, so this run fails, and only its failure
    // line remains.
    const Result quietBad = Run({"--convert", "-q", "--output", m_output, missing});
    QCOMPARE(quietBad.Status, 1);
    const QStringList lines = quietBad.Errors.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith("[1/1] missing.avi: not converted: "), qPrintable(lines[0]));
}

void TestConvertCommand::memoryStickGetsThePspsNames()
{
    // What a PSP leaves on its Memory Stick.
    const QString stick = m_root + "/stick";
    // The PSP folder and the MEMSTICK.IND file are what make the output folder count as a Memory
    // Stick.
    QVERIFY(QDir().mkpath(stick + "/PSP"));
    QFile mark(stick + "/MEMSTICK.IND");
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    Clip(m_sources + "Holiday.avi", 1);
    Clip(m_sources + "Beach.mov", 1);

    const Result result = Run({"--convert", "--output", stick, m_sources});
    QCOMPARE(result.Status, 0);
    // Videos get numbered names under MP_ROOT/100MNV01, each with a .THM beside it. Beach.mov
    // sorts first, so it gets number 00001.
    QCOMPARE(FilesUnder(stick + "/MP_ROOT"),
             QStringList({"100MNV01/M4V00001.MP4", "100MNV01/M4V00001.THM", "100MNV01/M4V00002.MP4",
                          "100MNV01/M4V00002.THM"}));
    VerifyPspFile(stick + "/MP_ROOT/100MNV01/M4V00001.MP4");
    // The lines and the report say which video got which name.
    QVERIFY2(result.Errors.contains("[1/2] Beach.mov: converted to " + stick +
                                    "/MP_ROOT/100MNV01/M4V00001.MP4"),
             qPrintable(result.Errors));
    QVERIFY2(result.Errors.contains("M4V00002.MP4") && result.Errors.contains("Holiday.avi"),
             qPrintable(result.Errors));
}

void TestConvertCommand::helpAndVersion()
{
    const Result help = Run({"--help"});
    // Help goes to standard output with nothing on standard error, and must mention each option
    // and value listed below.
    QCOMPARE(help.Status, 0);
    QVERIFY(help.Errors.isEmpty());
    for (const char* text : {"tovenar --convert [OPTIONS]",
                             "--output DIR",
                             "--resolution WxH",
                             "176x120",
                             "480x160",
                             "--aspect",
                             "16:9",
                             "--frame-rate",
                             "29.97",
                             "--video-bitrate",
                             "1500",
                             "--audio-bitrate",
                             "576",
                             "--channels",
                             "--sample-rate",
                             "same",
                             "48000",
                             "--volume",
                             "300",
                             "--title",
                             "--quiet",
                             "--version",
                             "Exit status"})
        QVERIFY2(help.Output.contains(QLatin1String(text)), text);

    const Result version = Run({"--version"});
    QCOMPARE(version.Status, 0);
    // The version line must match exactly, with the TOVENAR_VERSION string and a newline.
    QCOMPARE(version.Output, "tovenar " TOVENAR_VERSION "\n");
}

// The test needs no display itself, so it runs with a core application only.
QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_ConvertCommand.moc"
