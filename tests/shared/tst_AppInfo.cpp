#include "AppInfo.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

using namespace TestFiles;

// Reading "config.ini" into the application's settings record.
class TestAppInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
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
    QTest::newRow("empty value is not the default")
        << true << QByteArray("[ApplicationInfo]\nHomepage=\n") << QString() << "help.chm";
    QTest::newRow("names in any case")
        << true << QByteArray("[applicationINFO]\nHOMEPAGE=http://a.b/\nhelpfile=h.chm\n")
        << "http://a.b/"
        << "h.chm";
    QTest::newRow("blanks around the value")
        << true << QByteArray("[ApplicationInfo]\nHomepage =  http://a.b/  \n") << "http://a.b/"
        << "help.chm";
    QTest::newRow("value of 3000 characters keeps 2047")
        << true << QByteArray("[ApplicationInfo]\nHomepage=" + longValue.toLatin1() + "\n")
        << longValue.left(2047) << "help.chm";
    QTest::newRow("not an INI file")
        << true << QByteArray("\x00\x01garbage\xff", 11) << defaultHomepage << "help.chm";
}

void TestAppInfo::readsValues()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, contents);
    QFETCH(QString, homepage);
    QFETCH(QString, helpFile);

    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/config.ini");
    if (fileExists)
        writeFile(path, contents);

    const TApplicationInfo info = ReadApplicationInfo(path);

    QCOMPARE(info.Homepage, homepage);
    QCOMPARE(info.HelpFile, helpFile);
}

QTEST_GUILESS_MAIN(TestAppInfo)
#include "tst_AppInfo.moc"
