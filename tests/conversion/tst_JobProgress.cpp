/*
 * Tests the tracker that turns encoder report lines, source durations, and file start and finish
 * events into a job fraction and per-file states and percentages. It also tests the status and
 * time-left texts built from them. ParseEncoderProgressLine reads one line of encoder output into
 * a time and an optional duration, and the tracker's calls feed it what happened. Progress returns
 * the current state for ProgressStatusText to word. The Play helper drives the tracker from a
 * small script, so each status-line row reads as a timeline in milliseconds.
 */
#include "JobProgress.h"

#include <QTest>

// How far a job is, from the encoder's reports and the sources' durations, and the status
// line that says so. Every moment is given its own clock reading, so nothing depends on
// how fast the test runs.
class TestJobProgress : public QObject
{
    Q_OBJECT

private slots:
    void parsesEncoderLines_data();
    void parsesEncoderLines();
    void statusLineAtMoments_data();
    void statusLineAtMoments();
    void neverGoesBack();
    void refusedFileWeighsNothing();
    void fullOnlyAtTheEnd();
    void fileStates();
    void timeLeftTexts_data();
    void timeLeftTexts();
};

void TestJobProgress::parsesEncoderLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("duration"); // -1: none

    // Time is required and must be a non-negative number. The duration is optional, and it counts
    // as absent when it is zero or unreadable without spoiling the line. A trailing carriage
    // return is still read.
    QTest::newRow("both") << QByteArray("time=12.480 duration=60.020") << true << 12.48 << 60.02;
    QTest::newRow("time only") << QByteArray("time=3.000") << true << 3.0 << -1.0;
    QTest::newRow("line end kept") << QByteArray("time=1.5 duration=2\r") << true << 1.5 << 2.0;
    QTest::newRow("zero duration") << QByteArray("time=1.0 duration=0") << true << 1.0 << -1.0;
    QTest::newRow("bad duration") << QByteArray("time=1.0 duration=x") << true << 1.0 << -1.0;
    // Without a usable time the line is rejected even if its duration is good, and so is other
    // output such as a warning or an empty line.
    QTest::newRow("no time") << QByteArray("duration=60.0") << false << 0.0 << -1.0;
    QTest::newRow("negative") << QByteArray("time=-1 duration=60") << false << 0.0 << -1.0;
    QTest::newRow("not a number") << QByteArray("time=nan duration=60") << false << 0.0 << -1.0;
    QTest::newRow("a message") << QByteArray("av: warning: damaged") << false << 0.0 << -1.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0 << -1.0;
}

void TestJobProgress::parsesEncoderLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(double, time);
    QFETCH(double, duration);
    const std::optional<TEncoderProgressLine> parsed = ParseEncoderProgressLine(line);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(parsed->Time, time);
    // A missing duration is read as -1 so that it compares with the table's marker.
    QCOMPARE(parsed->Duration.value_or(-1.0), duration);
}

namespace {

// Plays a job from lines such as "files 50", "durations 10 ? 30", "start 2 @1000",
// "line time=5 duration=10 @1500", "finish 2 @2000", "finish 2 failed @2000".
TJobProgress Play(const QStringList& script)
{
    QStringList sources;
    std::unique_ptr<TJobProgressTracker> tracker;
    for (const QString& step : script) {
        const QStringList words = step.split(QLatin1Char(' '));
        // A trailing @n word gives the step's clock reading; a step without one runs at 0.
        const qint64 at =
            words.last().startsWith(QLatin1Char('@')) ? words.last().mid(1).toLongLong() : 0;
        if (words[0] == QLatin1String("files")) {
            // Sources are named a.avi, b.avi and so on, wrapping after 26. Outputs take the same
            // letters, which the status lines show.
            for (int i = 0; i < words[1].toInt(); ++i)
                sources << QStringLiteral("/videos/%1.avi").arg(QChar(QLatin1Char('a' + i % 26)));
            // The tracker exists only once a files step has run, so every script must start with
            // one.
            tracker = std::make_unique<TJobProgressTracker>(sources);
        } else if (words[0] == QLatin1String("durations")) {
            for (int i = 1; i < words.size(); ++i) {
                // Word i sets the duration of file i - 1; a ? leaves it unset.
                if (words[i] != QLatin1String("?"))
                    tracker->SetDuration(i - 1, words[i].toDouble());
            }
        } else if (words[0] == QLatin1String("start")) {
            const int index = words[1].toInt();
            tracker->StartFile(
                index, QStringLiteral("/out/%1.mp4").arg(QChar(QLatin1Char('a' + index % 26))), at);
        } else if (words[0] == QLatin1String("line")) {
            // The words between the step name and the last word are joined back into the report,
            // so a line step must end with its @ reading. Each report must also be one the parser
            // accepts.
            const QByteArray line = words.mid(1, words.size() - 2).join(QLatin1Char(' ')).toUtf8();
            tracker->UpdateFile(*ParseEncoderProgressLine(line), at);
        } else if (words[0] == QLatin1String("finish")) {
            // A finish is Converted unless its third word is failed; neither carries a reason.
            const bool failed = words.size() > 2 && words[2] == QLatin1String("failed");
            tracker->FinishFile(words[1].toInt(),
                                failed ? TFileProgressState::Failed : TFileProgressState::Converted,
                                {}, at);
        } else if (words[0] == QLatin1String("end")) {
            // FinishJob(false) ends a job that ran through, whereas fullOnlyAtTheEnd passes true
            // for a stopped one.
            tracker->FinishJob(false);
        }
    }
    return tracker->Progress();
}

} // namespace

void TestJobProgress::statusLineAtMoments_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("status");

    QTest::newRow("the first file starts")
        << QStringList{"files 50", "start 0 @0"} << "Generating a.mp4 ... 1 of 50 \u00b7 0 %";
    // Two of 50 files done plus half of the third make 2.5 / 50 = 5 %. With a single report there
    // is no time left to show.
    QTest::newRow("half of the third of 50, no time left yet")
        << QStringList{"files 50",
                       "start 0 @0",
                       "finish 0 @100",
                       "start 1 @100",
                       "finish 1 @200",
                       "start 2 @200",
                       "line time=5.000 duration=10.000 @300"}
        << "Generating c.mp4 ... 3 of 50 \u00b7 5 %";
    // Of 200 s, 40 s are read, which is 20 %. Between 1000 and 4000 ms the encoder read 30 s in 3
    // s, ten times real speed, so the 160 s left take 16 s, shown as about 15 s.
    QTest::newRow("seconds left once measured for three seconds")
        << QStringList{"files 2", "durations 100 100", "start 0 @0", "line time=10.000 @1000",
                       "line time=40.000 @4000"}
        << "Generating a.mp4 ... 1 of 2 \u00b7 20 % \u00b7 about 15 s left";
    // The three seconds count from the first report at 1000 ms, so 3999 falls one millisecond
    // short.
    QTest::newRow("not before three seconds")
        << QStringList{"files 2", "durations 100 100", "start 0 @0", "line time=10.000 @1000",
                       "line time=40.000 @3999"}
        << "Generating a.mp4 ... 1 of 2 \u00b7 20 %";
    // 150 of 1200 s is 12.5 %, shown as 12. Reading 120 s in 30 s is four times real speed, so the
    // 1050 s left take about 262 s, about 4 min.
    QTest::newRow("minutes left")
        << QStringList{"files 2", "durations 600 600", "start 0 @0", "line time=30.000 @1000",
                       "line time=150.000 @31000"}
        << "Generating a.mp4 ... 1 of 2 \u00b7 12 % \u00b7 about 4 min left";
    // Twice as fast for a moment would say 2 min; the shown time leans towards it only.
    QTest::newRow("a sudden leap is smoothed")
        << QStringList{"files 2",
                       "durations 600 600",
                       "start 0 @0",
                       "line time=30.000 @1000",
                       "line time=150.000 @31000",
                       "line time=300.000 @32000"}
        << "Generating a.mp4 ... 1 of 2 \u00b7 25 % \u00b7 about 4 min left";
    // The unknown middle file weighs 20, the mean of 10 and 30, so the finished first file is 10
    // of 60, shown as 16 %.
    QTest::newRow("unknown durations weigh as the mean of the known")
        << QStringList{"files 3", "durations 10 ? 30", "start 0 @0", "finish 0 @10", "start 1 @10"}
        << "Generating b.mp4 ... 2 of 3 \u00b7 16 %";
    // With no duration set, the encoder's 10 s is used: 5 of 10 is 50 %.
    QTest::newRow("the encoder's duration when none was found")
        << QStringList{"files 1", "start 0 @0", "line time=5.000 duration=10.000 @10"}
        << "Generating a.mp4 ... 1 of 1 \u00b7 50 %";
    // A file with no duration from either side adds nothing, so the job stays at 0 %.
    QTest::newRow("a file without a duration stands still")
        << QStringList{"files 2", "start 0 @0", "line time=5.000 @10"}
        << "Generating a.mp4 ... 1 of 2 \u00b7 0 %";
    // A failed first file of four counts in full, 1 of 4 = 25 %, and the count moves on to 2 of 4.
    QTest::newRow("a failed file counts as done")
        << QStringList{"files 4", "start 0 @0", "finish 0 failed @10", "start 1 @10"}
        << "Generating b.mp4 ... 2 of 4 \u00b7 25 %";
}

void TestJobProgress::statusLineAtMoments()
{
    QFETCH(QStringList, script);
    QFETCH(QString, status);
    QCOMPARE(ProgressStatusText(Play(script)), status);
}

void TestJobProgress::neverGoesBack()
{
    TJobProgressTracker tracker({"/v/a.avi", "/v/b.avi"});
    tracker.StartFile(0, "/o/a.mp4", 0);
    // Equal weights while nothing is known: half of the first file is a quarter of the job.
    tracker.UpdateFile({5, 10}, 100);
    QCOMPARE(tracker.Progress().Fraction, 0.25);
    // Now the first file turns out to be short: by the new weights the job is at 5 %.
    tracker.SetDuration(0, 10);
    tracker.SetDuration(1, 90);
    tracker.UpdateFile({5, 10}, 200);
    QCOMPARE(tracker.Progress().Fraction, 0.25);
    // A second pass over the same file starts again at 0 but the file stays where it was.
    tracker.UpdateFile({1, 10}, 300);
    // The file's percent keeps the 50 it reached rather than dropping to 10.
    QCOMPARE(tracker.Progress().Files[0].Percent, 50);
    tracker.FinishFile(0, TFileProgressState::Converted, {}, 400);
    tracker.StartFile(1, "/o/b.mp4", 400);
    tracker.UpdateFile({60, 90}, 500);
    // 0.1 + 0.9 × 60 / 90 = 0.7 passes the held 0.25, so from here the fraction follows the new
    // weights again.
    QCOMPARE(tracker.Progress().Fraction, 0.1 + 0.9 * 60 / 90);
}

void TestJobProgress::refusedFileWeighsNothing()
{
    TJobProgressTracker tracker({"/v/a.avi", "/v/notes.avi", "/v/b.avi"});
    tracker.PassBy(1);
    tracker.SetDuration(0, 30);
    // Whatever a probe of it finds, a file the job passes by stays out of the weights.
    tracker.SetDuration(1, 600);
    tracker.SetDuration(2, 10);
    tracker.StartFile(0, "/o/a.mp4", 0);
    tracker.UpdateFile({15, 30}, 100);
    // Only a.avi at 30 s and b.avi at 10 s weigh, 40 s in all, so half of a.avi is 15 / 40 =
    // 0.375.
    QCOMPARE(tracker.Progress().Fraction, 15.0 / 40);
}

void TestJobProgress::fullOnlyAtTheEnd()
{
    TJobProgressTracker tracker({"/v/a.avi"});
    tracker.StartFile(0, "/o/a.mp4", 0);
    tracker.UpdateFile({10, 10}, 100);
    // The encoder has read it all, but its output is not in place yet.
    QVERIFY(tracker.Progress().Fraction < 1);
    // A fully read file still shows 99, even after FinishFile; only FinishJob(false) brings 1.0
    // and 100.
    QCOMPARE(tracker.Progress().Percent(), 99);
    tracker.FinishFile(0, TFileProgressState::Converted, {}, 200);
    QCOMPARE(tracker.Progress().Percent(), 99);
    tracker.FinishJob(false);
    QCOMPARE(tracker.Progress().Fraction, 1.0);
    QCOMPARE(tracker.Progress().Percent(), 100);
    QVERIFY(tracker.Progress().Finished);

    // A stopped job stays where it was.
    TJobProgressTracker stopped({"/v/a.avi", "/v/b.avi"});
    stopped.StartFile(0, "/o/a.mp4", 0);
    stopped.UpdateFile({5, 10}, 100);
    stopped.FinishFile(0, TFileProgressState::Stopped, {}, 200);
    stopped.FinishJob(true);
    // Half of the first of two files is 0.25, kept after FinishJob(true), and the file never
    // started stays Waiting.
    QCOMPARE(stopped.Progress().Fraction, 0.25);
    QCOMPARE(stopped.Progress().Files[0].State, TFileProgressState::Stopped);
    QCOMPARE(stopped.Progress().Files[1].State, TFileProgressState::Waiting);
}

void TestJobProgress::fileStates()
{
    TJobProgressTracker tracker({"/v/a.avi", "/v/b.avi", "/v/c.avi"});
    tracker.StartFile(0, "/o/a.mp4", 0);
    tracker.FinishFile(0, TFileProgressState::ConvertedWithWarning, "damaged", 10);
    tracker.StartFile(1, "/o/b.mp4", 10);
    tracker.UpdateFile({4, 10}, 20);
    const TJobProgress progress = tracker.Progress();
    // Current is the index of the file in hand, and OutputPath is what its StartFile was given.
    QCOMPARE(progress.Current, 1);
    QCOMPARE(progress.OutputPath, "/o/b.mp4");
    QCOMPARE(progress.Files[0].State, TFileProgressState::ConvertedWithWarning);
    QCOMPARE(progress.Files[0].Reason, "damaged");
    // A finished file shows 100 even though no report arrived, and it keeps its warning reason.
    QCOMPARE(progress.Files[0].Percent, 100);
    QCOMPARE(progress.Files[1].State, TFileProgressState::Converting);
    QCOMPARE(progress.Files[1].Percent, 40);
    QCOMPARE(progress.Files[2].State, TFileProgressState::Waiting);
    QCOMPARE(progress.Files[2].Source, "/v/c.avi");
}

void TestJobProgress::timeLeftTexts_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Under ten seconds the text stays vague. Up to a minute it names seconds in fives (12 gives
    // 10, 43 gives 45, 59 gives 55), then whole minutes, then hours and minutes. 3599 s already
    // reads as 1 h 0 min.
    QTest::newRow("0") << qint64(0) << "a few seconds left";
    QTest::newRow("9") << qint64(9) << "a few seconds left";
    QTest::newRow("12") << qint64(12) << "about 10 s left";
    QTest::newRow("43") << qint64(43) << "about 45 s left";
    QTest::newRow("59") << qint64(59) << "about 55 s left";
    QTest::newRow("60") << qint64(60) << "about 1 min left";
    QTest::newRow("125") << qint64(125) << "about 2 min left";
    QTest::newRow("3599") << qint64(3599) << "about 1 h 0 min left";
    QTest::newRow("5000") << qint64(5000) << "about 1 h 23 min left";
    // A negative count gives an empty text.
    QTest::newRow("negative") << qint64(-1) << "";
}

void TestJobProgress::timeLeftTexts()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(TimeLeftText(seconds), text);
}

QTEST_GUILESS_MAIN(TestJobProgress)
#include "tst_JobProgress.moc"
