#include "Prerequisites.h"

#include <QStandardPaths>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool IsSetAndNotEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt takes "-platform name" and "--platform name" from the command line.
bool ChoosesPlatform(int argc, const char* const* argv)
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "-platform") == 0 ||
            std::strcmp(argv[index], "--platform") == 0)
            return true;
    }
    return false;
}

// How long a display on the network may take to accept a connection.
constexpr int kDisplayConnectMilliseconds = 1500;

// Closes a socket on every way out.
class SocketHandle
{
public:
    explicit SocketHandle(int descriptor) : m_descriptor(descriptor) {}
    ~SocketHandle()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Connects without blocking for longer than the time-out; true when the other side accepted.
bool Connects(int family, const sockaddr* address, socklen_t length)
{
    const SocketHandle socket(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    if (::connect(socket.get(), address, length) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    pollfd wait{socket.get(), POLLOUT, 0};
    if (::poll(&wait, 1, kDisplayConnectMilliseconds) != 1)
        return false;
    int error = 0;
    socklen_t errorLength = sizeof error;
    return ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 &&
           error == 0;
}

// An X server of this machine listens on a socket named after its display number, in
// the abstract namespace, in /tmp/.X11-unix, or in both.
bool LocalXServerAnswers(int number)
{
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
        if (offset + name.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path + offset, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                   name.size() + (abstract ? 0 : 1));
        if (Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length))
            return true;
    }
    return false;
}

// A display reached over TCP on this machine, as a forwarded one ("localhost:10.0") is.
bool LoopbackXServerAnswers(int number)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return Connects(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// True only when DISPLAY names a display of this machine whose X server does not
// answer; a display elsewhere, or a name this cannot read, is left to Qt to try.
bool XDisplayIsUnreachable(const QString& display)
{
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString host = display.left(colon);
    const QString numberText = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
    bool isNumber = false;
    const int number = numberText.toInt(&isNumber);
    if (!isNumber || number < 0 || number > 59535)
        return false;
    if (host.isEmpty() || host == QLatin1String("unix"))
        return !LocalXServerAnswers(number);
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1"))
        return !LoopbackXServerAnswers(number);
    return false;
}

QString NamesInProse(const QStringList& names)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.first(names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") +
           names.last();
}

} // namespace

QStringList MissingMediaTools()
{
    QStringList missing;
    for (const QString& tool : kMediaTools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    return missing;
}

QString MissingMediaToolsMessage(const QStringList& missing)
{
    if (missing.isEmpty())
        return QString();
    const QString what =
        missing.size() == 1
            ? QStringLiteral("the program %1, which is").arg(missing.first())
            : QStringLiteral("the programs %1, which are").arg(NamesInProse(missing));
    return QStringLiteral("Kestrom Tovenar converts videos with FFmpeg, but %1 not installed "
                          "(not found on the PATH).\n\n"
                          "Install the package \"%2\", for example with:\n"
                          "    sudo apt-get install %2\n"
                          "then try again.")
        .arg(what, QLatin1String(kMediaToolsPackage));
}

QString MissingDisplayMessage(int argc, const char* const* argv)
{
    if (IsSetAndNotEmpty("WAYLAND_DISPLAY") || IsSetAndNotEmpty("QT_QPA_PLATFORM") ||
        ChoosesPlatform(argc, argv))
        return QString();
    QString whatIsWrong;
    if (IsSetAndNotEmpty("DISPLAY")) {
        // A DISPLAY left over from another session (an ended ssh login, a stopped
        // virtual server) would only get Qt's platform error and an abort.
        const QString display = qEnvironmentVariable("DISPLAY");
        if (!XDisplayIsUnreachable(display))
            return QString();
        whatIsWrong =
            QStringLiteral("the display \"%1\" named by DISPLAY does not answer "
                           "(its X server is not running, or the connection to it has ended)")
                .arg(display);
    } else {
        whatIsWrong = QStringLiteral("none was found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    return QStringLiteral(
               "Kestrom Tovenar is a desktop program and needs a graphical display, but %1.\n"
               "Start it from a desktop session, or on a machine without a display run it under "
               "a virtual X server:\n"
               "    xvfb-run -a tovenar\n"
               "(the package \"xvfb\" brings xvfb-run).")
        .arg(whatIsWrong);
}

QString MissingDisplayMessage()
{
    return MissingDisplayMessage(0, nullptr);
}
