/*
 * Tests readPictureIndex against FFmpeg itself: each case encodes a five-second clip with the
 * ffmpeg tool, reads it with readPictureIndex, and compares keyframe times, picture count, start,
 * length and sound with what ffprobe reports. All files live in one temporary folder, and
 * initTestCase checks first that the media tools are installed.
 */
#include "PictureIndex.h"

#include "MediaTools.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// av reads where a source's keyframes are shown from the source's own index; FFmpeg must
// find them at the same times, edits and reordered pictures included.
class TestPictureIndex : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files made in one slot stay until the object is
    // destroyed and the folder removed.
    QTemporaryDir m_root;

    QString path(const QString& name) const { return m_root.filePath(name); }

    // FFmpeg's times of the keyframes, in order, and its count of pictures.
    static QPair<QList<double>, int> ffmpegKeyframes(const QString& file)
    {
        QProcess process;
        // ffprobe prints one line per packet of the first video stream, holding its presentation
        // time and flags, without section names.
        process.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                  "packet=pts_time,flags", "-of", "csv=p=0", file});
        // Waits up to 60 seconds; the output is read whatever the outcome.
        process.waitForFinished(60000);
        QList<double> times;
        int count = 0;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(',');
            // The empty string after the final newline has one field and is skipped, so count is
            // the number of packets.
            if (fields.size() < 2)
                continue;
            ++count;
            if (fields[1].startsWith('K'))
                times.append(fields[0].toDouble());
        }
        // Packets come in decoding order, so the times are sorted to compare them in presentation
        // order.
        std::sort(times.begin(), times.end());
        return {times, count};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Missing tools fail the run rather than skip it.
        if (!MediaTools::Installed())
            QFAIL(MediaTools::kMissingMessage);
    }

    void findsTheKeyframesWhereFfmpegShowsThem_data()
    {
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sound");
        // -g sets the keyframe interval and +faststart moves the index ahead of the media data;
        // the MPEG-4 row lacks it, so its index comes last.
        QTest::newRow("H.264 with B-frames, index first")
            << QStringList{"-c:v", "libx264", "-preset", "veryfast",  "-g",
                           "12",   "-c:a",    "aac",     "-movflags", "+faststart"}
            << "bframes.mp4" << true;
        QTest::newRow("MPEG-4, index last")
            << QStringList{"-c:v", "mpeg4", "-g", "7", "-c:a", "aac"} << "mpeg4.mp4" << true;
        QTest::newRow("every picture a keyframe, QuickTime")
            << QStringList{"-c:v", "mjpeg", "-c:a", "pcm_s16le"} << "allkey.mov" << true;
        QTest::newRow("no sound") << QStringList{"-an", "-c:v", "libx264", "-preset", "veryfast"}
                                  << "silent.mp4" << false;
    }

    void findsTheKeyframesWhereFfmpegShowsThem()
    {
        QFETCH(QStringList, encoding);
        QFETCH(QString, name);
        QFETCH(bool, sound);
        // Two generated inputs, both five seconds: a 160x120 test picture at 30000/1001 frames a
        // second and a sine tone; -an in the silent row drops the tone.
        MediaTools::Ffmpeg(QStringList{"-f", "lavfi", "-i",
                                       "testsrc2=size=160x120:rate=30000/1001:duration=5", "-f",
                                       "lavfi", "-i", "sine=duration=5"} +
                           encoding + QStringList{path(name)});

        const auto index = readPictureIndex(path(name).toStdString());
        QVERIFY(index);
        const auto [times, count] = ffmpegKeyframes(path(name));
        QCOMPARE(index->pictureCount, count);
        QCOMPARE(int(index->keyframeTimes.size()), int(times.size()));
        QCOMPARE(int(index->keyframeNumbers.size()), int(times.size()));
        for (qsizetype i = 0; i < times.size(); ++i) {
            // Each keyframe time must agree within a millisecond; a failure shows both values.
            QVERIFY2(std::abs(index->keyframeTimes[std::size_t(i)] - times[i]) < 0.001,
                     qPrintable(QString("%1 against %2")
                                    .arg(index->keyframeTimes[std::size_t(i)])
                                    .arg(times[i])));
        }
        QVERIFY(std::abs(index->firstTime) < 0.001);
        // The length may be off by up to 0.05 s from the five seconds asked for.
        QVERIFY2(std::abs(index->length - 5) < 0.05, qPrintable(QString::number(index->length)));
        QCOMPARE(index->hasSound, sound);
    }

    void knowsNothingOfOtherFiles()
    {
        MediaTools::Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:duration=2", "-c:v",
                            "mpeg4", path("clip.avi")});
        // An AVI file, a missing file and a sound-only M4A all give no index.
        QVERIFY(!readPictureIndex(path("clip.avi").toStdString()));
        QVERIFY(!readPictureIndex(path("missing.mp4").toStdString()));
        MediaTools::Ffmpeg(
            {"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "aac", path("sound.m4a")});
        QVERIFY(!readPictureIndex(path("sound.m4a").toStdString()));
    }
};

QTEST_GUILESS_MAIN(TestPictureIndex)
#include "tst_PictureIndex.moc"
