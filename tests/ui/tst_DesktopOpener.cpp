/*
 * Tests TDesktopOpener by putting a shell script named xdg-open first on PATH, or by leaving only
 * an empty folder on PATH, and watching the Failed signal. init gives each test a fresh
 * QTemporaryDir, StandInOpener writes the script into its bin folder, and WaitForRuns polls until
 * the opener has no QProcess children left, which is how a test knows every launched run has
 * ended. Failure messages are compared with OpenerFailedMessage and MissingOpenerMessage and then
 * checked for their key parts. The last test shows that a run outlives the opener that started it
 * and deletes itself once it ends.
 */
#include "DesktopOpener.h"

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "EnvironmentOverride.h"
#include "TestFiles.h"

using namespace TestFiles;
using TTarget = TDesktopOpener::TTarget;

// Lets TTarget values go into QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(TDesktopOpener::TTarget)

class TestDesktopOpener : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openerEnds_data();
    void openerEnds();
    void openerMissing_data();
    void openerMissing();
    void openerStillRunningOutlivesTheProgram();

private:
    // Writes a stand-in xdg-open into a folder of its own and returns that folder.
    QString StandInOpener(const QByteArray& body);
    // Waits until every opener run has ended and been cleaned up.
    static void WaitForRuns(const TDesktopOpener& opener);

    // Remade in init before each test function and each data row, so scripts and output files from
    // one row never reach the next.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestDesktopOpener::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

QString TestDesktopOpener::StandInOpener(const QByteArray& body)
{
    // Every call writes to the same bin folder, so a second call within one test would replace the
    // first script.
    const QString folder = m_root->filePath(QStringLiteral("bin"));
    const QString opener = folder + QLatin1String("/xdg-open");
    writeFile(opener, "#!/bin/sh\n" + body + "\n");
    // Owner-only read, write and execute, so the shell can run the script when it is found on
    // PATH.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

void TestDesktopOpener::WaitForRuns(const TDesktopOpener& opener)
{
    // Each run is expected to be a QProcess child of the opener that removes itself after ending,
    // so a count of zero means every run has ended; 10 s covers a slow start.
    QTRY_COMPARE_WITH_TIMEOUT(opener.findChildren<QProcess*>().size(), 0, 10000);
}

void TestDesktopOpener::openerEnds_data()
{
    QTest::addColumn<TTarget>("target");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expectedHint");

    // Status 0 is success, so neither a hint nor a Failed signal is expected.
    QTest::newRow("folder handed over")
        << TTarget::Folder << "/home/ann/PSP videos/" << 0 << QString();
    QTest::newRow("address handed over")
        << TTarget::Address << "https://kestrom.github.io/tovenar/" << 0 << QString();
    // xdg-open ends with 3 when nothing can open the thing, 4 when that failed.
    QTest::newRow("no file manager")
        << TTarget::Folder << "/home/ann/PSP videos/" << 3 << "no file manager is installed";
    QTest::newRow("no web browser") << TTarget::Address << "https://kestrom.github.io/tovenar/" << 4
                                    << "no web browser is installed";
}

void TestDesktopOpener::openerEnds()
{
    QFETCH(TTarget, target);
    QFETCH(QString, location);
    QFETCH(int, status);
    QFETCH(QString, expectedHint);

    const QString handedOver = m_root->filePath(QStringLiteral("handed-over"));
    // The script writes its argument count and first argument as "count|first" into handed-over
    // and then exits with the row's status; a location with blanks must arrive as one argument,
    // giving "1|" followed by the whole location.
    const QString bin = StandInOpener("printf '%s|%s' \"$#\" \"$1\" > '" + handedOver.toUtf8() +
                                      "'\nexit " + QByteArray::number(status));
    // The script's folder comes first so it is found before any other xdg-open; /usr/bin and /bin
    // stay on the path for sh and printf.
    const EnvironmentOverride path("PATH", (bin + QLatin1String(":/usr/bin:/bin")).toLocal8Bit());

    TDesktopOpener opener;
    QSignalSpy failed(&opener, &TDesktopOpener::Failed);
    opener.Open(target, location);
    // Failed is only read after every run has ended, because the exit status arrives only then.
    WaitForRuns(opener);

    // One argument, blanks and all.
    QCOMPARE(QString::fromUtf8(readAll(handedOver)), QLatin1String("1|") + location);
    if (expectedHint.isEmpty()) {
        QCOMPARE(failed.size(), 0);
        return;
    }
    QCOMPARE(failed.size(), 1);
    // The first argument of the first Failed emission is the message text.
    const QString message = failed.first().first().toString();
    // The message must equal the one OpenerFailedMessage builds and also name the hint, the quoted
    // location and the status.
    QCOMPARE(message, TDesktopOpener::OpenerFailedMessage(target, location, status));
    QVERIFY2(message.contains(expectedHint), qPrintable(message));
    QVERIFY2(message.contains(QLatin1Char('"') + location + QLatin1Char('"')), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("status %1").arg(status)), qPrintable(message));
}

void TestDesktopOpener::openerMissing_data()
{
    // hasFallback decides whether a TFallback is given and fallbackSucceeds is what it returns; a
    // failure is expected unless a fallback exists and succeeds.
    QTest::addColumn<TTarget>("target");
    QTest::addColumn<bool>("hasFallback");
    QTest::addColumn<bool>("fallbackSucceeds");
    QTest::addColumn<bool>("expectFailure");

    QTest::newRow("folder, nothing else to try") << TTarget::Folder << false << false << true;
    QTest::newRow("address, nothing else to try") << TTarget::Address << false << false << true;
    QTest::newRow("another way reaches a browser") << TTarget::Address << true << true << false;
    QTest::newRow("the other way fails too") << TTarget::Folder << true << false << true;
}

void TestDesktopOpener::openerMissing()
{
    QFETCH(TTarget, target);
    QFETCH(bool, hasFallback);
    QFETCH(bool, fallbackSucceeds);
    QFETCH(bool, expectFailure);

    const QString empty = m_root->filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    // PATH holds only an empty folder, so no xdg-open can be found.
    const EnvironmentOverride path("PATH", empty.toLocal8Bit());

    QStringList tried;
    TDesktopOpener::TFallback fallback;
    // Without a fallback the default TFallback is passed; otherwise the lambda records each call
    // as "target-number location" and returns the row's answer.
    if (hasFallback)
        fallback = [&](TTarget triedTarget, const QString& location) {
            tried << QStringLiteral("%1 %2").arg(int(triedTarget)).arg(location);
            return fallbackSucceeds;
        };
    TDesktopOpener opener(fallback);
    QSignalSpy failed(&opener, &TDesktopOpener::Failed);
    const QString location = QStringLiteral("/home/ann/PSP videos/");
    // No WaitForRuns follows: the missing opener is expected to be dealt with inside Open,
    // fallback and Failed included, before it returns.
    opener.Open(target, location);

    // When given, the fallback must be tried exactly once, with the same target and location.
    QCOMPARE(tried, hasFallback
                        ? QStringList{QStringLiteral("%1 %2").arg(int(target)).arg(location)}
                        : QStringList{});
    QCOMPARE(failed.size(), expectFailure ? 1 : 0);
    if (!expectFailure)
        return;
    const QString message = failed.first().first().toString();
    QCOMPARE(message, TDesktopOpener::MissingOpenerMessage(target, location));
    // The message must say how to install xdg-utils and quote the location.
    QVERIFY2(message.contains(QLatin1String("sudo apt-get install xdg-utils")),
             qPrintable(message));
    QVERIFY2(message.contains(QLatin1Char('"') + location + QLatin1Char('"')), qPrintable(message));
}

void TestDesktopOpener::openerStillRunningOutlivesTheProgram()
{
    // Like xdg-open waiting for the file manager it started.
    const QString finished = m_root->filePath(QStringLiteral("finished"));
    // The script sleeps a second before writing done, so it is still running when the opener is
    // destroyed.
    const QString bin = StandInOpener("sleep 1\nprintf done > '" + finished.toUtf8() + "'");
    const EnvironmentOverride path("PATH", (bin + QLatin1String(":/usr/bin:/bin")).toLocal8Bit());

    // QPointer becomes null when the QProcess is deleted, so the test can watch it clean itself up
    // without holding a dangling pointer.
    QPointer<QProcess> run;
    {
        TDesktopOpener opener;
        QSignalSpy failed(&opener, &TDesktopOpener::Failed);
        opener.Open(TTarget::Folder, m_root->path());
        const QList<QProcess*> runs = opener.findChildren<QProcess*>();
        // Right after Open exactly one run exists as a child of the opener.
        QCOMPARE(runs.size(), 1);
        run = runs.first();
        QTRY_COMPARE(run->state(), QProcess::Running);
        QCOMPARE(failed.size(), 0);
    }
    // Gone with its owner, the run is neither killed nor waited for.
    QVERIFY(run);
    QCOMPARE(run->state(), QProcess::Running);
    // The script's finished write shows it was allowed to run to its end.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(finished), QByteArray("done"), 10000);
    // Once it has ended it cleans itself up.
    QTRY_VERIFY(run.isNull());
}

QTEST_GUILESS_MAIN(TestDesktopOpener)
#include "tst_DesktopOpener.moc"
