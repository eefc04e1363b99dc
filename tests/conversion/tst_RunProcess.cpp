#include "RunProcess.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

private:
    int runScript(const QString& script, const QStringList& extra = {})
    {
        return RunProcess(QStringLiteral("/bin/sh"),
                          QStringList{QStringLiteral("-c"), script} + extra,
                          QStringLiteral("run.log"));
    }
    QByteArray log() const
    {
        QFile file(WorkFolder + QLatin1String("run.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

void TestRunProcess::init()
{
    WorkFolder = QDir(m_dir.path()).canonicalPath() + QLatin1String("/work folder/");
    QVERIFY(QDir().mkpath(WorkFolder));
}

void TestRunProcess::missingProgramIsNotStarted()
{
    QCOMPARE(RunProcess(WorkFolder + QLatin1String("av.exe"), {QStringLiteral("-i")},
                        QStringLiteral("run.log")),
             kProcessNotStarted);
}

void TestRunProcess::noWorkFolderStartsNothing()
{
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
    QTest::newRow("largest") << 255;
}

void TestRunProcess::exitStatus()
{
    QFETCH(int, status);
    QCOMPARE(runScript(QStringLiteral("exit %1").arg(status)), status);
}

void TestRunProcess::crashIsNotANormalExit()
{
    QCOMPARE(runScript(QStringLiteral("kill -SEGV $$")), kProcessCrashed);
}

void TestRunProcess::waitsForSlowChild()
{
    QCOMPARE(runScript(QStringLiteral("sleep 1; echo finished > done.txt; exit 3")), 3);
    QVERIFY(QFileInfo::exists(WorkFolder + QLatin1String("done.txt")));
}

void TestRunProcess::runsInWorkFolderWithoutInput()
{
    // "cat" would wait for ever on an inherited terminal; with no input it ends at once.
    QCOMPARE(runScript(QStringLiteral("pwd; cat; echo end-of-input")), 0);
    QCOMPARE(log(), (WorkFolder.chopped(1) + QLatin1String("\nend-of-input\n")).toUtf8());
}

void TestRunProcess::argumentsArriveUnsplit()
{
    const QStringList arguments{QStringLiteral("My Clip.avi"), QString(),
                                QStringLiteral("say \"hi\""), QStringLiteral("-leading"),
                                QStringLiteral("Ærø:ü")};
    QCOMPARE(runScript(QStringLiteral("printf '[%s]\\n' \"$@\""),
                       QStringList{QStringLiteral("sh")} + arguments),
             0);
    QCOMPARE(QString::fromUtf8(log()),
             QStringLiteral("[My Clip.avi]\n[]\n[say \"hi\"]\n[-leading]\n[Ærø:ü]\n"));
}

void TestRunProcess::lastLogLineIsTheReason()
{
    QCOMPARE(runScript(QStringLiteral("echo progress; echo 'no video stream' >&2; echo; exit 1")),
             1);
    QCOMPARE(LastLogLine(QStringLiteral("run.log")), QStringLiteral("no video stream"));

    // Each run replaces the previous run's log.
    QCOMPARE(runScript(QStringLiteral("true")), 0);
    QCOMPARE(log(), QByteArray());
    QCOMPARE(LastLogLine(QStringLiteral("run.log")), QString());
    QCOMPARE(LastLogLine(QStringLiteral("missing.log")), QString());
}

QTEST_GUILESS_MAIN(TestRunProcess)
#include "tst_RunProcess.moc"
