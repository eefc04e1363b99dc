#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

// Turns the stop signals into a Qt signal on the application's thread. The
// handler only writes the signal's number into a pipe (all a handler may
// safely do); a socket notifier reads it in the event loop. One at a time;
// the handlers are put back as they were when it goes.
class TSignalPipe final : public QObject
{
    Q_OBJECT

public:
    explicit TSignalPipe(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~TSignalPipe() override;

    bool IsListening() const { return m_notifier != nullptr; }

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
    int m_signals[4] = {};
    int m_signalCount = 0;
};
