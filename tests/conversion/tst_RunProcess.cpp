/*
 * Checks RunProcess, which starts a program in a work folder, waits for it, logs its output to a
 * file there and returns its exit status or one of the kProcess codes. Small /bin/sh -c scripts
 * play the encoder, so a test can exit with a chosen status, crash, sleep, or leave a background
 * helper running. An optional RunControl lets another thread stop the run, sets a time limit for
 * each run and records the last process id; an optional callback takes standard output line by
 * line as it arrives, leaving only standard error for the log. A stop, a time limit or the death
 * of the calling program must end both the child and its helpers, which StandInEncoder::IsAlive
 * confirms.
 */
#include "RunProcess.h"
#include "WorkFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "StandInEncoder.h"
#include "TestFiles.h"

#include <future>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs small shell scripts as stand-ins for the encoder.
class TestRunProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingProgramIsNotStarted();
    void noWorkFolderStartsNothing();
    void exitStatus_data();
    void exitStatus();
    void crashIsNotANormalExit();
    void waitsForSlowChild();
    void runsInWorkFolderWithoutInput();
    void argumentsArriveUnsplit();
    void lastLogLineIsTheReason();
    void warningLinesAreFound();
    void outputLinesArriveWhileTheChildRuns();
    void controlledRunEndsNormally();
    void stopEndsChildAndItsHelpers_data();
    void stopEndsChildAndItsHelpers();
    void stoppedControlStartsNothing();
    void timeLimitEndsChildAndItsHelpers();
    void runWithinTimeLimitEndsNormally();
    void runEndsWhenTheProgramIsKilled();
    void runOverItsTimeLimitIsEnded();

private:
    // The shell runs the script; extra arguments follow it, and sh takes the first of them as $0.
    int runScript(const QString& script, const QStringList& extra = {})
    {
        return RunProcess(WorkFolder, QStringLiteral("/bin/sh"),
                          QStringList{QStringLiteral("-c"), script} + extra,
                          QStringLiteral("run.log"));
    }
    // An empty array when run.log cannot be opened, as when no run has made it.
    QByteArray log() const
    {
        QFile file(WorkFolder + QLatin1String("run.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lives as long as the test object, so files such as run.log and helper carry over in the work
    // folder from one test function to the next.
    QTemporaryDir m_dir;
};

void TestRunProcess::init()
{
    // WorkFolder ends with a slash, which the file paths joined onto it below rely on.
    WorkFolder = QDir(m_dir.path()).canonicalPath() + QLatin1String("/work folder/");
    QVERIFY(QDir().mkpath(WorkFolder));
}

void TestRunProcess::missingProgramIsNotStarted()
{
    // The program path does not exist, so nothing is started.
    QCOMPARE(RunProcess(WorkFolder, WorkFolder + QLatin1String("av.exe"), {QStringLiteral("-i")},
                        QStringLiteral("run.log")),
             kProcessNotStarted);
}

void TestRunProcess::noWorkFolderStartsNothing()
{
    // An empty work folder must start nothing at all, not even in the current directory, where the
    // check for "started" looks.
    WorkFolder.clear();
    QCOMPARE(runScript(QStringLiteral("touch started")), kProcessNotStarted);
    QVERIFY(!QFileInfo::exists(QStringLiteral("started")));
}

void TestRunProcess::exitStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("success") << 0;
    QTest::newRow("failure") << 1;
    QTest::newRow("bad command line") << 2;
    QTest::newRow("not found") << 127;
    // Statuses up to 255 come back exactly as the script exited.
    QTest::newRow("largest") << 255;
}

void TestRunProcess::exitStatus()
{
    QFETCH(int, status);
    QCOMPARE(runScript(QStringLiteral("exit %1").arg(status)), status);
}

void TestRunProcess::crashIsNotANormalExit()
{
    // The shell kills itself with SIGSEGV, reported as kProcessCrashed, not as an exit status.
    QCOMPARE(runScript(QStringLiteral("kill -SEGV $$")), kProcessCrashed);
}

void TestRunProcess::waitsForSlowChild()
{
    // RunProcess returns only after the child ends, so done.txt is there by then.
    QCOMPARE(runScript(QStringLiteral("sleep 1; echo finished > done.txt; exit 3")), 3);
    QVERIFY(QFileInfo::exists(WorkFolder + QLatin1String("done.txt")));
}

void TestRunProcess::runsInWorkFolderWithoutInput()
{
    // "cat" would wait for ever on an inherited terminal; with no input it ends at once.
    QCOMPARE(runScript(QStringLiteral("pwd; cat; echo end-of-input")), 0);
    // pwd prints the work folder without its trailing slash, and cat adds nothing because its
    // input ended at once.
    QCOMPARE(log(), (WorkFolder.chopped(1) + QLatin1String("\nend-of-input\n")).toUtf8());
}

void TestRunProcess::argumentsArriveUnsplit()
{
    const QStringList arguments{QStringLiteral("My Clip.avi"), QString(),
                                QStringLiteral("say \"hi\""), QStringLiteral("-leading"),
                                QStringLiteral("Ærø:ü")};
    // With "sh" as $0, "$@" holds exactly the five arguments, the empty one included, and printf
    // brackets each to show where it starts and ends.
    QCOMPARE(runScript(QStringLiteral("printf '[%s]\\n' \"$@\""),
                       QStringList{QStringLiteral("sh")} + arguments),
             0);
    QCOMPARE(QString::fromUtf8(log()),
             QStringLiteral("[My Clip.avi]\n[]\n[say \"hi\"]\n[-leading]\n[Ærø:ü]\n"));
}

void TestRunProcess::lastLogLineIsTheReason()
{
    // Without a callback both streams go to the log; the trailing empty echo shows a blank last
    // line is passed over, so the stderr line is the reason.
    QCOMPARE(runScript(QStringLiteral("echo progress; echo 'no video stream' >&2; echo; exit 1")),
             1);
    QCOMPARE(LastLogLine(WorkFolder, QStringLiteral("run.log")), QStringLiteral("no video stream"));

    // Each run replaces the previous run's log.
    QCOMPARE(runScript(QStringLiteral("true")), 0);
    QCOMPARE(log(), QByteArray());
    QCOMPARE(LastLogLine(WorkFolder, QStringLiteral("run.log")), QString());
    // A log that does not exist gives an empty line too.
    QCOMPARE(LastLogLine(WorkFolder, QStringLiteral("missing.log")), QString());
}

void TestRunProcess::warningLinesAreFound()
{
    QCOMPARE(runScript(QStringLiteral("echo 'av: warning: frame 12 is damaged'; echo 'frame=12';"
                                      "echo 'av: warning: the sound ends early' >&2")),
             0);
    // Lines are found in both streams in the order written, and the frame line without the prefix
    // is left out.
    QCOMPARE(
        LogLinesStartingWith(WorkFolder, QStringLiteral("run.log"), QStringLiteral("av: warning:")),
        QStringList({"av: warning: frame 12 is damaged", "av: warning: the sound ends early"}));
}

void TestRunProcess::controlledRunEndsNormally()
{
    RunControl control;
    QCOMPARE(RunProcess(WorkFolder, QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("exit 3")}, QStringLiteral("run.log"),
                        SW_HIDE, &control),
             3);
    // The control records the id of the child it started.
    QVERIFY(control.LastProcessId() > 0);
}

void TestRunProcess::stopEndsChildAndItsHelpers_data()
{
    QTest::addColumn<QString>("script");
    // Background sleep is the helper; its pid goes to the helper file so the test can check
    // afterwards that it was ended.
    QTest::newRow("ends on SIGTERM") << QStringLiteral("sleep 600 & echo $! > helper; wait");
    QTest::newRow("ignores SIGTERM")
        << QStringLiteral("trap '' TERM; sleep 600 & echo $! > helper; wait");
}

void TestRunProcess::stopEndsChildAndItsHelpers()
{
    QFETCH(QString, script);
    QFile::remove(WorkFolder + QLatin1String("helper"));
    RunControl control;
    // The run waits on another thread, as the conversion worker's does.
    std::future<int> status = std::async(std::launch::async, [&] {
        return RunProcess(WorkFolder, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                          QStringLiteral("run.log"), SW_HIDE, &control);
    });
    const QString helperFile = WorkFolder + QLatin1String("helper");
    // Wait for the helper's pid, so the stop lands while shell and helper both run.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(helperFile).size() > 0, 10000);
    QFile file(helperFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t helper = file.readAll().trimmed().toInt();
    QVERIFY(helper > 0);

    QElapsedTimer clock;
    clock.start();
    // Called from this thread while the run waits on the other, which then returns
    // kProcessStopped.
    control.Stop();
    QCOMPARE(status.get(), kProcessStopped);
    // Even a shell that ignores SIGTERM must be ended within kStopGraceMilliseconds plus five
    // seconds of slack.
    QVERIFY2(clock.elapsed() < kStopGraceMilliseconds + 5000,
             qPrintable(QString::number(clock.elapsed())));
    // A stop returns only when nothing of the run is left alive.
    QVERIFY(!StandInEncoder::IsAlive(helper));
}

void TestRunProcess::stoppedControlStartsNothing()
{
    RunControl control;
    // A stop made before any run stays in force: the control refuses to start the next run.
    control.Stop();
    QCOMPARE(RunProcess(WorkFolder, QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("touch started")},
                        QStringLiteral("run.log"), SW_HIDE, &control),
             kProcessStopped);
    QVERIFY(!QFileInfo::exists(WorkFolder + QLatin1String("started")));
}

void TestRunProcess::timeLimitEndsChildAndItsHelpers()
{
    RunControl control;
    // Long enough for the shell to start its helper even on a busy machine.
    control.SetTimeLimit(3000);
    const QString script = QStringLiteral("sleep 600 & echo $! > helper; wait");
    QFile::remove(WorkFolder + QLatin1String("helper"));
    QCOMPARE(RunProcess(WorkFolder, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                        QStringLiteral("run.log"), SW_HIDE, &control),
             kProcessTimedOut);
    // The helper file was written before the limit ran out, so the pid can be read and checked.
    const pid_t helper = TestFiles::readAll(WorkFolder + QLatin1String("helper")).trimmed().toInt();
    QVERIFY(helper > 0);
    QVERIFY(!StandInEncoder::IsAlive(helper));
    // The limit ends one run, not the control: the next run starts.
    QVERIFY(!control.IsStopped());
    // With the limit set to -1 the next run ends on its own exit status.
    control.SetTimeLimit(-1);
    QCOMPARE(RunProcess(WorkFolder, QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("exit 4")}, QStringLiteral("run.log"),
                        SW_HIDE, &control),
             4);
}

void TestRunProcess::runWithinTimeLimitEndsNormally()
{
    RunControl control;
    // The limit is far longer than the run, which ends on its own status.
    control.SetTimeLimit(60000);
    QCOMPARE(RunProcess(WorkFolder, QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("exit 5")}, QStringLiteral("run.log"),
                        SW_HIDE, &control),
             5);
}

void TestRunProcess::runEndsWhenTheProgramIsKilled()
{
    // The program is a copy of this test, made with fork, which starts a run that would
    // last ten minutes and is then killed outright, as a crash or "kill -9" would.
    const QString ended = WorkFolder + QLatin1String("ended");
    const QString started = WorkFolder + QLatin1String("started");
    const QString script = QStringLiteral("trap 'kill $helper; echo stopped > ended; exit 0' TERM; "
                                          "sleep 600 & helper=$!; echo $$ > started; wait");
    // The forked copy runs RunProcess with no control and leaves by _exit, skipping the test
    // framework's teardown and exit handlers in the copy.
    const pid_t program = ::fork();
    QVERIFY(program >= 0);
    if (program == 0) {
        RunProcess(WorkFolder, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                   QStringLiteral("run.log"));
        ::_exit(0);
    }
    // The shell writes its own pid ($$) to started once its helper is running.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
    QFile file(started);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t run = file.readAll().trimmed().toInt();
    QVERIFY(run > 0);

    // SIGKILL gives the copy no chance to clean up, yet the run must still get SIGTERM: the
    // shell's trap kills the helper and writes ended.
    QCOMPARE(::kill(program, SIGKILL), 0);
    // Reaps the killed copy so it is not left behind as a zombie.
    QCOMPARE(::waitpid(program, nullptr, 0), program);
    QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readAll(ended), QByteArray("stopped\n"), 10000);
    // The shell itself must end too, not only its helper.
    QTRY_VERIFY_WITH_TIMEOUT(!StandInEncoder::IsAlive(run), 10000);
}

void TestRunProcess::outputLinesArriveWhileTheChildRuns()
{
    // The child waits for each line to have been taken before it writes the next: the lines
    // must arrive while it runs, not only at its end.
    const QString script =
        QStringLiteral("echo 'time=1.000 duration=3.000'; echo 'av: first words' >&2;"
                       "while [ ! -e took1 ]; do sleep 0.01; done;"
                       "printf 'time=2.000\\r\\n'; while [ ! -e took2 ]; do sleep 0.01; done;"
                       "echo 'av: the reason' >&2; printf 'last without end'");
    QList<QByteArray> lines;
    RunControl control;
    // Each standard output line reaches the callback without its ending, "\r\n" included, and so
    // does the last text with no ending; writing tookN lets the child go on to its next step.
    const int status = RunProcess(
        WorkFolder, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
        QStringLiteral("run.log"), SW_HIDE, &control, [&](const QByteArray& line) {
            lines << line;
            TestFiles::writeFile(WorkFolder + QStringLiteral("took%1").arg(lines.size()), "");
        });
    QCOMPARE(status, 0);
    QCOMPARE(lines,
             (QList<QByteArray>{"time=1.000 duration=3.000", "time=2.000", "last without end"}));
    // Standard error alone goes to the log, so the reason is still its last line.
    QCOMPARE(log(), QByteArray("av: first words\nav: the reason\n"));
    QCOMPARE(LastLogLine(WorkFolder, QStringLiteral("run.log")), QStringLiteral("av: the reason"));
}

void TestRunProcess::runOverItsTimeLimitIsEnded()
{
    // A child that never ends, and a helper of it, as a reader of a pipe nobody writes to.
    RunControl control;
    // 200 milliseconds, while the child would sleep for ten minutes.
    control.SetTimeLimit(200);
    const int status =
        RunProcess(WorkFolder, QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $! > helper; wait")},
                   QStringLiteral("run.log"), SW_HIDE, &control);

    QCOMPARE(status, kProcessTimedOut);
    // A timeout ends the run but does not mark the control as stopped.
    QVERIFY(!control.IsStopped());
    const qint64 helper =
        TestFiles::readAll(WorkFolder + QLatin1String("helper")).trimmed().toLongLong();
    QVERIFY(helper > 0);
    // The helper left by the shell is ended along with it.
    QVERIFY(!StandInEncoder::IsAlive(helper));
}

QTEST_GUILESS_MAIN(TestRunProcess)
#include "tst_RunProcess.moc"
