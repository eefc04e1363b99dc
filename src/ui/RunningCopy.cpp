#include "RunningCopy.h"

#include "VideoFiles.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUrl>

namespace {

// How long a start waits for the running copy to answer: it is on the same machine.
constexpr int kHandOverMilliseconds = 5000;

} // namespace

QString TRunningCopy::SocketName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1String("/Tovenar.socket");
}

bool TRunningCopy::HandOver(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(SocketName());
    if (!socket.waitForConnected(kHandOverMilliseconds))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << files;
    socket.write(message);
    if (!socket.waitForBytesWritten(kHandOverMilliseconds))
        return false;
    // The running copy answers once it has taken the files; a copy that is just ending
    // closes the connection instead.
    return socket.waitForReadyRead(kHandOverMilliseconds) && socket.read(1) == "1";
}

TRunningCopy::TRunningCopy(QObject* parent) : QObject(parent), FServer(new QLocalServer(this))
{
    // No access options: with them the server puts its socket in place by renaming, which
    // would take the name from a copy that listens there. The runtime folder is the user's
    // own, so nobody else reaches the socket anyway.
    connect(FServer, &QLocalServer::newConnection, this, &TRunningCopy::Receive);
}

TRunningCopy::~TRunningCopy() = default;

bool TRunningCopy::Listen()
{
    const QString name = SocketName();
    if (FServer->listen(name))
        return true;
    if (FServer->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Somebody answers there: another copy runs.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kHandOverMilliseconds))
        return false;
    // Left behind by a copy that ended without closing it.
    QLocalServer::removeServer(name);
    return FServer->listen(name);
}

void TRunningCopy::Receive()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // The list arrives whole or in parts; it is read once it is complete.
            QDataStream stream(socket);
            stream.startTransaction();
            QStringList files;
            stream >> files;
            if (!stream.commitTransaction())
                return;
            socket->write("1");
            socket->flush();
            emit FilesHandedOver(files);
        });
    }
}

QStringList FilesToOpen(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        const QFileInfo info(path);
        if (info.isDir())
            files << VideosInFolder(info.absoluteFilePath());
        else
            files << info.absoluteFilePath();
    }
    return files;
}
