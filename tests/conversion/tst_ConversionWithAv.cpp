#include "ConversionJob.h"
#include "ConversionSettings.h"
#include "EncoderCommands.h"
#include "Thumbnail.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "MediaTools.h"
#include "Processes.h"

#include "RecordingFrontEnd.h"

using MediaTools::Ffmpeg;
using MediaTools::MeanDifference;
using MediaTools::Probe;

// The job and the thumbnail with the real encoder av (the application's own
// image ":/exefile/av") and the real FFmpeg, on clips made here.
class TestConversionWithAv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void thumbnailIsTheFrameThreeSecondsIn();
    void soundFileGivesNoThumbnail();
    void jobWritesPspFile();
    void sameAsInputKeepsAnOfferedRate_data();
    void sameAsInputKeepsAnOfferedRate();
    void stopEndsEncoderAndLeavesNoFile();
    void progressComesTwiceASecondAndEndsFull();
    void killedEncoderLeavesNoFileAndNothingRunning();

private:
    QString Clip(const QString& name, int seconds)
    {
        const QString path = m_sources + name;
        MediaTools::MakeClip(path, seconds);
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_sources;
    QString m_output;
};

void TestConversionWithAv::initTestCase()
{
    QVERIFY2(MediaTools::Installed(), MediaTools::kMissingMessage);
}

void TestConversionWithAv::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = QDir(m_dir->path()).canonicalPath();
    WorkFolder = root + "/work/";
    m_sources = root + "/Vidéos du été/";
    m_output = root + "/PSP ünd Out";
    QVERIFY(QDir().mkpath(WorkFolder));
    QVERIFY(QDir().mkpath(m_sources));
    QVERIFY(EnsureEncoder(WorkFolder));
    IsConverting = false;
}

void TestConversionWithAv::thumbnailIsTheFrameThreeSecondsIn()
{
    const QString clip = Clip("Mein Clip.avi", 5);
    const QImage thumbnail = MakeThumbnail(WorkFolder, clip);
    QVERIFY(!thumbnail.isNull());

    const QString third = m_dir->path() + "/at3.png";
    const QString first = m_dir->path() + "/at1.png";
    Ffmpeg({"-ss", "3", "-i", clip, "-frames:v", "1", third});
    Ffmpeg({"-ss", "1", "-i", clip, "-frames:v", "1", first});
    const QImage reference(third);
    QCOMPARE(thumbnail.size(), reference.size());
    // JPEG leaves small differences; another frame of the test picture differs far more.
    const double toReference = MeanDifference(thumbnail, reference);
    QVERIFY2(toReference < 4.0, qPrintable(QString::number(toReference)));
    QVERIFY(MeanDifference(thumbnail, QImage(first)) > 2 * toReference);
}

void TestConversionWithAv::soundFileGivesNoThumbnail()
{
    MakeThumbnail(WorkFolder, Clip("before.avi", 4));
    const QString sound = m_sources + "song.mp3";
    Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "libmp3lame", sound});
    QVERIFY(MakeThumbnail(WorkFolder, sound).isNull());
}

void TestConversionWithAv::jobWritesPspFile()
{
    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = {Clip("Straße 1.avi", 2)};
    choices.Title = "Ferien \"2026\"";
    choices.SampleRateIndex = 3; // 48000 HZ
    choices.ChannelsIndex = 0;   // Mono
    TWorkThreadInfo info;
    FillWorkThreadInfo(info, choices);
    info.WorkFolder = WorkFolder;
    ConversionJob job(info);
    RecordingFrontEnd frontEnd;
    job.Run(frontEnd);

    QCOMPARE(frontEnd.Calls.filter("box: "),
             QStringList{"box: PSP video file generation completed."});
    QCOMPARE(job.Outcomes().size(), size_t(1));
    QVERIFY(job.Outcomes()[0].Converted);
    const QJsonObject probe = Probe(m_output + "/Straße 1.mp4");
    const QJsonObject format = probe["format"].toObject();
    QCOMPARE(format["tags"].toObject()["major_brand"].toString(), "MSNV");
    // The PSP player reads the title from its own box, in UTF-16 big-endian.
    QByteArray title;
    for (QChar c : choices.Title)
        title.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    QFile written(m_output + "/Straße 1.mp4");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains(title));
    const QJsonArray streams = probe["streams"].toArray();
    QCOMPARE(streams.size(), 2);
    for (const QJsonValue& value : streams) {
        const QJsonObject stream = value.toObject();
        if (stream["codec_type"] == "video") {
            QCOMPARE(stream["codec_name"].toString(), "mpeg4");
            QCOMPARE(stream["width"].toInt(), 320);
            QCOMPARE(stream["height"].toInt(), 240);
            QCOMPARE(stream["r_frame_rate"].toString(), "15/1");
        } else {
            QCOMPARE(stream["codec_name"].toString(), "aac");
            QCOMPARE(stream["sample_rate"].toString(), "48000");
            QCOMPARE(stream["channels"].toInt(), 1);
        }
    }
}

void TestConversionWithAv::sameAsInputKeepsAnOfferedRate_data()
{
    QTest::addColumn<int>("sourceRate"); // 0: no sound
    QTest::addColumn<int>("outputRate");
    QTest::newRow("48 kHz kept") << 48000 << 48000;
    QTest::newRow("24 kHz kept") << 24000 << 24000;
    QTest::newRow("22.05 kHz, not offered: 44.1 kHz") << 22050 << 44100;
    QTest::newRow("no sound: silence at 44.1 kHz") << 0 << 44100;
}

void TestConversionWithAv::sameAsInputKeepsAnOfferedRate()
{
    QFETCH(int, sourceRate);
    QFETCH(int, outputRate);
    const QString source = m_sources + QString("tone %1.mp4").arg(sourceRate);
    QStringList make{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1"};
    if (sourceRate > 0)
        make << "-f"
             << "lavfi"
             << "-i" << QString("sine=sample_rate=%1:duration=1").arg(sourceRate) << "-c:a"
             << "aac";
    Ffmpeg(make + QStringList{"-c:v", "mpeg4", source});

    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = {source};
    choices.SampleRateIndex = 0; // Same as Input
    TWorkThreadInfo info;
    FillWorkThreadInfo(info, choices);
    info.WorkFolder = WorkFolder;
    ConversionJob job(info);
    RecordingFrontEnd frontEnd;
    job.Run(frontEnd);
    QCOMPARE(job.Outcomes().size(), size_t(1));
    QVERIFY(job.Outcomes()[0].Converted);

    const QJsonArray streams =
        Probe(m_output + QString("/tone %1.mp4").arg(sourceRate))["streams"].toArray();
    QCOMPARE(streams.size(), 2);
    const QJsonObject sound = streams[1].toObject();
    QCOMPARE(sound["codec_type"].toString(), "audio");
    QCOMPARE(sound["sample_rate"].toString().toInt(), outputRate);
}

void TestConversionWithAv::stopEndsEncoderAndLeavesNoFile()
{
    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = {Clip("long.avi", 60)};
    choices.ResolutionIndex = 8;
    TWorkThreadInfo info;
    FillWorkThreadInfo(info, choices);
    info.WorkFolder = WorkFolder;
    RecordingFrontEnd frontEnd;
    new TVideo2H264Thread(info, frontEnd);

    // Wait until the encoder writes its output (the job names it before the run begins).
    QTRY_VERIFY_WITH_TIMEOUT(!Processes::Naming(m_output).isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_output).entryList(QDir::Files | QDir::Hidden).size() > 1,
                             30000);
    QElapsedTimer clock;
    clock.start();
    TVideo2H264Thread::StopAndWait();
    QVERIFY2(clock.elapsed() < kStopGraceMilliseconds + 5000,
             qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(Processes::Naming(m_output), QStringList());
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(frontEnd.Calls.last(), "ended");
    QCOMPARE(frontEnd.Calls.filter("box: "), QStringList());
    QCOMPARE(frontEnd.Faults, QStringList());
}

void TestConversionWithAv::progressComesTwiceASecondAndEndsFull()
{
    TConversionChoices choices;
    choices.OutputFolder = m_output;
    choices.Files = {Clip("minute.avi", 60)};
    TWorkThreadInfo info;
    FillWorkThreadInfo(info, choices);
    info.WorkFolder = WorkFolder;
    ConversionJob job(info);
    RecordingFrontEnd frontEnd;
    job.Run(frontEnd);
    QVERIFY(job.Outcomes().at(0).Converted);
    QCOMPARE(frontEnd.Faults, QStringList());

    // The pictures taken while the file converted, with the time each came.
    QList<qint64> times;
    int previousPercent = 0;
    int highestBeforeTheEnd = 0;
    for (size_t i = 0; i < frontEnd.Progress.size(); ++i) {
        const TJobProgress& progress = frontEnd.Progress[i];
        QVERIFY(progress.Percent() >= previousPercent);
        previousPercent = progress.Percent();
        if (progress.Files[0].State == TFileProgressState::Converting) {
            times << frontEnd.ProgressTimes[qsizetype(i)];
            highestBeforeTheEnd = progress.Files[0].Percent;
        }
    }
    // Twice a second over the whole run (FFmpeg reports four times a second), however
    // fast or slow the machine is today.
    QVERIFY(times.size() >= 2);
    const double seconds = double(times.last() - times.first()) / 1000;
    QVERIFY2(times.size() - 1 >= 2 * seconds,
             qPrintable(QStringLiteral("%1 pictures in %2 s").arg(times.size()).arg(seconds)));
    // The encoder's last report is the end of the clip; the job is full once its file is in place.
    QVERIFY2(highestBeforeTheEnd >= 95, qPrintable(QString::number(highestBeforeTheEnd)));
    const TJobProgress& last = frontEnd.Progress.back();
    QVERIFY(last.Finished);
    QCOMPARE(last.Percent(), 100);
    QCOMPARE(last.Files[0].State, TFileProgressState::Converted);
    QCOMPARE(last.Files[0].Percent, 100);
}

void TestConversionWithAv::killedEncoderLeavesNoFileAndNothingRunning()
{
    TConversionChoices choices;
    choices.OutputFolder = m_output;
    // Long enough that FFmpeg alone would go on for a good while after the kill.
    choices.Files = {Clip("long.avi", 300)};
    choices.ResolutionIndex = 8;
    TWorkThreadInfo info;
    FillWorkThreadInfo(info, choices);
    info.WorkFolder = WorkFolder;
    RecordingFrontEnd frontEnd;
    new TVideo2H264Thread(info, frontEnd);

    // Once FFmpeg writes, the encoder is killed outright: it cannot clean up itself.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(m_output).entryList(QDir::Files | QDir::Hidden).isEmpty(),
                             30000);
    // The processes of that name whose command line mentions `text`. For a moment after
    // the encoder forks, its child still carries the encoder's name and command line:
    // wait until that child has become FFmpeg.
    const auto running = [](const QString& text, const QByteArray& program) {
        QStringList found;
        for (const QString& pid : Processes::Naming(text)) {
            QFile name("/proc/" + pid + "/comm");
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == program)
                found << pid;
        }
        return found;
    };
    // The job may be looking at the source's length with ffprobe at the same time.
    QTRY_VERIFY_WITH_TIMEOUT(running(m_output, kEncoderFileName).size() == 1 &&
                                 running(m_sources, "ffmpeg").size() == 1,
                             10000);
    const QStringList encoders = running(m_output, kEncoderFileName);
    QCOMPARE(encoders.size(), 1);
    QCOMPARE(::kill(encoders[0].toInt(), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(frontEnd.HasEnded(), 30000);
    TVideo2H264Thread::StopAndWait();

    // Neither FFmpeg nor a hidden file of that run is left.
    QTRY_COMPARE_WITH_TIMEOUT(Processes::Naming(m_sources), QStringList(), 2000);
    QCOMPARE(QDir(m_output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(TestConversionWithAv)
#include "tst_ConversionWithAv.moc"
