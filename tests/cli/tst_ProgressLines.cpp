#include "ConversionJob.h"
#include "ProgressLines.h"

#include <QTest>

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
    TProgressLines lines([&written](const QByteArray& bytes) { written += bytes; }, terminal, quiet,
                         2);
    lines.Started("/in/Straße 1.avi", "/out/Straße 1.mp4");
    lines.Ended(Converted("/in/Straße 1.avi", "/out/Straße 1.mp4"));
    lines.Started("/in/bad.avi", "/out/bad.mp4");
    lines.Ended(Failed("/in/bad.avi", "it is not a video file"));
    lines.Write("Report\n");
    return written;
}

} // namespace

void TestProgressLines::linesPerFile_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray first = "[1/2] Straße 1.avi: converted to /out/Straße 1.mp4\n";
    const QByteArray second = "[2/2] bad.avi: not converted: it is not a video file\n";
    QTest::newRow("terminal") << true << false
                              << "\r\x1b[K[1/2] Straße 1.avi: converting...\r\x1b[K" + first +
                                     "\r\x1b[K[2/2] bad.avi: converting...\r\x1b[K" + second +
                                     "Report\n";
    QTest::newRow("log") << false << false << first + second + "Report\n";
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
    QCOMPARE(lines.Current(), "/in/long.avi");
    lines.Stopped();
    QVERIFY(lines.Current().isEmpty());
    lines.Stopped(); // nothing runs any more: nothing to say
    lines.Write("Stopped\n");
    QCOMPARE(written, expected);
}

QTEST_GUILESS_MAIN(TestProgressLines)
#include "tst_ProgressLines.moc"
