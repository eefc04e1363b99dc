#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QProcess;

// Hands a folder to the file manager or a web address to the browser through the
// desktop's opener, xdg-open, without waiting for it, and says so when that cannot
// work: the opener is not installed, or it ends with an error because nothing on
// the machine is set up to open such a thing. Without it the user would press a
// button and see nothing happen.
class TDesktopOpener : public QObject
{
    Q_OBJECT

public:
    enum class TTarget
    {
        Folder,
        Address
    };

    // The program that opens things on a freedesktop desktop, and its package.
    static constexpr char kOpenerProgram[] = "xdg-open";
    static constexpr char kOpenerPackage[] = "xdg-utils";

    // `fallback` is tried when the opener is not installed (Qt knows a few other
    // ways to reach a browser); it returns whether it handed the location over.
    using TFallback = std::function<bool(TTarget target, const QString& location)>;

    explicit TDesktopOpener(TFallback fallback = {}, QObject* parent = nullptr);
    // Openers still running are left alone: they usually wait for the program they
    // started, which must outlive this one.
    ~TDesktopOpener() override;

    // Starts the opener on `location` (a folder path, or a web address) and returns at
    // once. Failed follows when the opener is missing, cannot be started, or ends with
    // an error status.
    void Open(TTarget target, const QString& location);

    // The texts Failed carries.
    static QString MissingOpenerMessage(TTarget target, const QString& location);
    static QString OpenerFailedMessage(TTarget target, const QString& location, int status);

signals:
    void Failed(const QString& message);

private:
    TFallback m_fallback;
};
