#pragma once

#include "ConversionFrontEnd.h"
#include "workThread.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <functional>

// A front end of a conversion job that writes down every call, in order, as
// "status: <text>", "box: <text>", "question: <text>", "open" and "ended", and
// notes calls that came on another thread than the application's or after the
// job had been declared over.
class RecordingFrontEnd : public IConversionFrontEnd
{
public:
    QStringList Calls;
    QStringList Faults;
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
    void JobEnded() override
    {
        if (IsConverting)
            Faults << QStringLiteral("the busy flag was still set when the job ended");
        Record(QStringLiteral("ended"));
    }

private:
    void Record(const QString& call)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            Faults << call + QLatin1String(" came on another thread");
        if (HasEnded())
            Faults << call + QLatin1String(" came after the end");
        Calls << call;
    }
};
