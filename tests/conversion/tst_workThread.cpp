#include "ConversionJob.h"
#include "ConversionSettings.h"
#include "EncoderCommands.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "AvCommandLine.h"
#include "RecordingFrontEnd.h"
#include "StandInEncoder.h"
#include "TestFiles.h"
#include "TimeLimits.h"

#include <sys/stat.h>

using namespace TestFiles;

// The conversion worker and its job, with the stand-in encoder as "av.exe" and
// a recording front end on the test's thread, which is the UI thread.
class TestWorkThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void threeFilesRunInListOrder();
    void argumentsFollowTheSettings_data();
    void argumentsFollowTheSettings();
    void indexOutsideItsListCountsAsDefault();
    void jobWithoutFiles();
    void questionAnswer_data();
    void questionAnswer();
    void failuresAreReported();
    void warningsAreListed();
    void filesRefusedAtAddAreReportedWithoutRunning();
    void outputNeverReplacesSource();
    void nameTakenAfterPlanningIsLeftAlone_data();
    void nameTakenAfterPlanningIsLeftAlone();
    void outputFolderRemovedDuringTheJob_data();
    void outputFolderRemovedDuringTheJob();
    void numberedNameTooLongIsShortened();
    void pipeAmongSourcesIsNeverRead();
    void olderOutputLeftByASilentRunIsNoResult();
    void missingEncoderIsWrittenAgain();
    void encoderThatCannotStart();
    void missingOutputFolderIsMade();
    void missingOutputFolderFailsEveryFile();
    void recordChangesDoNotReachRunningJob();
    void jobRunsInTheWorkFolderOfItsRecord();
    void stopDuringRun_data();
    void stopDuringRun();
    void stopWhileBoxIsOpen();

private:
    QString Source(const QString& name)
    {
        const QString path = m_sources + name;
        writeFile(path, "source");
        return path;
    }
    // Starts a worker for `files` with the default settings.
    void Start(const QStringList& files, RecordingFrontEnd& frontEnd)
    {
        TConversionChoices choices;
        choices.OutputFolder = m_output;
        choices.Files = files;
        FillWorkThreadInfo(m_info, choices);
        // No pointer is kept; the worker is reached through TVideo2H264Thread::Running(), and
        // stopDuringRun shows it goes away by itself.
        new TVideo2H264Thread(m_info, frontEnd);
    }
    void RunToEnd(const QStringList& files, RecordingFrontEnd& frontEnd)
    {
        Start(files, frontEnd);
        // The wait spins the event loop for up to 30000 ms until the front end records "ended".
        QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);
        // No fault was recorded by the front end during the run.
        QCOMPARE(frontEnd.Faults, QStringList());
        // The busy flag must be cleared once the job has ended.
        QVERIFY(!IsConverting);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_sources;
    QString m_output;
    // Filled anew by each test; recordChangesDoNotReachRunningJob changes it while a job runs to
    // show the job no longer reads it.
    TWorkThreadInfo m_info;
    // Outlives the job, which cleanup() stops when a test left it running.
    std::unique_ptr<RecordingFrontEnd> m_frontEnd;
};

void TestWorkThread::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = QDir(m_dir->path()).canonicalPath();
    // Both the global WorkFolder and m_info.WorkFolder point at the same folder.
    WorkFolder = root + QLatin1String("/work/");
    m_sources = root + QLatin1String("/My Videos/");
    m_output = root + QLatin1String("/PSP Out");
    QVERIFY(QDir().mkpath(WorkFolder));
    QVERIFY(QDir().mkpath(m_sources));
    QVERIFY(QDir().mkpath(m_output));
    // Installed after WorkFolder is set, into the folder the job runs in.
    StandInEncoder::Install();
    m_info.WorkFolder = WorkFolder;
    IsConverting = false;
    // A fresh front end for each test, so recorded calls never carry over.
    m_frontEnd = std::make_unique<RecordingFrontEnd>();
}

void TestWorkThread::cleanup()
{
    // StopAndWait returns with no worker left, which the next line checks.
    TVideo2H264Thread::StopAndWait();
    QVERIFY(TVideo2H264Thread::Running() == nullptr);
    // Whatever a failed test left running must not outlive it.
    for (qint64 id : StandInEncoder::ProcessIds()) {
        if (StandInEncoder::IsAlive(id))
            ::kill(static_cast<pid_t>(id), SIGKILL);
    }
}

void TestWorkThread::threeFilesRunInListOrder()
{
    // The names cover a space, an extra dot (only ".avi" is replaced, giving "a.b.mp4") and a
    // non-ASCII name with no extension at all.
    const QStringList files{Source("b clip.avi"), Source("a.b.avi"), Source("Ærø")};
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd(files, frontEnd);

    const QString out = m_output + QLatin1Char('/');
    // The exact order: one "Generating" status per file in list order, then the final status, the
    // box, the question and "ended" last.
    QCOMPARE(
        frontEnd.Calls,
        QStringList({"status: Convering vodio to h264 stream ... ",
                     "status: Generating " + out + "b clip.mp4 ...",
                     "status: Generating " + out + "a.b.mp4 ...",
                     "status: Generating " + out + "Ærø.mp4 ...",
                     "status: PSP video file generation completed.",
                     "box: PSP video file generation completed.",
                     "question: Convertion completed. Open the destination folder?", "ended"}));
    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 3);
    // No two encoder runs overlapped in time.
    QVERIFY(StandInEncoder::RanOneAfterAnother());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(runs[i].Folder, WorkFolder.chopped(1));
        // Argument 2 of each run is the source path, so the runs follow the order of the list.
        QCOMPARE(runs[i].Arguments.value(2), files[i]);
        QVERIFY(runs[i].Ended);
    }
    QCOMPARE(readAll(out + "a.b.mp4"), "converted " + files[1].toUtf8() + "\n");
    // The job takes the file list out of the record, leaving it null.
    QVERIFY(m_info.FileList == nullptr);
}

void TestWorkThread::argumentsFollowTheSettings_data()
{
    // Each column is an index into the corresponding settings list, except aspect and title, which
    // are passed through as given.
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("videoBitRate");
    QTest::addColumn<int>("audioBitRate");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("volume");
    QTest::addColumn<QString>("title");
    // An empty title gives the video its file name without the extension.
    QTest::addColumn<QStringList>("values"); // -s -r -b -aspect -ac -ab -ar -title -vol

    // Defaults: resolution 3 is 320x240, frame rate 0 is 15.00, video 5 is 576, audio 4 is 128,
    // sample rate 2 is 44100, channels 1 gives 2 and volume 1 gives 100.
    QTest::newRow("defaults") << 3 << "4:3" << 0 << 5 << 4 << 2 << 1 << 1 << ""
                              << QStringList{"320x240", "15.00", "576",     "4:3", "2",
                                             "128",     "44100", "My Clip", "100"};
    // The encoder reads the source's own rate.
    QTest::newRow("Same as Input")
        << 3 << "4:3" << 0 << 5 << 4 << 0 << 1 << 1 << ""
        << QStringList{"320x240", "15.00", "576", "4:3", "2", "128", "0", "My Clip", "100"};
    // Volume index 0 gives 50.
    QTest::newRow("50 %") << 3 << "4:3" << 0 << 5 << 4 << 2 << 1 << 0 << ""
                          << QStringList{"320x240", "15.00", "576",     "4:3", "2",
                                         "128",     "44100", "My Clip", "50"};
    // The last index of each list. The quotes in the title reach the encoder unchanged as one
    // argument.
    QTest::newRow("last items") << 8 << "16:9" << 2 << 8 << 11 << 3 << 0 << 5 << "Holiday \"92\""
                                << QStringList{"480x160", "29.97", "1500",           "16:9", "1",
                                               "576",     "48000", "Holiday \"92\"", "300"};
    // The first index of each list, with volume index 2 giving 150.
    QTest::newRow("first items") << 0 << "4:3" << 1 << 0 << 0 << 1 << 0 << 2 << "x"
                                 << QStringList{"176x120", "24.00", "128", "4:3", "1",
                                                "32",      "24000", "x",   "150"};
}

void TestWorkThread::argumentsFollowTheSettings()
{
    QFETCH(int, resolution);
    QFETCH(QString, aspect);
    QFETCH(int, frameRate);
    QFETCH(int, videoBitRate);
    QFETCH(int, audioBitRate);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(int, volume);
    QFETCH(QString, title);
    QFETCH(QStringList, values);

    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = {Source("My Clip.avi")};
    choices.Title = title;
    choices.ResolutionIndex = resolution;
    choices.Aspect = aspect;
    choices.FrameRateIndex = frameRate;
    choices.VideoBitRateIndex = videoBitRate;
    choices.AudioBitRateIndex = audioBitRate;
    choices.SampleRateIndex = sampleRate;
    choices.ChannelsIndex = channels;
    choices.VolumeIndex = volume;
    FillWorkThreadInfo(m_info, choices);
    // The resolution string and FrameSize must describe the same size.
    QCOMPARE(m_info.Resolution(), values[0]);
    QCOMPARE(QStringLiteral("%1x%2").arg(m_info.FrameSize.Width).arg(m_info.FrameSize.Height),
             values[0]);

    RecordingFrontEnd& frontEnd = *m_frontEnd;
    new TVideo2H264Thread(m_info, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);

    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 1);
    // The whole argument list is compared with the one AvCommandLine builds from the expected
    // values, with the output named after the source in the output folder.
    QCOMPARE(runs[0].Arguments, AvCommandLine::JobConversion(m_sources + "My Clip.avi", values,
                                                             m_output + "/My Clip.mp4"));
}

void TestWorkThread::indexOutsideItsListCountsAsDefault()
{
    TConversionChoices choices;
    // Every index lies outside its list, one past the end or at -1. Each falls back to the same
    // values as the defaults row: 320x240, 15, 576, 128, 44100, 2 channels and 100.
    choices.ResolutionIndex = 9;
    choices.FrameRateIndex = -1;
    choices.VideoBitRateIndex = 9;
    choices.AudioBitRateIndex = 12;
    choices.SampleRateIndex = -1;
    choices.ChannelsIndex = 2;
    choices.VolumeIndex = 6;
    FillWorkThreadInfo(m_info, choices);
    QCOMPARE(m_info.Resolution(), QStringLiteral("320x240"));
    QCOMPARE(m_info.FrameRate, 15.0L);
    QCOMPARE(m_info.VideoBitRate, 576);
    QCOMPARE(m_info.AudioBitRate, 128);
    QCOMPARE(m_info.SampleRate, 44100);
    QCOMPARE(m_info.Channels, 2);
    QCOMPARE(m_info.Volume, 100);
    // With no files the record holds an empty list, not a null pointer.
    QVERIFY(m_info.FileList && m_info.FileList->isEmpty());
}

void TestWorkThread::jobWithoutFiles()
{
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd({}, frontEnd);
    // With no files there is no "Generating" status and no question, only the headline, the box
    // and "ended".
    QCOMPARE(frontEnd.Calls, QStringList({"status: Convering vodio to h264 stream ... ",
                                          "status: PSP video file generation completed.",
                                          "box: PSP video file generation completed.", "ended"}));
    QCOMPARE(StandInEncoder::Runs().size(), 0);
}

void TestWorkThread::questionAnswer_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestWorkThread::questionAnswer()
{
    QFETCH(bool, answer);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    // The front end answers the question with `answer`.
    frontEnd.Answer = answer;
    // The busy flag stays set while the question waits, so a second Go is refused then.
    bool busyDuringQuestion = false;
    // Runs while the question is pending, so it captures the busy flag at that moment.
    frontEnd.DuringQuestion = [&] { busyDuringQuestion = IsConverting; };
    RunToEnd({Source("clip.avi")}, frontEnd);

    QVERIFY(busyDuringQuestion);
    QStringList ending{"question: Convertion completed. Open the destination folder?"};
    if (answer)
        ending << "open";
    ending << "ended";
    // Only the tail of the calls is compared, as long as the expected ending.
    QCOMPARE(frontEnd.Calls.mid(frontEnd.Calls.size() - ending.size()), ending);
}

void TestWorkThread::failuresAreReported()
{
    const QStringList files{Source("good.avi"), Source("crash.avi"), Source("fail.avi"),
                            Source("silent.avi")};
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd(files, frontEnd);

    const QString headline = QStringLiteral(
        "PSP video file generation completed with errors: 3 of 4 files could not be converted.");
    QVERIFY(frontEnd.Calls.contains("status: " + headline));
    QVERIFY(frontEnd.Calls.contains(
        "box: " + headline +
        "\ncrash.avi: the encoder crashed\nfail.avi: the source is broken\nsilent.avi: the "
        "encoder wrote no output"));
    // Failed runs leave no file in the output folder, not even a hidden one.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"good.mp4"});
    // The encoder ran for all four files; the failures come from the runs, not from checks before
    // them.
    QCOMPARE(StandInEncoder::Runs().size(), 4);
}

void TestWorkThread::filesRefusedAtAddAreReportedWithoutRunning()
{
    const QStringList files{Source("first.avi"), Source("notes.avi"), Source("last.avi")};
    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = files;
    // A file refused when it was added is listed with its reason and never given to the encoder.
    choices.Refused.insert(files[1], QStringLiteral("it is not a video file"));
    FillWorkThreadInfo(m_info, choices);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    new TVideo2H264Thread(m_info, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);

    QVERIFY(frontEnd.Calls.contains(
        QStringLiteral("box: PSP video file generation completed with errors: 1 of 3 files could "
                       "not be converted.\n") +
        "notes.avi: it is not a video file"));
    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    // Two runs, for the first and last files only, in list order.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].Arguments.at(2), files[0]);
    QCOMPARE(runs[1].Arguments.at(2), files[2]);
    QCOMPARE(QDir(m_output).entryList(QDir::Files), QStringList({"first.mp4", "last.mp4"}));
}

void TestWorkThread::warningsAreListed()
{
    const QStringList files{Source("warn.avi"), Source("good.avi")};
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd(files, frontEnd);

    QVERIFY(frontEnd.Calls.contains("status: PSP video file generation completed."));
    QVERIFY(frontEnd.Calls.contains(
        "box: PSP video file generation completed.\nwarn.avi: warning: damaged source"));
    // A warning still keeps the output, and the box lists the warning beside the completion
    // headline.
    QCOMPARE(QDir(m_output).entryList(QDir::Files), QStringList({"good.mp4", "warn.mp4"}));
}

void TestWorkThread::outputNeverReplacesSource()
{
    // The output folder is the source's own folder, reached through a link.
    const QString source = m_output + "/clip.mp4";
    // The source sits in the real output folder, whose link is given as the output folder.
    writeFile(source, "the only copy");
    const QString linked = m_dir->path() + "/linked";
    QVERIFY(QFile::link(m_output, linked));
    TConversionChoices choices;
    choices.OutputFolder = linked;
    choices.Files = {source};
    FillWorkThreadInfo(m_info, choices);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    new TVideo2H264Thread(m_info, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);

    QVERIFY(frontEnd.Calls.contains("box: PSP video file generation completed.\n"
                                    "clip.mp4: written as clip (2).mp4 (clip.mp4 was taken)"));
    QCOMPARE(readAll(source), QByteArray("the only copy"));
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QVERIFY(QFileInfo(m_output + "/clip (2).mp4").size() > 0);
}

void TestWorkThread::olderOutputLeftByASilentRunIsNoResult()
{
    // An older output under the name a silent run would write is left in place.
    writeFile(m_output + "/silent.mp4", "last week's");
    const QStringList files{Source("silent.avi")};
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd(files, frontEnd);
    QVERIFY(frontEnd.Calls.contains(
        "status: PSP video file generation completed with errors: 1 of 1 files could not be "
        "converted."));
    QCOMPARE(readAll(m_output + "/silent.mp4"), QByteArray("last week's"));
}

void TestWorkThread::nameTakenAfterPlanningIsLeftAlone_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("left");
    // A failed run leaves only the other copy's file; a converted one goes to the next numbered
    // name.
    QTest::newRow("failed run") << "fail.avi" << QStringList{"fail.mp4"};
    QTest::newRow("converted") << "good.avi" << QStringList{"good (2).mp4", "good.mp4"};
}

void TestWorkThread::nameTakenAfterPlanningIsLeftAlone()
{
    QFETCH(QString, file);
    QFETCH(QStringList, left);
    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = {Source(file)};
    FillWorkThreadInfo(m_info, choices);
    // The plan is made with the Replace policy while the name is still free, so it keeps the plain
    // name.
    m_info.PlannedOutputs = OutputNames(choices.Files, m_output).Plan(ExistingFilePolicy::Replace);
    // Another copy of the program writes the planned name after it was planned.
    const QString planned = m_info.PlannedOutputs.at(0).Output;
    writeFile(planned, "the other copy's video");

    RecordingFrontEnd& frontEnd = *m_frontEnd;
    new TVideo2H264Thread(m_info, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);

    // The file written after planning is kept unchanged in both rows.
    QCOMPARE(readAll(planned), "the other copy's video");
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), left);
}

void TestWorkThread::outputFolderRemovedDuringTheJob_data()
{
    QTest::addColumn<QString>("removedBefore"); // the output whose "Generating" status removes it
    QTest::addColumn<QString>("report");
    QTest::newRow("before the first run")
        << "one.mp4"
        << "2 of 2 files could not be converted.\n"
           "one.avi: the output folder was removed during the job\n"
           "two.avi: the output folder was removed during the job";
    QTest::newRow("before the second run")
        << "two.mp4"
        << "1 of 2 files could not be converted.\n"
           "two.avi: the output folder was removed during the job";
}

void TestWorkThread::outputFolderRemovedDuringTheJob()
{
    QFETCH(QString, removedBefore);
    QFETCH(QString, report);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    const QString output = m_output;
    // Removes the whole output folder when the status for the named output arrives, before that
    // file's run.
    frontEnd.DuringStatus = [&](const QString& text) {
        if (text.startsWith(QLatin1String("Generating ")) && text.contains(removedBefore))
            QDir(output).removeRecursively();
    };
    // RunToEnd also checks that no fault was recorded and that the busy flag was cleared.
    RunToEnd({Source("one.avi"), Source("two.avi")}, frontEnd);

    // On failure all recorded calls are printed, one per line.
    QVERIFY2(
        frontEnd.Calls.contains("box: PSP video file generation completed with errors: " + report),
        qPrintable(frontEnd.Calls.join('\n')));
    // Nothing made it again behind the user's back.
    QVERIFY(!QFileInfo::exists(m_output));
}

void TestWorkThread::numberedNameTooLongIsShortened()
{
    // The longest name the file system takes, already there in the output folder.
    const QString base(251, QLatin1Char('b'));
    // 251 characters plus ".mp4" is 255, the longest name taken.
    writeFile(m_output + "/" + base + ".mp4", "older");
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd({Source(base + ".avi")}, frontEnd);

    // The base is cut by 4 characters so that 247 + " (2).mp4" (8 characters) is again 255.
    const QString numbered = QString(247, QLatin1Char('b')) + " (2).mp4";
    QVERIFY(QFileInfo(m_output + "/" + numbered).size() > 0);
    QCOMPARE(readAll(m_output + "/" + base + ".mp4"), "older");
    // The box reports the shortened numbered name and the taken original.
    QVERIFY(frontEnd.Calls.filter("box: ").value(0).contains(": written as " + numbered + " (" +
                                                             base + ".mp4 was taken)"));
}

void TestWorkThread::pipeAmongSourcesIsNeverRead()
{
    const QString pipe = m_sources + "pipe.avi";
    // mkfifo returns 0 on success; the pipe is placed first, before a normal file.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd({pipe, Source("good.avi")}, frontEnd);

    QVERIFY(frontEnd.Calls.contains("box: PSP video file generation completed with errors: 1 of 2 "
                                    "files could not be converted.\n"
                                    "pipe.avi: it is a named pipe, not a video file"));
    // Only good.avi reached the encoder; the pipe was refused without a run.
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"good.mp4"});
}

void TestWorkThread::missingEncoderIsWrittenAgain()
{
    // Another copy of the application emptied the shared work folder on its way out.
    QVERIFY(QFile::remove(EncoderProgram(WorkFolder)));
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd({Source("clip.avi")}, frontEnd);
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QVERIFY(frontEnd.Calls.contains("status: PSP video file generation completed."));
}

void TestWorkThread::encoderThatCannotStart()
{
    // Read and write but no execute permission, so the encoder exists but cannot be started.
    QVERIFY(
        QFile::setPermissions(EncoderProgram(WorkFolder), QFile::ReadOwner | QFile::WriteOwner));
    const QStringList files{Source("clip.avi")};
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    RunToEnd(files, frontEnd);
    QVERIFY(frontEnd.Calls.contains(
        "box: PSP video file generation completed with errors: 1 of 1 files could not be "
        "converted.\nclip.avi: the encoder could not be started"));
}

void TestWorkThread::missingOutputFolderIsMade()
{
    TConversionChoices choices;
    // Two levels that do not yet exist are made before the file is written.
    choices.OutputFolder = m_output + "/new/deeper";
    choices.Files = {Source("clip.avi")};
    FillWorkThreadInfo(m_info, choices);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    new TVideo2H264Thread(m_info, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);
    QVERIFY(frontEnd.Calls.contains("box: PSP video file generation completed."));
    QVERIFY(QFileInfo::exists(m_output + "/new/deeper/clip.mp4"));
}

void TestWorkThread::missingOutputFolderFailsEveryFile()
{
    // A folder under a plain file can never be made.
    writeFile(m_dir->path() + "/plain", "x");
    TConversionChoices choices;
    choices.OutputFolder = m_dir->path() + "/plain/out";
    choices.Files = {Source("one.avi"), Source("two.avi")};
    FillWorkThreadInfo(m_info, choices);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    new TVideo2H264Thread(m_info, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);
    // Each file is reported with the same reason.
    QVERIFY(frontEnd.Calls.contains(
        "box: PSP video file generation completed with errors: 2 of 2 files could not be "
        "converted.\none.avi: the output folder could not be created\ntwo.avi: the output "
        "folder could not be created"));
    // No run at all, since there is nowhere to write.
    QCOMPARE(StandInEncoder::Runs().size(), 0);
}

void TestWorkThread::recordChangesDoNotReachRunningJob()
{
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    // hang.avi keeps the first run going, so the job is still busy while the record changes.
    Start({Source("hang.avi"), Source("clip.avi")}, frontEnd);
    // The window starts the next job's record only after this one; even so the
    // record may change under a running job without effect.
    m_info.FileList = std::make_unique<QStringList>(QStringList{Source("other.avi")});
    // The file list, frame size and work folder of the record all change while the job runs.
    m_info.FrameSize = {176, 120};
    m_info.WorkFolder.clear();
    QTRY_COMPARE_WITH_TIMEOUT(StandInEncoder::Runs().size(), 1, 10000);
    // Argument 10 is the frame size, still the 320x240 of the start and not the 176x120 set
    // afterwards.
    QCOMPARE(StandInEncoder::Runs()[0].Arguments.value(10), QStringLiteral("320x240"));
    TVideo2H264Thread::StopAndWait();
    // After the stop, neither clip.avi nor the file added later ever ran.
    QCOMPARE(StandInEncoder::Runs().size(), 1);
}

void TestWorkThread::jobRunsInTheWorkFolderOfItsRecord()
{
    // The job's own folder, not the one of the program's first job.
    const QString first = WorkFolder;
    // A second work folder with its own encoder, named in m_info only.
    const QString own = QDir(m_dir->path()).canonicalPath() + QLatin1String("/own work/");
    QVERIFY(QDir().mkpath(own));
    QVERIFY(EnsureEncoder(own));
    m_info.WorkFolder = own;
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    Start({Source("clip.avi")}, frontEnd);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);

    // Runs() reads the folder WorkFolder names, so the first folder shows no run. After switching,
    // the run shows up in the job's own folder.
    QCOMPARE(StandInEncoder::Runs().size(), 0);
    WorkFolder = own;
    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].Folder, own.chopped(1));
    QVERIFY(QFileInfo::exists(m_output + QLatin1String("/clip.mp4")));
    // The first work folder still holds only the encoder.
    QCOMPARE(QDir(first).entryList(QDir::Files), QStringList({QStringLiteral("av.exe")}));
}

void TestWorkThread::stopDuringRun_data()
{
    QTest::addColumn<QString>("hangingFile");
    // "hang" ends on SIGTERM, while "stubborn" ignores it and has to be killed once the grace time
    // is up.
    QTest::newRow("ends on SIGTERM") << "hang.avi";
    QTest::newRow("ignores SIGTERM") << "stubborn.avi";
}

void TestWorkThread::stopDuringRun()
{
    QFETCH(QString, hangingFile);
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    Start({Source("first.avi"), Source(hangingFile), Source("never.avi")}, frontEnd);
    // Held as a QPointer, which becomes null once the worker is destroyed.
    QPointer<TVideo2H264Thread> worker = TVideo2H264Thread::Running();
    QVERIFY(worker);
    QVERIFY(IsConverting);
    QTRY_VERIFY_WITH_TIMEOUT(StandInEncoder::ProcessIds().size() == 3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(m_output + "/" + QFileInfo(hangingFile).completeBaseName() + ".mp4"),
        10000);

    QElapsedTimer clock;
    clock.start();
    TVideo2H264Thread::StopAndWait();
    // The grace before SIGKILL and little more: closing never hangs.
    QVERIFY2(clock.elapsed() < kStopGraceMilliseconds + TimeLimits::Within(5000),
             qPrintable(QString::number(clock.elapsed())));

    QVERIFY(!IsConverting);
    QCOMPARE(frontEnd.Calls.last(), QStringLiteral("ended"));
    // No box is shown after a stop, and "ended" is still recorded last.
    QVERIFY(!frontEnd.Calls.filter("box: ").size());
    QCOMPARE(frontEnd.Faults, QStringList());
    for (qint64 id : StandInEncoder::ProcessIds())
        QVERIFY2(!StandInEncoder::IsAlive(id), qPrintable(QString::number(id)));
    // Only the first output is left; the hanging run's partial file is removed.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"first.mp4"});
    // The third file was never started.
    QCOMPARE(StandInEncoder::Runs().size(), 2);
    // The worker goes away later, so the wait keeps the event loop running until the pointer
    // becomes null.
    QTRY_VERIFY(worker.isNull());
    QVERIFY(TVideo2H264Thread::Running() == nullptr);
}

void TestWorkThread::stopWhileBoxIsOpen()
{
    // The window is closed while the "Information" box is open: the stop comes
    // from inside the box's call, with the worker waiting for it.
    RecordingFrontEnd& frontEnd = *m_frontEnd;
    // StopAndWait is called from inside the box call, while the worker waits for that call to
    // return.
    frontEnd.DuringInfoBox = [] { TVideo2H264Thread::StopAndWait(); };
    // The answer is set to yes, yet no question comes after the stop.
    frontEnd.Answer = true;
    Start({Source("clip.avi")}, frontEnd);
    const QPointer<TVideo2H264Thread> worker = TVideo2H264Thread::Running();
    QVERIFY(worker);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);
    // Once the worker is gone nothing more can reach the front end.
    QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 30000);
    // The box and then "ended" are the last calls; the question is never asked.
    QCOMPARE(frontEnd.Calls.mid(frontEnd.Calls.size() - 2),
             QStringList({"box: PSP video file generation completed.", "ended"}));
    QCOMPARE(frontEnd.Faults, QStringList());
    QVERIFY(!IsConverting);
}

QTEST_GUILESS_MAIN(TestWorkThread)
#include "tst_workThread.moc"
