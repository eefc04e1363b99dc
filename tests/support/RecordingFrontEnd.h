#pragma once

#include "ConversionFrontEnd.h"
#include "workThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <functional>
#include <vector>

// A front end of a conversion job that writes down every call, in order, as
// "status: <text>", "box: <text>", "question: <text>", "open" and "ended", and
// notes calls that came on another thread than the application's or after the
// job had been declared over. Progress pictures are kept apart, with the time each came
// (milliseconds since the front end was made).
class RecordingFrontEnd : public IConversionFrontEnd
{
public:
    RecordingFrontEnd() { m_clock.start(); }

    QStringList Calls;
    QStringList Faults;
    std::vector<TJobProgress> Progress;
    QList<qint64> ProgressTimes;
    bool Answer = false;
    // Run inside the call, as a user's action while a box is open would be.
    std::function<void()> DuringInfoBox;
    std::function<void()> DuringQuestion;
    std::function<void(const QString& text)> DuringStatus;

    bool HasEnded() const { return Calls.contains(QLatin1String("ended")); }
    QStringList Statuses() const
    {
        return Calls.filter(QRegularExpression(QStringLiteral("^status: ")));
    }

    void ShowStatus(const QString& text) override
    {
        Record(QLatin1String("status: ") + text);
        if (DuringStatus)
            DuringStatus(text);
    }
    void ShowInfoBox(const QString& text) override
    {
        Record(QLatin1String("box: ") + text);
        if (DuringInfoBox)
            DuringInfoBox();
    }
    bool AskOpenDestination(const QString& question) override
    {
        Record(QLatin1String("question: ") + question);
        if (DuringQuestion)
            DuringQuestion();
        return Answer;
    }
    void OpenDestination() override { Record(QStringLiteral("open")); }
    void ShowProgress(const TJobProgress& progress) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            Faults << QStringLiteral("progress came on another thread");
        if (HasEnded())
            Faults << QStringLiteral("progress came after the end");
        Progress.push_back(progress);
        ProgressTimes << m_clock.elapsed();
    }
    void JobEnded() override
    {
        if (IsConverting)
            Faults << QStringLiteral("the busy flag was still set when the job ended");
        Record(QStringLiteral("ended"));
    }

private:
    QElapsedTimer m_clock;

    void Record(const QString& call)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            Faults << call + QLatin1String(" came on another thread");
        if (HasEnded())
            Faults << call + QLatin1String(" came after the end");
        Calls << call;
    }
};
