#pragma once

#include "JobProgress.h"
#include "JobReport.h"
#include "JobSettings.h"
#include "OutputNames.h"
#include "RunProcess.h"
#include "WorkThreadInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <QElapsedTimer>

#include <atomic>
#include <vector>

class IConversionFrontEnd;
class StickOutput;

// The texts the user gets when a job ends.
inline constexpr char kJobStartedText[] = "Convering vodio to h264 stream ... ";
inline constexpr char kGeneratingText[] = "Generating %1 ...";
inline constexpr char kOpenDestinationQuestion[] =
    "Convertion completed. Open the destination folder?";

// One conversion job: the files of a job record converted one after another by
// the encoder in the work folder, each outcome recorded, and the end reported.
// It holds no widget and no thread; whoever runs it decides on which thread it
// runs and how the front end's calls reach the user.
class ConversionJob
{
public:
    // Copies the settings and the files, so that whoever started the job may change or drop
    // its own while the job runs. `refused`: sources already known not to convert, with the
    // reason; `planned`: the outputs of `files` as decided before the job, or empty.
    ConversionJob(const TJobSettings& settings, const QStringList& files,
                  const QHash<QString, QString>& refused = {},
                  std::vector<PlannedOutput> planned = {});
    // The same from the window's job record, with its file list (none: no file).
    explicit ConversionJob(const TWorkThreadInfo& info);

    // Creates the output folder when it is missing, converts every file in list
    // order (each file once, under the names planned before the first run),
    // reports the end through `frontEnd` and, when a file was converted and the
    // answer to the question is Yes, opens the destination. Returns early, without calling
    // `frontEnd` again, once Stop() has been called. Never calls JobEnded().
    void Run(IConversionFrontEnd& frontEnd);

    // Any thread. Ends the encoder run under way (its half-written output is
    // removed) and makes Run return as soon as that run has ended.
    void Stop()
    {
        m_stopped = true;
        m_control.Stop();
    }
    bool IsStopped() const { return m_stopped; }

    // Any thread. The user's Stop: ends the encoder run under way (its half-written output is
    // removed), keeps the files already converted, starts no other run and ends the job with
    // the report headed "Stopped: N of M videos converted.".
    void StopByUser()
    {
        m_stoppedByUser = true;
        m_control.Stop();
    }
    bool IsStoppedByUser() const { return m_stoppedByUser; }

    // One record per file that was handled to its end, in list order.
    const std::vector<ConversionOutcome>& Outcomes() const { return m_outcomes; }

private:
    ConversionOutcome Convert(const PlannedOutput& planned, IConversionFrontEnd& frontEnd,
                              const StickOutput* stick = nullptr);
    // False, after saying why, when a job to a Memory Stick may not start.
    bool PlanStick(StickOutput& stick, IConversionFrontEnd& frontEnd);
    QString PrepareOutputFolder() const;

    void Finished(int index, const ConversionOutcome& outcome, IConversionFrontEnd& frontEnd);

    const TJobSettings m_settings;
    const QStringList m_files;
    const QHash<QString, QString> m_refused;
    // Decided by whoever started the job (after asking about files in the way);
    // empty: the job decides, keeping every file already in the output folder.
    std::vector<PlannedOutput> m_planned;
    QString m_logFileName;
    RunControl m_control;
    std::atomic_bool m_stopped{false};
    std::atomic_bool m_stoppedByUser{false};
    std::vector<ConversionOutcome> m_outcomes;
    TJobProgressTracker m_progress;
    QElapsedTimer m_clock;
    int m_current = -1;
};
