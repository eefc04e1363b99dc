#include "Prerequisites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

#include "TestFiles.h"

using namespace TestFiles;

// Sets or removes environment variables for one test and puts them back after it.
class EnvironmentOverride
{
public:
    void set(const char* name, const std::optional<QByteArray>& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt});
        apply(name, value);
    }
    ~EnvironmentOverride()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            apply(it->name, it->value);
    }

private:
    struct Saved
    {
        const char* name;
        std::optional<QByteArray> value;
    };
    static void apply(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    std::vector<Saved> m_saved;
};

class TestPrerequisites : public QObject
{
    Q_OBJECT

private slots:
    void missingMediaTools_data();
    void missingMediaTools();
    void missingMediaToolsMessage_data();
    void missingMediaToolsMessage();
    void missingDisplay_data();
    void missingDisplay();
};

void TestPrerequisites::missingMediaTools_data()
{
    // Each entry is "folder/name" below a temporary folder; "+x" marks an executable
    // file, "dir" a folder of that name, anything else a plain file.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("pathFolders");
    QTest::addColumn<QStringList>("expectedMissing");

    const QStringList one{QStringLiteral("bin")};
    QTest::newRow("both installed")
        << QStringList{"bin/ffmpeg +x", "bin/ffprobe +x"} << one << QStringList{};
    QTest::newRow("only ffmpeg") << QStringList{"bin/ffmpeg +x"} << one << QStringList{"ffprobe"};
    QTest::newRow("only ffprobe") << QStringList{"bin/ffprobe +x"} << one << QStringList{"ffmpeg"};
    QTest::newRow("neither") << QStringList{"bin/other +x"} << one
                             << QStringList{"ffmpeg", "ffprobe"};
    QTest::newRow("a file that cannot be run does not count")
        << QStringList{"bin/ffmpeg", "bin/ffprobe +x"} << one << QStringList{"ffmpeg"};
    QTest::newRow("a folder of that name does not count")
        << QStringList{"bin/ffmpeg dir", "bin/ffprobe +x"} << one << QStringList{"ffmpeg"};
    QTest::newRow("found in different PATH folders")
        << QStringList{"a/ffmpeg +x", "b/ffprobe +x"} << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("a folder outside the PATH does not count")
        << QStringList{"a/ffmpeg +x", "elsewhere/ffprobe +x"} << QStringList{"a"}
        << QStringList{"ffprobe"};
}

void TestPrerequisites::missingMediaTools()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, pathFolders);
    QFETCH(QStringList, expectedMissing);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(' '));
        const QString path = root.filePath(parts.first());
        if (parts.value(1) == QLatin1String("dir")) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        writeFile(path, "#!/bin/sh\nexit 0\n");
        if (parts.value(1) == QLatin1String("+x"))
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QStringList path;
    for (const QString& folder : pathFolders)
        path.append(root.filePath(folder));

    EnvironmentOverride environment;
    environment.set("PATH", path.join(QLatin1Char(':')).toLocal8Bit());
    QCOMPARE(MissingMediaTools(), expectedMissing);
}

void TestPrerequisites::missingMediaToolsMessage_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing missing") << QStringList{} << QString();
    QTest::newRow("ffmpeg missing")
        << QStringList{"ffmpeg"}
        << "Kestrom Tovenar converts videos with FFmpeg, but the program ffmpeg, which is not "
           "installed (not found on the PATH).\n\n"
           "Install the package \"ffmpeg\", for example with:\n"
           "    sudo apt-get install ffmpeg\n"
           "then try again.";
    QTest::newRow("both missing")
        << QStringList{"ffmpeg", "ffprobe"}
        << "Kestrom Tovenar converts videos with FFmpeg, but the programs ffmpeg and ffprobe, "
           "which are not installed (not found on the PATH).\n\n"
           "Install the package \"ffmpeg\", for example with:\n"
           "    sudo apt-get install ffmpeg\n"
           "then try again.";
}

void TestPrerequisites::missingMediaToolsMessage()
{
    QFETCH(QStringList, missing);
    QFETCH(QString, expected);
    QCOMPARE(MissingMediaToolsMessage(missing), expected);
}

void TestPrerequisites::missingDisplay_data()
{
    // Variables are set to the given text; a variable that is not listed is removed.
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("expectMessage");

    const QString unset;
    const QStringList bare{"tovenar"};
    QTest::newRow("nothing set") << unset << unset << unset << bare << true;
    QTest::newRow("X display") << ":0" << unset << unset << bare << false;
    QTest::newRow("Wayland display") << unset << "wayland-0" << unset << bare << false;
    QTest::newRow("empty DISPLAY is no display") << ""
                                                 << "" << unset << bare << true;
    QTest::newRow("platform chosen in the environment")
        << unset << unset << "offscreen" << bare << false;
    QTest::newRow("empty QT_QPA_PLATFORM chooses nothing") << unset << unset << "" << bare << true;
    QTest::newRow("platform chosen on the command line")
        << unset << unset << unset << QStringList{"tovenar", "-platform", "offscreen"} << false;
    QTest::newRow("long form of the option")
        << unset << unset << unset << QStringList{"tovenar", "--platform", "vnc"} << false;
    QTest::newRow("option without a value chooses nothing")
        << unset << unset << unset << QStringList{"tovenar", "-platform"} << true;
    QTest::newRow("a file argument chooses nothing")
        << unset << unset << unset << QStringList{"tovenar", "clip.avi"} << true;
}

void TestPrerequisites::missingDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, qpaPlatform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, expectMessage);

    const auto valueOf = [](const QString& text) {
        return text.isNull() ? std::nullopt : std::optional<QByteArray>(text.toLocal8Bit());
    };
    EnvironmentOverride environment;
    environment.set("DISPLAY", valueOf(display));
    environment.set("WAYLAND_DISPLAY", valueOf(waylandDisplay));
    environment.set("QT_QPA_PLATFORM", valueOf(qpaPlatform));

    std::vector<QByteArray> storage;
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& argument : storage)
        argv.push_back(argument.constData());
    argv.push_back(nullptr);

    const QString message = MissingDisplayMessage(int(storage.size()), argv.data());
    if (!expectMessage) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.contains(QLatin1String("needs a graphical display")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("xvfb-run -a tovenar")), qPrintable(message));
    // The short form asks the same question of the environment alone.
    QCOMPARE(MissingDisplayMessage(), message);
}

QTEST_GUILESS_MAIN(TestPrerequisites)
#include "tst_Prerequisites.moc"
