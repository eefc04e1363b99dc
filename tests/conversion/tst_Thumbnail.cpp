#include "EncoderCommands.h"
#include "RunProcess.h"
#include "Thumbnail.h"
#include "WorkFolder.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "StandInEncoder.h"
#include "TestFiles.h"

#include <sys/stat.h>

using namespace TestFiles;

// Thumbnails made through the stand-in encoder, which copies a ".jpg" source as
// the frame and writes no frame for a source named "silent".
class TestThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frameIsLoaded();
    void noFrameGivesNullImage_data();
    void noFrameGivesNullImage();
    void missingEncoderIsWrittenAgain();
    void pipeIsNeverRead();
    void slowSourceIsGivenUp();

private:
    // Saves a 64x48 picture of one colour as JPEG under `name`, and returns its path, or an empty
    // string if saving failed, so callers can check it.
    QString Picture(const QString& name, Qt::GlobalColor color)
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = m_sources + name;
        if (!picture.save(path, "JPG"))
            return {};
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_sources;
};

void TestThumbnail::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = QDir(m_dir->path()).canonicalPath();
    WorkFolder = root + QLatin1String("/work/");
    m_sources = root + QLatin1String("/My Pictures/");
    QVERIFY(QDir().mkpath(WorkFolder));
    QVERIFY(QDir().mkpath(m_sources));
    // Installed after WorkFolder is set and the folders exist.
    StandInEncoder::Install();
}

void TestThumbnail::frameIsLoaded()
{
    const QString source = Picture("Blue frame.jpg", Qt::blue);
    QVERIFY(!source.isEmpty());
    const QImage thumbnail = MakeThumbnail(WorkFolder, source);
    QCOMPARE(thumbnail, QImage(source));

    const QList<StandInEncoder::Run> runs = StandInEncoder::Runs();
    QCOMPARE(runs.size(), 1);
    // chopped(1) drops the trailing '/' of WorkFolder.
    QCOMPARE(runs[0].Folder, WorkFolder.chopped(1));
    // The encoder is asked for one frame, 3 s in, written as thumb%d.jpg, with -y to overwrite a
    // frame left by an earlier call.
    QCOMPARE(runs[0].Arguments, QStringList({"-vframes", "1", "-i", source, "-ss", "3", "-t",
                                             "0.001", "-y", "thumb%d.jpg"}));
}

void TestThumbnail::noFrameGivesNullImage_data()
{
    // With an earlier frame in the work folder, the null result shows that an older frame is never
    // handed back for the silent source.
    QTest::addColumn<bool>("earlierFrame");
    QTest::newRow("after another file") << true;
    QTest::newRow("first of the run") << false;
}

void TestThumbnail::noFrameGivesNullImage()
{
    QFETCH(bool, earlierFrame);
    if (earlierFrame)
        QVERIFY(!MakeThumbnail(WorkFolder, Picture("red.jpg", Qt::red)).isNull());
    writeFile(m_sources + "silent.mp3", "sound only");

    QVERIFY(MakeThumbnail(WorkFolder, m_sources + "silent.mp3").isNull());
    // No thumbnail file is left in the work folder after a source that gave no frame.
    QVERIFY(!QFileInfo::exists(WorkFolder + QLatin1String(kThumbnailFileName)));
}

void TestThumbnail::missingEncoderIsWrittenAgain()
{
    // The encoder is removed before the call, so MakeThumbnail must write it again to produce the
    // frame.
    QVERIFY(QFile::remove(EncoderProgram(WorkFolder)));
    const QString source = Picture("green.jpg", Qt::green);
    QCOMPARE(MakeThumbnail(WorkFolder, source), QImage(source));
}

void TestThumbnail::pipeIsNeverRead()
{
    const QString pipe = m_sources + QLatin1String("pipe.avi");
    // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer appears, so
    // the pipe must never be opened.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(MakeThumbnail(WorkFolder, pipe).isNull());
    // No encoder run at all: the pipe is refused before anything is started.
    QCOMPARE(StandInEncoder::Runs().size(), 0);
}

void TestThumbnail::slowSourceIsGivenUp()
{
    // The stand-in never ends for this name, as FFmpeg on a source that never ends.
    writeFile(m_sources + "hang.avi", "endless");
    RunControl control;
    // The control's time limit is what ends the wait for the run that never finishes.
    control.SetTimeLimit(300);
    // Called with a RunControl, MakeThumbnail returns a result whose Picture is null when the time
    // limit is reached.
    QVERIFY(MakeThumbnail(WorkFolder, m_sources + "hang.avi", control).Picture.isNull());
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    for (qint64 process : StandInEncoder::ProcessIds())
        QVERIFY2(!StandInEncoder::IsAlive(process), qPrintable(QString::number(process)));
}

QTEST_GUILESS_MAIN(TestThumbnail)
#include "tst_Thumbnail.moc"
