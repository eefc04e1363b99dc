#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One copy of the program per user takes the files that later starts are given: the first
// copy listens on a local socket in the user's runtime folder, and a start with files hands
// them over to it and ends instead of opening a second window.
class TRunningCopy : public QObject
{
    Q_OBJECT

public:
    // The socket's path: private to the user, like the runtime folder that holds it.
    static QString SocketName();

    // Hands `files` to the copy that listens, if any; true once it has taken them.
    static bool HandOver(const QStringList& files);

    explicit TRunningCopy(QObject* parent = nullptr);
    ~TRunningCopy() override;

    // Starts listening, taking over a socket that a copy which ended without closing it left
    // behind. False when another copy listens already or the socket cannot be made.
    bool Listen();

signals:
    // Another start handed these files over (none: it was started without files).
    void FilesHandedOver(const QStringList& files);

private:
    void Receive();

    QLocalServer* FServer;
};

// The files named on the command line (`tovenar FILE...`), as absolute paths in the order
// given: a folder stands for the videos in it, by name; "file:" addresses are taken as
// the files they name; options (beginning with "-") are left to whoever reads them.
QStringList FilesToOpen(const QStringList& arguments);
