/*
 * Tests the work-folder helpers. GetTempFolder reads XDG_RUNTIME_DIR, and PrepareWorkFolder makes
 * or reuses a private folder named by kWorkFolderName below a temporary folder, refusing unsafe
 * ones. CopyWorkFolder gives each running copy its own subfolder with a ".lock" file beside it; on
 * construction it removes folders of copies whose lock is free, and on destruction it removes its
 * own folder. All fixtures live under m_root, which is shared by every slot, so each test uses
 * folder names of its own.
 */
#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace TestFiles;

class TestWorkFolder : public QObject
{
    Q_OBJECT

private slots:
    void tempFolder_data();
    void tempFolder();
    void shortPathName_data();
    void shortPathName();
    void prepareCreatesPrivateFolderWithParents();
    void prepareRefusesUnsafeFolder_data();
    void prepareRefusesUnsafeFolder();
    void eachCopyHasItsOwnFolder();
    void foldersOfEndedCopiesAreRemoved_data();
    void foldersOfEndedCopiesAreRemoved();
    void noUserFolderGivesNoCopyFolder();

private:
    // A folder whose path holds blanks and a long name, as user folders often do.
    QString makeFolder(const QString& name)
    {
        // Owner-only permissions keep the fixture's mode independent of the umask.
        const QString path = m_root.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // One temporary folder serves the whole test object and is deleted when the object is
    // destroyed.
    QTemporaryDir m_root;
};

void TestWorkFolder::tempFolder_data()
{
    QTest::addColumn<bool>("withSeparator");
    QTest::newRow("reported without a trailing separator") << false;
    QTest::newRow("reported with a trailing separator") << true;
}

void TestWorkFolder::tempFolder()
{
    QFETCH(bool, withSeparator);
    const QString folder = makeFolder(QStringLiteral("My Temporary Files"));
    qputenv("XDG_RUNTIME_DIR", (withSeparator ? folder + QLatin1Char('/') : folder).toUtf8());

    // Both rows resolve to exactly one trailing separator, and appending kWorkFolderName yields a
    // path that also ends in a separator.
    QCOMPARE(GetTempFolder(), folder + QLatin1Char('/'));
    QCOMPARE(GetTempFolder() + QLatin1String(kWorkFolderName), folder + QLatin1String("/Tovenar/"));
}

void TestWorkFolder::shortPathName_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("existing folder with separator") << "real dir/"
                                                    << "real dir/";
    QTest::newRow("existing folder without separator") << "real dir"
                                                       << "real dir";
    QTest::newRow("link is resolved") << "link/"
                                      << "real dir/";
    QTest::newRow("dot segments are resolved") << "real dir/../real dir/"
                                               << "real dir/";
    QTest::newRow("missing path") << "missing/"
                                  << "";
}

void TestWorkFolder::shortPathName()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, expected);
    // canonicalPath resolves any link in the temporary path, because ShortPathName returns
    // resolved paths and the expected strings must match them.
    const QString root = QDir(m_root.path()).canonicalPath() + QLatin1Char('/');
    QDir().mkpath(root + QLatin1String("real dir"));
    QFile::link(root + QLatin1String("real dir"), root + QLatin1String("link"));

    // A trailing separator is kept exactly when it was given, and both a missing path and an empty
    // one give a null string.
    QCOMPARE(ShortPathName(root + relativePath), expected.isEmpty() ? QString() : root + expected);
    QCOMPARE(ShortPathName(QString()), QString());
}

void TestWorkFolder::prepareCreatesPrivateFolderWithParents()
{
    // The folder has blanks in its names and several levels that do not exist yet, so
    // PrepareWorkFolder has to create the parents.
    const QString temp =
        m_root.path() + QLatin1String("/Documents and Settings/Local Settings/Temp");
    const QString workFolder = PrepareWorkFolder(temp);

    // The result is based on the canonical temporary folder and ends in a separator.
    QCOMPARE(workFolder, QDir(temp).canonicalPath() + QLatin1String("/Tovenar/"));
    QVERIFY(IsPrivateFolder(workFolder));
    // A second start uses the folder that is already there.
    QCOMPARE(PrepareWorkFolder(temp + QLatin1Char('/')), workFolder);
}

void TestWorkFolder::prepareRefusesUnsafeFolder_data()
{
    QTest::addColumn<QString>("unsafe");
    QTest::newRow("work folder is a link") << "link";
    QTest::newRow("writable by others") << "world-writable";
    QTest::newRow("writable by group") << "group-writable";
    QTest::newRow("a file, not a folder") << "file";
    QTest::newRow("relative temporary folder") << "relative";
    QTest::newRow("no temporary folder") << "empty";
}

void TestWorkFolder::prepareRefusesUnsafeFolder()
{
    QFETCH(QString, unsafe);
    // Each row gets its own folder under m_root, so rows cannot affect one another.
    QString temp = makeFolder(QStringLiteral("unsafe ") + unsafe);
    const QString work = temp + QLatin1String("/Tovenar");
    if (unsafe == QLatin1String("link")) {
        const QString elsewhere = makeFolder(QStringLiteral("planted"));
        // The work folder's name is taken by a link to a folder elsewhere, and it must be refused
        // rather than followed.
        QVERIFY(QFile::link(elsewhere, work));
    } else if (unsafe.endsWith(QLatin1String("writable"))) {
        QVERIFY(QDir().mkpath(work));
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Owner bits plus a single write bit for the group or for others.
        permissions |=
            unsafe.startsWith(QLatin1String("world")) ? QFile::WriteOther : QFile::WriteGroup;
        QVERIFY(QFile::setPermissions(work, permissions));
    } else if (unsafe == QLatin1String("file")) {
        QFile file(work);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (unsafe == QLatin1String("relative")) {
        temp = QStringLiteral("some/relative/folder");
    } else {
        temp.clear();
    }

    // Every unsafe case gives a null string, and the work folder is not made private afterwards.
    QCOMPARE(PrepareWorkFolder(temp), QString());
    QVERIFY(!IsPrivateFolder(work));
    QVERIFY(!QFileInfo::exists(QStringLiteral("some/relative/folder")));
}

void TestWorkFolder::eachCopyHasItsOwnFolder()
{
    // makeFolder's owner-only folder is an acceptable temporary folder, so userFolder is the
    // prepared work folder.
    const QString userFolder = PrepareWorkFolder(makeFolder(QStringLiteral("two copies")));
    QString firstPath;
    {
        // The inner scopes control lifetimes: destroying a CopyWorkFolder removes its folder.
        const CopyWorkFolder first(userFolder);
        firstPath = first.Path();
        QVERIFY(firstPath.startsWith(userFolder));
        QVERIFY(firstPath.endsWith(QLatin1Char('/')));
        QVERIFY(IsPrivateFolder(firstPath));
        writeFile(firstPath + QLatin1String("av.exe"), "encoder of the first copy");
        {
            // The second copy starts and ends while the first one works.
            const CopyWorkFolder second(userFolder);
            QVERIFY(!second.Path().isEmpty());
            QVERIFY(second.Path() != firstPath);
            // A nested file means removing the second copy's folder has to be recursive.
            writeFile(second.Path() + QLatin1String("nested/log"), "second");
        }
        QCOMPARE(readAll(firstPath + QLatin1String("av.exe")), "encoder of the first copy");
        // The first copy's folder is no left-over while it runs.
        RemoveFoldersOfEndedCopies(userFolder);
        QCOMPARE(readAll(firstPath + QLatin1String("av.exe")), "encoder of the first copy");
    }
    // Each copy removes its own folder, and nothing else remains of either.
    QCOMPARE(entriesBelow(userFolder), QStringList());
}

void TestWorkFolder::foldersOfEndedCopiesAreRemoved_data()
{
    QTest::addColumn<bool>("withLock");
    QTest::newRow("killed copy: folder and free lock") << true;
    QTest::newRow("folder without lock") << false;
}

void TestWorkFolder::foldersOfEndedCopiesAreRemoved()
{
    QFETCH(bool, withLock);
    // The data tag in the name gives each row its own folders under the shared m_root.
    const QString userFolder = PrepareWorkFolder(
        makeFolder(QStringLiteral("run ") + QLatin1String(QTest::currentDataTag())));
    const QString stale = userFolder + QLatin1String("copy-stale");
    writeFile(stale + QLatin1String("/av.exe"), "old encoder");
    writeFile(stale + QLatin1String("/deep/er/frame.jpg"), "frame");
    // A lock file that nobody holds stands for a copy that was killed; the other row has no lock
    // file at all.
    if (withLock)
        writeFile(stale + QLatin1String(".lock"), "");
    // A link in a left-over folder is removed, never followed.
    const QString outside =
        makeFolder(QStringLiteral("outside ") + QLatin1String(QTest::currentDataTag()));
    writeFile(outside + QLatin1String("/keep.txt"), "keep");
    // The link points outside userFolder, and keep.txt must survive the sweep.
    QVERIFY(QFile::link(outside, stale + QLatin1String("/link")));
    // A copy that runs: its lock is held.
    writeFile(userFolder + QLatin1String("copy-live/av.exe"), "live encoder");
    writeFile(userFolder + QLatin1String("copy-live.lock"), "");
    const int liveLock =
        ::open(QFile::encodeName(userFolder + QLatin1String("copy-live.lock")).constData(), O_RDWR);
    QVERIFY(liveLock >= 0);
    // flock locks belong to an open file description, so this process's own lock still blocks the
    // separate lock attempt made by the code under test.
    QCOMPARE(::flock(liveLock, LOCK_EX | LOCK_NB), 0);
    // Files of older versions beside the copies' folders are no copy's.
    writeFile(userFolder + QLatin1String("av.exe"), "shared encoder");

    {
        // Constructing the copy sweeps the stale folder and its lock but leaves the live copy's
        // folder alone.
        const CopyWorkFolder copy(userFolder);
        QVERIFY(!copy.Path().isEmpty());
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(stale + QLatin1String(".lock")));
        QCOMPARE(readAll(userFolder + QLatin1String("copy-live/av.exe")), "live encoder");
        QCOMPARE(readAll(outside + QLatin1String("/keep.txt")), "keep");
    }
    ::close(liveLock);
    // The file lying directly in userFolder is not a copy's folder, so the sweep leaves it.
    QCOMPARE(readAll(userFolder + QLatin1String("av.exe")), "shared encoder");
    // Once that copy has ended too, the next start clears its folder.
    const CopyWorkFolder later(userFolder);
    QVERIFY(!QFileInfo::exists(userFolder + QLatin1String("copy-live")));
}

void TestWorkFolder::noUserFolderGivesNoCopyFolder()
{
    // An empty or relative user folder gives an empty path and creates nothing.
    QCOMPARE(CopyWorkFolder(QString()).Path(), QString());
    QCOMPARE(CopyWorkFolder(QStringLiteral("relative/")).Path(), QString());
    QVERIFY(!QFileInfo::exists(QStringLiteral("relative")));
}

QTEST_GUILESS_MAIN(TestWorkFolder)
#include "tst_WorkFolder.moc"
