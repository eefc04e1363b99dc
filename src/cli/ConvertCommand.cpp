#include "ConvertCommand.h"

#include "ConversionJob.h"
#include "ConversionSettings.h"
#include "ConvertOptions.h"
#include "EncoderCommands.h"
#include "Prerequisites.h"
#include "ProgressLines.h"
#include "SignalPipe.h"
#include "TerminalFrontEnd.h"
#include "VideoFiles.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

void WriteToStandardError(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void Complain(const QString& text)
{
    WriteToStandardError(QByteArrayLiteral("tovenar: ") + text.toUtf8() + '\n');
}

// The files to convert: each folder gives the videos in it, each other name stays
// (a file that cannot be read gets its reason from the job, like in the window).
QStringList FilesToConvert(const QStringList& inputs)
{
    QStringList files;
    for (const QString& input : inputs) {
        if (QFileInfo(input).isDir())
            files << VideosInFolder(input);
        else
            files << input;
    }
    return files;
}

// The private work folder with the encoder in it, as the window has it; the
// job's log goes with the job.
class TEncoderWorkFolder
{
public:
    TEncoderWorkFolder() : m_path(PrepareWorkFolder(GetTempFolder()))
    {
        m_ready = !m_path.isEmpty() && EnsureEncoder(m_path);
    }
    ~TEncoderWorkFolder()
    {
        if (!m_path.isEmpty())
            QFile::remove(
                m_path +
                QStringLiteral("conversion-%1.log").arg(QCoreApplication::applicationPid()));
    }
    TEncoderWorkFolder(const TEncoderWorkFolder&) = delete;
    TEncoderWorkFolder& operator=(const TEncoderWorkFolder&) = delete;

    bool IsReady() const { return m_ready; }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    bool m_ready = false;
};

} // namespace

int RunConvertCommand(const TCommandLine& command)
{
    const QStringList files = FilesToConvert(command.Inputs);
    if (files.isEmpty()) {
        Complain(QStringLiteral("no videos to convert in %1")
                     .arg(command.Inputs.join(QLatin1String(", "))));
        return kExitWrongCommandLine;
    }
    if (const QStringList missing = MissingMediaTools(); !missing.isEmpty()) {
        Complain(MissingMediaToolsMessage(missing));
        return kExitSomeFailed;
    }
    const TEncoderWorkFolder workFolder;
    if (!workFolder.IsReady()) {
        Complain(QStringLiteral("no private work folder for the encoder could be made in %1")
                     .arg(GetTempFolder().isEmpty() ? QStringLiteral("$XDG_RUNTIME_DIR")
                                                    : GetTempFolder()));
        return kExitSomeFailed;
    }

    TConversionChoices choices = command.Choices;
    choices.Files = files;
    TWorkThreadInfo info;
    FillWorkThreadInfo(info, choices);
    info.WorkFolder = workFolder.Path();
    ConversionJob job(info);

    // A terminal that cannot clear a line gets the plain lines.
    const bool terminal = ::isatty(STDERR_FILENO) == 1 && qgetenv("TERM") != "dumb";
    TProgressLines lines(WriteToStandardError, terminal, command.Quiet,
                         static_cast<int>(files.size()));
    TTerminalFrontEnd frontEnd(lines);

    int stopSignal = 0;
    TSignalPipe stopSignals({SIGINT, SIGTERM});
    QObject::connect(&stopSignals, &TSignalPipe::Received, &stopSignals, [&](int signalNumber) {
        if (stopSignal == 0)
            stopSignal = signalNumber;
        job.Stop();
    });

    std::unique_ptr<QThread> worker(QThread::create([&job, &frontEnd] { job.Run(frontEnd); }));
    QObject::connect(worker.get(), &QThread::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    worker->start();
    QCoreApplication::exec();
    worker->wait();
    // The lines the job handed over before it ended.
    QCoreApplication::sendPostedEvents();

    const std::vector<ConversionOutcome>& outcomes = job.Outcomes();
    if (stopSignal != 0) {
        lines.Stopped();
        if (!command.Quiet)
            lines.Write(QStringLiteral("Stopped by %1 after %2 of %3 files.\n")
                            .arg(QLatin1String(stopSignal == SIGINT ? "SIGINT" : "SIGTERM"))
                            .arg(static_cast<qsizetype>(outcomes.size()))
                            .arg(files.size()) +
                        ReportText(outcomes) + QLatin1Char('\n'));
        return 128 + stopSignal;
    }
    // The job's own report, as the window shows it; or why it did not begin
    // (a Memory Stick without room), which even --quiet tells.
    const bool everyFileHandled = outcomes.size() == static_cast<size_t>(files.size());
    const QString report = frontEnd.BoxTexts().isEmpty()
                               ? ReportText(outcomes)
                               : frontEnd.BoxTexts().join(QLatin1Char('\n'));
    if (!command.Quiet || !everyFileHandled)
        lines.Write(report + QLatin1Char('\n'));
    const bool allConverted = std::all_of(outcomes.cbegin(), outcomes.cend(),
                                          [](const ConversionOutcome& o) { return o.Converted; });
    return allConverted && everyFileHandled ? kExitAllConverted : kExitSomeFailed;
}

namespace {

QtMessageHandler g_qtMessages = nullptr;

// Qt says where it puts the runtime folder when the session names none, as
// under cron, su or a plain SSH login; the folder it picks is private all the
// same, so the warning would only stand between the user and the progress lines.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, message);
}

} // namespace

int RunCommandLine(int argc, char* argv[])
{
    g_qtMessages = qInstallMessageHandler(QuietAboutRuntimeFolder);
    // Never a graphical application: this runs where there is no display.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tovenar"));
    const TCommandLine command = ReadCommandLine(QCoreApplication::arguments().mid(1));
    switch (command.Action) {
    case TCommandAction::Help:
        std::fputs(HelpText().toUtf8().constData(), stdout);
        return kExitAllConverted;
    case TCommandAction::Version:
        std::fputs(VersionText().toUtf8().constData(), stdout);
        return kExitAllConverted;
    case TCommandAction::Convert:
        return RunConvertCommand(command);
    case TCommandAction::Wrong:
    case TCommandAction::Window:
        break;
    }
    Complain(command.Error.isEmpty() ? QStringLiteral("this command line opens no window")
                                     : command.Error);
    WriteToStandardError("Try 'tovenar --help' for the options and their values.\n");
    return kExitWrongCommandLine;
}
