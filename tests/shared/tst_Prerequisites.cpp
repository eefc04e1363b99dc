/*
 * Tests the startup checks. MissingMediaTools searches PATH for ffmpeg and ffprobe,
 * MissingMediaToolsMessage words that result, and MissingDisplayMessage decides from environment
 * variables, platform options and whether an X display actually answers whether a graphical start
 * can work. Each test sets the variables it needs through an EnvironmentOverride that lives for
 * the test's scope. StandInXServer gives the display tests a listening socket on an unused display
 * number, and it is closed when a row needs a server that has gone away.
 */
#include "Prerequisites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "EnvironmentOverride.h"
#include "TestFiles.h"

using namespace TestFiles;

// Stands in for an X server: listens where a display's server would, on a display
// number that nothing else uses. Closed, it leaves a number whose server is gone.
class StandInXServer
{
public:
    enum class Kind
    {
        Local,
        Loopback
    };

    // Tries display numbers 4000 to 4999 in order and stops at the first one where binding and
    // listening succeed; if none works, m_socket stays -1 and IsListening reports false.
    explicit StandInXServer(Kind kind)
    {
        for (int number = 4000; number < 5000 && m_socket < 0; ++number) {
            if (kind == Kind::Local)
                ListenLocal(number);
            else
                ListenLoopback(number);
        }
    }
    // Closing on destruction frees the display number for the next row.
    ~StandInXServer() { Close(); }
    StandInXServer(const StandInXServer&) = delete;
    StandInXServer& operator=(const StandInXServer&) = delete;

    bool IsListening() const { return m_socket >= 0; }
    int Number() const { return m_number; }
    // Close can be called twice: it resets m_socket to -1, so the destructor does not close the
    // descriptor again. m_number is kept, so a closed server still reports the number of the
    // server that is gone.
    void Close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

private:
    // The abstract name of an X server's socket; the file of that name must not be
    // there either, or a real server would answer.
    void ListenLocal(int number)
    {
        // A local X display listens on this path; the same text is also used as an abstract socket
        // name.
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        // A number that already has a socket file is skipped, so the test never stands in front of
        // a real server.
        if (QFile::exists(QString::fromStdString(name)))
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Value-initialising the address leaves sun_path[0] zero, which makes this an abstract
        // name. The name has no terminator, and the length counts only the bytes used:
        // "/tmp/.X11-unix/X4000" has 20 characters, so the length is offsetof + 21.
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        Listen(AF_UNIX, reinterpret_cast<const sockaddr*>(&address),
               socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()), number);
    }
    void ListenLoopback(int number)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // A TCP display listens on port 6000 plus its number, so display 4000 uses port 10000 on
        // loopback; both values are put in network byte order.
        address.sin_port = htons(static_cast<uint16_t>(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Listen(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address, number);
    }
    void Listen(int family, const sockaddr* address, socklen_t length, int number)
    {
        // SOCK_CLOEXEC keeps processes started by the code under test from inheriting the
        // listener.
        const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return;
        // bind fails when the number's address is already taken, which moves the loop on to the
        // next number. A failed socket is closed so repeated tries do not leak descriptors.
        if (::bind(socket, address, length) != 0 || ::listen(socket, 4) != 0) {
            ::close(socket);
            return;
        }
        // Set only on success, and this ends the constructor's loop.
        m_socket = socket;
        m_number = number;
    }

    int m_socket = -1;
    int m_number = -1;
};
// Registering Kind lets it be a QTest column type.
Q_DECLARE_METATYPE(StandInXServer::Kind)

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
    void unreachableXDisplay_data();
    void unreachableXDisplay();
};

void TestPrerequisites::missingMediaTools_data()
{
    // Each entry is "folder/name" below a temporary folder; "+x" marks an executable
    // file, "dir" a folder of that name, anything else a plain file.
    QTest::addColumn<QStringList>("entries");
    // Only the folders listed here are put on PATH, so a tool elsewhere in the temporary tree is
    // not found.
    QTest::addColumn<QStringList>("pathFolders");
    QTest::addColumn<QStringList>("expectedMissing");

    const QStringList one{QStringLiteral("bin")};
    QTest::newRow("both installed")
        << QStringList{"bin/ffmpeg +x", "bin/ffprobe +x"} << one << QStringList{};
    QTest::newRow("only ffmpeg") << QStringList{"bin/ffmpeg +x"} << one << QStringList{"ffprobe"};
    QTest::newRow("only ffprobe") << QStringList{"bin/ffprobe +x"} << one << QStringList{"ffmpeg"};
    QTest::newRow("neither") << QStringList{"bin/other +x"} << one
                             << QStringList{"ffmpeg", "ffprobe"};
    // A file without its executable bit, or a folder with the tool's name, does not count as
    // installed.
    QTest::newRow("a file that cannot be run does not count")
        << QStringList{"bin/ffmpeg", "bin/ffprobe +x"} << one << QStringList{"ffmpeg"};
    QTest::newRow("a folder of that name does not count")
        << QStringList{"bin/ffmpeg dir", "bin/ffprobe +x"} << one << QStringList{"ffmpeg"};
    QTest::newRow("found in different PATH folders")
        << QStringList{"a/ffmpeg +x", "b/ffprobe +x"} << QStringList{"a", "b"} << QStringList{};
    // The missing list keeps ffmpeg before ffprobe whenever both are reported.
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
        // parts.value(1) is empty when no marker follows, which selects a plain file.
        const QStringList parts = entry.split(QLatin1Char(' '));
        const QString path = root.filePath(parts.first());
        if (parts.value(1) == QLatin1String("dir")) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Each entry gets a tiny shell script, so an executable entry is a program that could
        // really run.
        writeFile(path, "#!/bin/sh\nexit 0\n");
        // Owner-only read, write and execute; plain files keep the default mode, which here has no
        // execute bit.
        if (parts.value(1) == QLatin1String("+x"))
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QStringList path;
    for (const QString& folder : pathFolders)
        path.append(root.filePath(folder));

    EnvironmentOverride environment;
    // PATH is replaced by exactly the listed folders joined with ':', so tools installed on the
    // machine cannot satisfy the check.
    environment.set("PATH", path.join(QLatin1Char(':')).toLocal8Bit());
    QCOMPARE(MissingMediaTools(), expectedMissing);
}

void TestPrerequisites::missingMediaToolsMessage_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("expected");

    // An empty list gives a null string, meaning there is no message to show.
    QTest::newRow("nothing missing") << QStringList{} << QString();
    QTest::newRow("ffmpeg missing")
        << QStringList{"ffmpeg"}
        << "Kestrom Tovenar converts videos with FFmpeg, but the program ffmpeg, which is not "
           "installed (not found on the PATH).\n\n"
           "Install the package \"ffmpeg\", for example with:\n"
           "    sudo apt-get install ffmpeg\n"
           "then try again.";
    // With two tools the wording turns plural and joins the names with "and".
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

    // A null string removes the variable, while "" sets it to an empty value; valueOf below maps
    // the first to nullopt.
    const QString unset;
    const QStringList bare{"tovenar"};
    QTest::newRow("nothing set") << unset << unset << unset << bare << true;
    QTest::newRow("Wayland display") << unset << "wayland-0" << unset << bare << false;
    // An empty DISPLAY counts as no display at all.
    QTest::newRow("empty DISPLAY is no display") << ""
                                                 << "" << unset << bare << true;
    QTest::newRow("platform chosen in the environment")
        << unset << unset << "offscreen" << bare << false;
    QTest::newRow("empty QT_QPA_PLATFORM chooses nothing") << unset << unset << "" << bare << true;
    // Either "-platform" or "--platform" followed by a value picks a platform. The option with no
    // value, or a file argument, picks none.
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
        // null becomes nullopt, so the variable is removed; anything else, including "", becomes a
        // value.
        return text.isNull() ? std::nullopt : std::optional<QByteArray>(text.toLocal8Bit());
    };
    EnvironmentOverride environment;
    environment.set("DISPLAY", valueOf(display));
    environment.set("WAYLAND_DISPLAY", valueOf(waylandDisplay));
    environment.set("QT_QPA_PLATFORM", valueOf(qpaPlatform));

    // storage owns the bytes for the whole call and is filled completely before argv takes
    // pointers into it.
    std::vector<QByteArray> storage;
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& argument : storage)
        argv.push_back(argument.constData());
    // Like main's argv, the array ends with a null pointer; the count passed excludes it.
    argv.push_back(nullptr);

    const QString message = MissingDisplayMessage(int(storage.size()), argv.data());
    if (!expectMessage) {
        QCOMPARE(message, QString());
        return;
    }
    // Only key phrases are checked. qPrintable shows the whole message when a check fails.
    QVERIFY2(message.contains(QLatin1String("needs a graphical display")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("xvfb-run -a tovenar")), qPrintable(message));
    // The short form asks the same question of the environment alone.
    QCOMPARE(MissingDisplayMessage(), message);
}

// Local rows listen on an abstract Unix socket and Loopback rows on TCP. Rows whose server does
// not run expect a message only when the display is local or loopback.
void TestPrerequisites::unreachableXDisplay_data()
{
    // "%1" in the display stands for the stand-in server's display number.
    QTest::addColumn<QString>("display");
    QTest::addColumn<StandInXServer::Kind>("serverKind");
    QTest::addColumn<bool>("serverRuns");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("expectMessage");

    using Kind = StandInXServer::Kind;
    const QString unset;
    QTest::newRow("X display that answers") << ":%1" << Kind::Local << true << unset << false;
    QTest::newRow("with a screen number") << ":%1.0" << Kind::Local << true << unset << false;
    QTest::newRow("with the unix prefix") << "unix:%1" << Kind::Local << true << unset << false;
    QTest::newRow("forwarded display that answers")
        << "localhost:%1.0" << Kind::Loopback << true << unset << false;
    QTest::newRow("X server gone") << ":%1" << Kind::Local << false << unset << true;
    QTest::newRow("X server gone, screen number")
        << ":%1.0" << Kind::Local << false << unset << true;
    QTest::newRow("forwarding gone")
        << "localhost:%1.0" << Kind::Loopback << false << unset << true;
    QTest::newRow("forwarding gone, numeric loopback")
        << "127.0.0.1:%1" << Kind::Loopback << false << unset << true;
    // A Wayland display suppresses the message even when the X server is gone.
    QTest::newRow("Wayland beside a gone X server")
        << ":%1" << Kind::Local << false << "wayland-0" << false;
    // A display on another host, or text that does not parse as a display, is not probed, and no
    // message is given.
    QTest::newRow("a display on another machine is left to Qt")
        << "far-away.invalid:%1" << Kind::Loopback << false << unset << false;
    QTest::newRow("a name that is no display is left to Qt")
        << "no display %1" << Kind::Local << false << unset << false;
}

void TestPrerequisites::unreachableXDisplay()
{
    QFETCH(QString, display);
    QFETCH(StandInXServer::Kind, serverKind);
    QFETCH(bool, serverRuns);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, expectMessage);

    // A server is made for every row, even those that close it at once, so the number used is one
    // that nothing else listens on.
    StandInXServer server(serverKind);
    QVERIFY2(server.IsListening(), "no free display number for the stand-in X server");
    // Closing before DISPLAY is set makes the check meet a number whose server has just gone.
    if (!serverRuns)
        server.Close();
    // For example, ":%1.0" with number 4000 gives ":4000.0".
    const QString displayValue = display.arg(server.Number());

    EnvironmentOverride environment;
    environment.set("DISPLAY", displayValue.toLocal8Bit());
    environment.set("WAYLAND_DISPLAY", waylandDisplay.isNull() ? std::nullopt
                                                               : std::optional<QByteArray>(
                                                                     waylandDisplay.toLocal8Bit()));
    // Removing QT_QPA_PLATFORM keeps a platform set in the machine's environment from skipping the
    // probe.
    environment.set("QT_QPA_PLATFORM", std::nullopt);

    const QString message = MissingDisplayMessage();
    if (!expectMessage) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.contains(QLatin1String("needs a graphical display")), qPrintable(message));
    // The message quotes the DISPLAY value exactly as it was set.
    QVERIFY2(message.contains(QStringLiteral("the display \"%1\" named by DISPLAY does not answer")
                                  .arg(displayValue)),
             qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("xvfb-run -a tovenar")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestPrerequisites)
#include "tst_Prerequisites.moc"
