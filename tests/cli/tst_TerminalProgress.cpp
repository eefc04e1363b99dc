#include "ConvertCommand.h"
#include "ConvertOptions.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "EnvironmentOverride.h"
#include "MediaTools.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"

using namespace TestFiles;

// `tovenar --convert` in this process, with the stand-in encoder, which reports its
// progress as av does: what reaches a terminal, a log and a quiet run.
class TestTerminalProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linesOnTerminalAndLog_data();
    void linesOnTerminalAndLog();
};

namespace {

// The lines a terminal shows once the bytes are written: going back to a line's start
// and clearing it leaves only what follows.
QStringList Screen(const QByteArray& bytes)
{
    QStringList lines;
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\x1b[K"), QLatin1String("\r"));
    QString line;
    for (const QChar character : std::as_const(text)) {
        if (character == QLatin1Char('\r')) {
            line.clear();
        } else if (character == QLatin1Char('\n')) {
            lines << line;
            line.clear();
        } else {
            line += character;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

void TestTerminalProgress::initTestCase()
{
    // The command checks for FFmpeg before it converts anything.
    QVERIFY2(MediaTools::Installed(), MediaTools::kMissingMessage);
}

void TestTerminalProgress::linesOnTerminalAndLog_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");

    QTest::newRow("terminal") << true << false;
    QTest::newRow("log") << false << false;
    QTest::newRow("quiet terminal") << true << true;
    QTest::newRow("quiet log") << false << true;
}

void TestTerminalProgress::linesOnTerminalAndLog()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);

    const TestWorkFolder folders;
    const QString root = QDir(folders.dir.path()).canonicalPath();
    const QString good = root + "/in/clip.avi";
    const QString bad = root + "/in/clip fail.avi";
    writeFile(good, "source");
    writeFile(bad, "source");
    const QString output = root + "/out";
    // The stand-in goes on after its report once the terminal has shown a percent of it.
    const QString gate = root + "/percent shown";
    const bool showsProgress = terminal && !quiet;
    EnvironmentOverride environment("STAND_IN_PROGRESS_GATE",
                                    showsProgress ? std::optional(gate.toUtf8()) : std::nullopt);

    QStringList arguments{"--convert", "--output", output, good, bad};
    if (quiet)
        arguments << "--quiet";
    const TCommandLine command = ReadCommandLine(arguments);
    QCOMPARE(command.Action, TCommandAction::Convert);
    QByteArray written;
    TLineOutput lines;
    lines.Terminal = terminal;
    lines.Write = [&](const QByteArray& bytes) {
        written += bytes;
        if (showsProgress && written.contains(" %"))
            writeFile(gate, {});
    };
    const int status = RunConvertCommand(command, lines);

    QCOMPARE(status, 1);
    QCOMPARE(entriesBelow(output), QStringList{output + "/clip.mp4"});
    // The run's work folder went with it.
    QCOMPARE(entriesBelow(folders.runtime), QStringList{folders.runtime + "/Tovenar"});

    const QString failed = "[2/2] clip fail.avi: not converted: the source is broken";
    const QStringList screen = Screen(written);
    if (quiet) {
        QCOMPARE(screen, QStringList{failed});
    } else {
        QVERIFY2(screen.size() >= 3, written.constData());
        QCOMPARE(screen[0], "[1/2] clip.avi: converted to " + output + "/clip.mp4");
        QCOMPARE(screen[1], failed);
        QVERIFY2(screen[2].contains("1 of 2 files could not be converted"), written.constData());
    }
    // Percent rewritten in place on a terminal; nothing but whole lines anywhere else.
    static const QRegularExpression percent(
        QStringLiteral("\r\x1b\\[K\\[1/2\\] clip\\.avi: converting\\.\\.\\. \\d+ %"));
    QCOMPARE(percent.match(QString::fromUtf8(written)).hasMatch(), showsProgress);
    QCOMPARE(QFile::exists(gate), showsProgress);
    if (!showsProgress) {
        QVERIFY2(!written.contains('\r') && !written.contains('\x1b'), written.constData());
        QVERIFY2(!written.contains("converting"), written.constData());
    }
}

QTEST_GUILESS_MAIN(TestTerminalProgress)
#include "tst_TerminalProgress.moc"
