/*
 * Checks the path helpers with Qt Test's data-driven rows: each `_data` slot fills a table of
 * inputs and expected strings, and its paired slot runs once per row, fetching that row and
 * comparing the helper's result. ResolveOutputFolder gets a fixed home, so its results do not
 * depend on the machine. NotRegularFileReason and IsSameFile are checked against real files,
 * links, pipes and folders made inside a QTemporaryDir, which is deleted when the slot returns.
 * DisplayFileName rows check that only the last path component is shown, with line-breaking
 * characters replaced.
 */
#include "PathChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

#include <sys/stat.h>

using namespace TestFiles;

// The checks on paths the user gives: the output folder as typed, files picked for the list.
class TestPathChecks : public QObject
{
    Q_OBJECT

private slots:
    void outputFolderIsResolvedFromHome_data();
    void outputFolderIsResolvedFromHome();
    void notRegularFileReason_data();
    void notRegularFileReason();
    void sameFile();
    void displayFileNameKeepsOneLine_data();
    void displayFileNameKeepsOneLine();
};

void TestPathChecks::outputFolderIsResolvedFromHome_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString home = QStringLiteral("/home/me");
    // Every expected folder ends in exactly one separator, so "/" stays "/" and is not doubled;
    // empty input gives empty output rather than the home folder.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("tilde") << "~"
                           << "/home/me/";
    QTest::newRow("tilde slash") << "~/"
                                 << "/home/me/";
    QTest::newRow("below home") << "~/PSP"
                                << "/home/me/PSP/";
    QTest::newRow("relative") << "PSP"
                              << "/home/me/PSP/";
    QTest::newRow("relative with blanks") << "My PSP/out/"
                                          << "/home/me/My PSP/out/";
    QTest::newRow("dot") << "."
                         << "/home/me/";
    QTest::newRow("dots are cleaned") << "a/./b/../c"
                                      << "/home/me/a/c/";
    // Relative input is joined to home before cleaning, so "/home/me/../shared" collapses to
    // "/home/shared".
    QTest::newRow("leading dots") << "../shared"
                                  << "/home/shared/";
    QTest::newRow("absolute stays") << "/media/PSP/VIDEO"
                                    << "/media/PSP/VIDEO/";
    QTest::newRow("absolute with separator") << "/media/PSP/"
                                             << "/media/PSP/";
    QTest::newRow("tilde inside a name") << "a~b"
                                         << "/home/me/a~b/";
    // Only a leading "~" alone or "~/" is expanded; "~other" is kept as a relative name and is not
    // read as another user's home.
    QTest::newRow("tilde and user is a name") << "~other"
                                              << "/home/me/~other/";
    QTest::newRow("root") << "/"
                          << "/";
}

void TestPathChecks::outputFolderIsResolvedFromHome()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The home passed here is the one the expected strings of every row are built from.
    QCOMPARE(ResolveOutputFolder(typed, QStringLiteral("/home/me")), expected);
}

void TestPathChecks::notRegularFileReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // An empty reason means the path is accepted; a link to a regular file is judged by its
    // target.
    QTest::newRow("file") << "file"
                          << "";
    QTest::newRow("link to a file") << "link"
                                    << "";
    QTest::newRow("named pipe") << "fifo"
                                << "is a named pipe";
    QTest::newRow("folder") << "folder"
                            << "is a folder";
    QTest::newRow("device") << "device"
                            << "is a device";
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    // A dangling link reports the same reason as a missing path, which shows the link is followed
    // before the check.
    QTest::newRow("dangling link") << "dangling"
                                   << "does not exist";
}

void TestPathChecks::notRegularFileReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Every kind uses the same path, so rows differ only in what is found there; "missing" creates
    // nothing at all.
    const QString path = dir.path() + QLatin1String("/clip.avi");
    if (kind == QLatin1String("file")) {
        writeFile(path, "video");
    } else if (kind == QLatin1String("link")) {
        writeFile(dir.path() + QLatin1String("/real.avi"), "video");
        QVERIFY(QFile::link(dir.path() + QLatin1String("/real.avi"), path));
    } else if (kind == QLatin1String("fifo")) {
        // mkfifo returns 0 on success; mode 0600 is owner read and write.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("device")) {
        // /dev/null is reached through a link, so the device case also depends on links being
        // followed.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.path() + QLatin1String("/gone.avi"), path));
    }
    QCOMPARE(NotRegularFileReason(path), reason);
}

// Identity does not come from path text: a symbolic link, a hard link and a path through a linked
// folder all name a.avi, while b.avi, with equal content, does not, and a missing path yields
// false.
void TestPathChecks::sameFile()
{
    QTemporaryDir dir;
    const QString a = dir.path() + QLatin1String("/a.avi");
    writeFile(a, "video");
    writeFile(dir.path() + QLatin1String("/b.avi"), "video");
    QVERIFY(QFile::link(a, dir.path() + QLatin1String("/link.avi")));
    // POSIX link() makes a hard link; QFile::link only makes symbolic ones.
    QVERIFY(::link(QFile::encodeName(a).constData(),
                   QFile::encodeName(dir.path() + QLatin1String("/hard.avi")).constData()) == 0);
    QVERIFY(IsSameFile(a, a));
    QVERIFY(IsSameFile(a, dir.path() + QLatin1String("/link.avi")));
    QVERIFY(IsSameFile(a, dir.path() + QLatin1String("/hard.avi")));
    // "via" links to the temporary folder itself, so via/a.avi reaches a.avi through a linked
    // folder component.
    QVERIFY(QFile::link(dir.path(), dir.path() + QLatin1String("/via")));
    QVERIFY(IsSameFile(a, dir.path() + QLatin1String("/via/a.avi")));
    QVERIFY(!IsSameFile(a, dir.path() + QLatin1String("/b.avi")));
    QVERIFY(!IsSameFile(a, dir.path() + QLatin1String("/missing.avi")));
}

void TestPathChecks::displayFileNameKeepsOneLine_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/v/clip.avi"
                           << "clip.avi";
    // Each line-breaking character becomes one "?", so "\r\t" gives two, and U+2028 counts as a
    // line break too.
    QTest::newRow("newline") << "/v/two\nlines.avi"
                             << "two?lines.avi";
    QTest::newRow("carriage return and tab") << "/v/a\r\tb.avi"
                                             << "a??b.avi";
    QTest::newRow("line separator") << QString("/v/a") + QChar(0x2028) + "b.avi"
                                    << "a?b.avi";
    QTest::newRow("no folder") << "clip.avi"
                               << "clip.avi";
    // Non-ASCII letters and blanks pass through unchanged.
    QTest::newRow("unicode kept") << "/v/Ærø ü.avi"
                                  << "Ærø ü.avi";
}

void TestPathChecks::displayFileNameKeepsOneLine()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(DisplayFileName(path), shown);
}

QTEST_GUILESS_MAIN(TestPathChecks)
#include "tst_PathChecks.moc"
