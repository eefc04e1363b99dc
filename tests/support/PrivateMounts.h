#pragma once

#include <QFile>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Small file systems that only this test process sees: tmpfs mounts in a
// mount namespace of its own, gone when the process ends.
namespace PrivateMounts {

inline bool WriteText(const char* path, const QByteArray& text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Gives this process mounts of its own: as root directly, otherwise in a user
// namespace of its own, which needs that no other thread has started yet (call
// it first in main). Empty when it worked, else why not.
inline QString Enter()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QString asRoot = QString::fromLocal8Bit(std::strerror(errno));
        const uid_t user = ::getuid();
        const gid_t group = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("cannot make a mount namespace (%1; as a user: %2)")
                .arg(asRoot, QString::fromLocal8Bit(std::strerror(errno)));
        if (!WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + QByteArray::number(user) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + QByteArray::number(group) + " 1"))
            return QStringLiteral("cannot map this user into a user namespace");
    }
    // Mounts made here must not travel back to the system's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("cannot make the mounts private: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// What Enter() said, for the tests that mount.
inline QString& Problem()
{
    static QString problem;
    return problem;
}

// Mounts a tmpfs of `kilobytes` at the existing folder `path`; the test fails
// when it cannot.
inline void MountTmpfs(const QString& path, int kilobytes)
{
    QVERIFY2(Problem().isEmpty(), qPrintable(Problem()));
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    QVERIFY2(
        ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0,
        std::strerror(errno));
}

inline void Unmount(const QString& path)
{
    QVERIFY2(::umount(QFile::encodeName(path).constData()) == 0, std::strerror(errno));
}

} // namespace PrivateMounts

// A main for a suite that mounts: the namespace first, before Qt starts a thread.
#define PRIVATE_MOUNTS_MAIN(TestObject, Application)                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        PrivateMounts::Problem() = PrivateMounts::Enter();                                         \
        Application application(argc, argv);                                                       \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
