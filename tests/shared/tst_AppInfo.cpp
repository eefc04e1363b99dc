/*
 * Writes config.ini variants into a temporary folder and checks what ReadApplicationInfo makes of
 * them. Values come from the ApplicationInfo section, matched in any case and with blanks trimmed.
 * A missing file, section or key leaves the defaults, kDefaultHomepage and help.chm. The home page
 * is taken only as an http or https address with a host. The file is read only when it resolves to
 * a regular file no larger than kMaxConfigFileSize.
 */
#include "AppInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

#include <sys/stat.h>

using namespace TestFiles;

// Reading "config.ini" into the application's settings record.
class TestAppInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
    void homepageOnlyAsWebAddress_data();
    void homepageOnlyAsWebAddress();
    void onlyRegularFileOfSaneSizeIsRead_data();
    void onlyRegularFileOfSaneSizeIsRead();
};

void TestAppInfo::readsValues_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("helpFile");

    const QString defaultHomepage = QString::fromLatin1(kDefaultHomepage);
    const QString longValue(3000, QLatin1Char('x'));

    QTest::newRow("no file") << false << QByteArray() << defaultHomepage << "help.chm";
    QTest::newRow("no section") << true << QByteArray("[Other]\nHomepage=http://elsewhere/\n")
                                << defaultHomepage << "help.chm";
    QTest::newRow("both keys")
        << true
        << QByteArray("[ApplicationInfo]\nHomepage=https://example.org/tv\nHelpFile=guide.chm\n")
        << "https://example.org/tv"
        << "guide.chm";
    // An empty Homepage falls back to the default, but an empty HelpFile is kept empty.
    QTest::newRow("empty home page is the default")
        << true << QByteArray("[ApplicationInfo]\nHomepage=\nHelpFile=\n") << defaultHomepage << "";
    QTest::newRow("names in any case")
        << true << QByteArray("[applicationINFO]\nHOMEPAGE=http://a.b/\nhelpfile=h.chm\n")
        << "http://a.b/"
        << "h.chm";
    QTest::newRow("blanks around the value")
        << true << QByteArray("[ApplicationInfo]\nHomepage =  http://a.b/  \n") << "http://a.b/"
        << "help.chm";
    // Values longer than 2047 characters are cut to their first 2047.
    QTest::newRow("value of 3000 characters keeps 2047")
        << true << QByteArray("[ApplicationInfo]\nHelpFile=" + longValue.toLatin1() + "\n")
        << defaultHomepage << longValue.left(2047);
    // Eleven bytes of binary data with no section leave both defaults in place.
    QTest::newRow("not an INI file")
        << true << QByteArray("\x00\x01garbage\xff", 11) << defaultHomepage << "help.chm";
}

void TestAppInfo::homepageOnlyAsWebAddress_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("http") << QByteArray("http://example.org/") << true;
    QTest::newRow("https with path and query") << QByteArray("https://a.b/c?d=e") << true;
    QTest::newRow("scheme in capitals") << QByteArray("HTTPS://A.B/") << true;
    // The file, javascript and ftp schemes are refused even though each forms an address.
    QTest::newRow("local file") << QByteArray("file:///etc/passwd") << false;
    QTest::newRow("script") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("other scheme") << QByteArray("ftp://example.org/") << false;
    // A scheme with nothing after it has no host and is refused.
    QTest::newRow("no host") << QByteArray("http://") << false;
    QTest::newRow("plain words") << QByteArray("Put your home page here") << false;
    QTest::newRow("a path") << QByteArray("/usr/bin/xterm") << false;
}

void TestAppInfo::homepageOnlyAsWebAddress()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/config.ini");
    // Only the Homepage key is written, so each row tests that one value alone.
    writeFile(path, "[ApplicationInfo]\nHomepage=" + value + "\n");

    const TApplicationInfo info = ReadApplicationInfo(path);

    // A refused value gives the default, not an empty string.
    QCOMPARE(info.Homepage,
             accepted ? QString::fromUtf8(value) : QString::fromLatin1(kDefaultHomepage));
}

void TestAppInfo::onlyRegularFileOfSaneSizeIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    QTest::newRow("named pipe") << "fifo" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("too large") << "large" << false;
    // A symbolic link is followed when it points to a regular file.
    QTest::newRow("link to a file") << "link" << true;
    // The device row links config.ini to /dev/zero, which is not a regular file.
    QTest::newRow("device") << "device" << false;
}

void TestAppInfo::onlyRegularFileOfSaneSizeIsRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/config.ini");
    const QByteArray settings = "[ApplicationInfo]\nHelpFile=mine.chm\n";
    if (kind == QLatin1String("fifo")) {
        // Opening it for reading would wait for a writer that never comes.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("large")) {
        // The settings followed by kMaxConfigFileSize blanks exceed the limit by the length of the
        // settings, so the file is refused even though its first lines are valid.
        writeFile(path, settings + QByteArray(kMaxConfigFileSize, ' '));
    } else if (kind == QLatin1String("link")) {
        writeFile(dir.path() + QLatin1String("/real.ini"), settings);
        QVERIFY(QFile::link(dir.path() + QLatin1String("/real.ini"), path));
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }

    const TApplicationInfo info = ReadApplicationInfo(path);

    // Every refused kind leaves help.chm, and only the link row reads mine.chm; Homepage is never
    // written, so it stays the default in every row.
    QCOMPARE(info.HelpFile, read ? QStringLiteral("mine.chm") : QStringLiteral("help.chm"));
    QCOMPARE(info.Homepage, QString::fromLatin1(kDefaultHomepage));
}

void TestAppInfo::readsValues()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, contents);
    QFETCH(QString, homepage);
    QFETCH(QString, helpFile);

    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/config.ini");
    // In the no-file row nothing is written, so ReadApplicationInfo is given a path that does not
    // exist.
    if (fileExists)
        writeFile(path, contents);

    const TApplicationInfo info = ReadApplicationInfo(path);

    QCOMPARE(info.Homepage, homepage);
    QCOMPARE(info.HelpFile, helpFile);
}

QTEST_GUILESS_MAIN(TestAppInfo)
#include "tst_AppInfo.moc"
