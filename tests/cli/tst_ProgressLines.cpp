/*
 * Checks TProgressLines, which turns the Started, Ended, Stopped and Progress calls of a
 * conversion into bytes passed to a write callback. The constructor takes that callback, whether
 * the output is a terminal, whether the run is quiet, and the number of files used in "[n/total]".
 * On a terminal each line begins with a carriage return and the erase-to-end-of-line escape, so
 * the running "converting..." line is overwritten by the file's result; a log only gets the result
 * lines, and a quiet run only gets failures. Progress takes a TJobProgress picture and a time in
 * milliseconds, spaces its rewrites by kRewriteIntervalMilliseconds and returns how long to wait
 * before the next one. SetColumns sets the terminal width that the running line is cut to.
 */
#include "ConversionJob.h"
#include "JobProgress.h"
#include "ProgressLines.h"

#include <QTest>

#include <clocale>
#include <string>

// The lines on standard error: rewritten in place on a terminal, plain in a log,
// only the failures when quiet.
class TestProgressLines : public QObject
{
    Q_OBJECT

private slots:
    void linesPerFile_data();
    void linesPerFile();
    void stoppedFileAndReport_data();
    void stoppedFileAndReport();
    void progressRewritesTheRunningLine_data();
    void progressRewritesTheRunningLine();
    void rewritesAreSpacedOut();
    void runningLineFitsTheTerminal_data();
    void runningLineFitsTheTerminal();
};

namespace {

ConversionOutcome Converted(const QString& source, const QString& output)
{
    ConversionOutcome outcome;
    outcome.Source = source;
    outcome.Output = output;
    outcome.Converted = true;
    return outcome;
}

// A file that was not converted; Reason is printed after "not converted:".
ConversionOutcome Failed(const QString& source, const QString& reason)
{
    ConversionOutcome outcome;
    outcome.Source = source;
    outcome.Reason = reason;
    return outcome;
}

// Two files, the second one failing, written through lines of the given kind.
QByteArray TwoFiles(bool terminal, bool quiet)
{
    QByteArray written;
    // The callback appends, so written collects every call; the 2 makes the prefixes "[1/2]" and
    // "[2/2]".
    TProgressLines lines([&written](const QByteArray& bytes) { written += bytes; }, terminal, quiet,
                         2);
    // A non-ASCII name checks the UTF-8 output. Only the source's file name is printed, while the
    // output path is shown in full.
    lines.Started("/in/Straße 1.avi", "/out/Straße 1.mp4");
    lines.Ended(Converted("/in/Straße 1.avi", "/out/Straße 1.mp4"));
    lines.Started("/in/bad.avi", "/out/bad.mp4");
    lines.Ended(Failed("/in/bad.avi", "it is not a video file"));
    // Text given to Write passes through even when quiet, as the quiet rows show.
    lines.Write("Report\n");
    return written;
}

// A picture of a job of two files whose first one is `state`.
TJobProgress Picture(const QString& output, TFileProgressState state, int percent,
                     qint64 secondsLeft = -1)
{
    TJobProgress progress;
    // The first file is in the given state with the given percent, and the second is waiting at 0.
    progress.Files = {{"/in/clip.avi", state, {}, percent},
                      {"/in/next.avi", TFileProgressState::Waiting, {}, 0}};
    progress.Current = 0;
    progress.OutputPath = output;
    // This is the fraction of the whole job: the first file at percent and the second at 0 of two
    // files, so 43 gives 0.215.
    progress.Fraction = percent / 200.0;
    // A negative secondsLeft means no estimate, and SecondsLeft is left unset.
    if (secondsLeft >= 0)
        progress.SecondsLeft = secondsLeft;
    return progress;
}

} // namespace

void TestProgressLines::linesPerFile_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray first = "[1/2] Straße 1.avi: converted to /out/Straße 1.mp4\n";
    const QByteArray second = "[2/2] bad.avi: not converted: it is not a video file\n";
    // On a terminal the running line has no newline, and the result line clears it before being
    // written.
    QTest::newRow("terminal") << true << false
                              << "\r\x1b[K[1/2] Straße 1.avi: converting...\r\x1b[K" + first +
                                     "\r\x1b[K[2/2] bad.avi: converting...\r\x1b[K" + second +
                                     "Report\n";
    QTest::newRow("log") << false << false << first + second + "Report\n";
    // Quiet drops both the running line and the converted line, but keeps the failure.
    QTest::newRow("quiet terminal") << true << true << second + "Report\n";
    QTest::newRow("quiet log") << false << true << second + "Report\n";
}

void TestProgressLines::linesPerFile()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    QFETCH(QByteArray, expected);
    QCOMPARE(TwoFiles(terminal, quiet), expected);
}

void TestProgressLines::stoppedFileAndReport_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray stopped = "[1/3] long.avi: stopped; its unfinished output was removed\n";
    QTest::newRow("terminal") << true
                              << "\r\x1b[K[1/3] long.avi: converting...\r\x1b[K" + stopped +
                                     "Stopped\n";
    QTest::newRow("log") << false << stopped + "Stopped\n";
}

void TestProgressLines::stoppedFileAndReport()
{
    QFETCH(bool, terminal);
    QFETCH(QByteArray, expected);

    QByteArray written;
    TProgressLines lines([&written](const QByteArray& bytes) { written += bytes; }, terminal, false,
                         3);
    lines.Started("/in/long.avi", "/out/long.mp4");
    // Current() is the source path of the file now running.
    QCOMPARE(lines.Current(), "/in/long.avi");
    // Stopping writes the stopped line, in place of the running one on a terminal, and clears
    // Current().
    lines.Stopped();
    QVERIFY(lines.Current().isEmpty());
    lines.Stopped(); // nothing runs any more: nothing to say
    lines.Write("Stopped\n");
    QCOMPARE(written, expected);
}

void TestProgressLines::progressRewritesTheRunningLine_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("state");
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<QByteArray>("expected"); // after the line of the file's start

    const QString mine = "/out/clip.mp4";
    const int converting = int(TFileProgressState::Converting);
    const QByteArray line = "\r\x1b[K[1/2] clip.avi: converting...";
    // Without SecondsLeft only the percent is appended.
    QTest::newRow("percent") << true << false << mine << converting << qint64(-1) << line + " 43 %";
    // 130 seconds are shown as "about 2 min", after a middle dot.
    QTest::newRow("time left") << true << false << mine << converting << qint64(130)
                               << line + " 43 % \u00b7 about 2 min left";
    // 4 seconds are shown as "a few seconds".
    QTest::newRow("seconds left") << true << false << mine << converting << qint64(4)
                                  << line + " 43 % \u00b7 a few seconds left";
    // Pictures that come late or early: the line stays as it is.
    QTest::newRow("another file's picture")
        << true << false << "/out/other.mp4" << converting << qint64(130) << QByteArray();
    // A picture whose file is already Converted no longer changes the running line.
    QTest::newRow("file already ended")
        << true << false << mine << int(TFileProgressState::Converted) << qint64(-1)
        << QByteArray();
    // A log never gets percent lines.
    QTest::newRow("log") << false << false << mine << converting << qint64(130) << QByteArray();
    QTest::newRow("quiet terminal")
        << true << true << mine << converting << qint64(130) << QByteArray();
}

void TestProgressLines::progressRewritesTheRunningLine()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    QFETCH(QString, output);
    QFETCH(int, state);
    QFETCH(qint64, secondsLeft);
    QFETCH(QByteArray, expected);

    QByteArray written;
    TProgressLines lines([&written](const QByteArray& bytes) { written += bytes; }, terminal, quiet,
                         2);
    lines.Started("/in/clip.avi", "/out/clip.mp4");
    written.clear();
    // The first picture at 1000 ms is written at once, and 0 means there is nothing to come back
    // for.
    QCOMPARE(lines.Progress(Picture(output, TFileProgressState(state), 43, secondsLeft), 1000), 0);
    QCOMPARE(written, expected);
}

void TestProgressLines::rewritesAreSpacedOut()
{
    QByteArray written;
    TProgressLines lines([&written](const QByteArray& bytes) { written += bytes; }, true, false, 2);
    // The tests are written against the interval's name, so changing its value keeps them valid.
    const qint64 interval = TProgressLines::kRewriteIntervalMilliseconds;
    const auto converting = TFileProgressState::Converting;
    lines.Started("/in/clip.avi", "/out/clip.mp4");
    written.clear();

    // The first figures of a file are written without waiting.
    QCOMPARE(lines.Progress(Picture("/out/clip.mp4", converting, 10), 1000), 0);
    QCOMPARE(written, "\r\x1b[K[1/2] clip.avi: converting... 10 %");
    written.clear();
    // Too soon after: the caller is told when to come back, and nothing is written.
    QCOMPARE(lines.Progress(Picture("/out/clip.mp4", converting, 11), 1000 + interval / 4),
             interval - interval / 4);
    QCOMPARE(written, QByteArray());
    // The same figures again are no news, however soon.
    QCOMPARE(lines.Progress(Picture("/out/clip.mp4", converting, 10), 1001), 0);
    QCOMPARE(written, QByteArray());
    // Exactly one interval after the last write is late enough, so the new figures are written.
    QCOMPARE(lines.Progress(Picture("/out/clip.mp4", converting, 12), 1000 + interval), 0);
    QCOMPARE(written, "\r\x1b[K[1/2] clip.avi: converting... 12 %");
    written.clear();

    // The next file's first figures are shown at once.
    lines.Ended(Converted("/in/clip.avi", "/out/clip.mp4"));
    lines.Started("/in/next.avi", "/out/next.mp4");
    // The first file is done and the second is converting at 5 %; Current 1 gives the "[2/2]"
    // prefix.
    TJobProgress next = Picture("/out/next.mp4", converting, 0);
    next.Files[0].State = TFileProgressState::Converted;
    next.Files[1].State = converting;
    next.Files[1].Percent = 5;
    next.Current = 1;
    written.clear();
    // Only 1 ms after the last rewrite, but this is a new file, so the line is written.
    QCOMPARE(lines.Progress(next, 1000 + interval + 1), 0);
    QCOMPARE(written, "\r\x1b[K[2/2] next.avi: converting... 5 %");
}

void TestProgressLines::runningLineFitsTheTerminal_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // At 40 columns the line may use 39. The fixed parts "[1/2] " and ": converting... 43 %" take
    // 26 of them, which leaves the name 13: 6 columns from its start, the ellipsis, and 6 from its
    // end. For the wide letters that is three letters (6 columns), the ellipsis, then one letter
    // (2) and ".avi".
    const QString name = "a very long name of a holiday video.avi";
    QTest::newRow("wide enough") << 80 << name << "[1/2] " + name + ": converting... 43 %";
    // A width of 0 means unknown, and the line is not cut.
    QTest::newRow("unknown width") << 0 << name << "[1/2] " + name + ": converting... 43 %";
    // The last column stays free; the name keeps its start and its end.
    QTest::newRow("narrow") << 40 << name
                            << QString("[1/2] a very\u2026eo.avi: converting... 43 %");
    // When even the figures do not fit, the line is cut at 19 columns with no ellipsis.
    QTest::newRow("too narrow for the figures") << 20 << name << "[1/2] a very long n";
    // Letters two columns wide count twice.
    QTest::newRow("wide letters") << 40
                                  << QString("\u65e5\u672c\u8a9e\u306e\u4f11\u65e5"
                                             "\u30d3\u30c7\u30aa.avi")
                                  << QString("[1/2] \u65e5\u672c\u8a9e\u2026\u30aa.avi: "
                                             "converting... 43 %");
}

void TestProgressLines::runningLineFitsTheTerminal()
{
    QFETCH(int, columns);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // How wide a letter is depends on the locale's character set, as in the terminal.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // C.UTF-8 is forced so that the wide letters measure two columns.
    QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
    QByteArray written;
    // The callback replaces rather than appends, so written holds only the last write, the
    // progress line.
    TProgressLines lines([&written](const QByteArray& bytes) { written = bytes; }, true, false, 2);
    lines.SetColumns([columns] { return columns; });
    lines.Started("/in/" + name, "/out/clip.mp4");
    lines.Progress(Picture("/out/clip.mp4", TFileProgressState::Converting, 43), 0);
    // The locale is restored before the comparison, so a failing compare does not leave it
    // changed.
    std::setlocale(LC_CTYPE, locale.c_str());
    QCOMPARE(QString::fromUtf8(written), "\r\x1b[K" + expected);
}

QTEST_GUILESS_MAIN(TestProgressLines)
#include "tst_ProgressLines.moc"
