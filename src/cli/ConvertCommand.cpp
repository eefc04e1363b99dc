#include "ConvertCommand.h"

#include "ConversionJob.h"
#include "ConversionSettings.h"
#include "ConvertOptions.h"
#include "EncoderCommands.h"
#include "Prerequisites.h"
#include "ProgressLines.h"
#include "SignalPipe.h"
#include "StoppedReport.h"
#include "TerminalFrontEnd.h"
#include "VideoFiles.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>

#include <cstdio>
#include <memory>

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

void WriteToStandardError(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void Complain(const TLineOutput& output, const QString& text)
{
    output.Write(QByteArrayLiteral("tovenar: ") + text.toUtf8() + '\n');
}

// The files to convert: each folder gives the videos in it, each other name stays
// (a file that cannot be read gets its reason from the job, like in the window). A file
// named twice, as itself, through its folder or through a link, is converted once, as
// the window lists it once.
QStringList FilesToConvert(const QStringList& inputs)
{
    QStringList files;
    QSet<QString> seen;
    const auto take = [&](const QString& file) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (seen.contains(canonical.isEmpty() ? file : canonical))
            return;
        seen.insert(canonical.isEmpty() ? file : canonical);
        files << file;
    };
    for (const QString& input : inputs) {
        if (QFileInfo(input).isDir()) {
            for (const QString& video : VideosInFolder(input))
                take(video);
        } else {
            take(input);
        }
    }
    return files;
}

// This run's own work folder, with the encoder in it, as each copy of the window
// has one: runs side by side never share an encoder or a log. It goes, with
// everything in it, when the run ends; a run that is killed leaves it to the next
// copy that starts, which removes it.
class TRunWorkFolder
{
public:
    TRunWorkFolder() : m_folder(PrepareWorkFolder(GetTempFolder()))
    {
        m_ready = !m_folder.Path().isEmpty() && EnsureEncoder(m_folder.Path());
    }
    TRunWorkFolder(const TRunWorkFolder&) = delete;
    TRunWorkFolder& operator=(const TRunWorkFolder&) = delete;

    bool IsReady() const { return m_ready; }
    const QString& Path() const { return m_folder.Path(); }

private:
    CopyWorkFolder m_folder;
    bool m_ready = false;
};

int TerminalColumns()
{
    winsize size = {};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

} // namespace

TLineOutput StandardErrorOutput()
{
    TLineOutput output;
    output.Write = WriteToStandardError;
    // A terminal that cannot clear a line gets the plain lines.
    output.Terminal = ::isatty(STDERR_FILENO) == 1 && qgetenv("TERM") != "dumb";
    if (output.Terminal)
        output.Columns = TerminalColumns;
    return output;
}

int RunConvertCommand(const TCommandLine& command)
{
    return RunConvertCommand(command, StandardErrorOutput());
}

int RunConvertCommand(const TCommandLine& command, const TLineOutput& output)
{
    // From the start: a stop while the work folder is made still removes it.
    int stopSignal = 0;
    TSignalPipe stopSignals({SIGINT, SIGTERM});

    const QStringList files = FilesToConvert(command.Inputs);
    if (files.isEmpty()) {
        Complain(output, QStringLiteral("no videos to convert in %1")
                             .arg(command.Inputs.join(QLatin1String(", "))));
        return kExitWrongCommandLine;
    }
    if (const QStringList missing = MissingMediaTools(); !missing.isEmpty()) {
        Complain(output, MissingMediaToolsMessage(missing));
        return kExitSomeFailed;
    }
    const TRunWorkFolder workFolder;
    if (!workFolder.IsReady()) {
        Complain(output,
                 QStringLiteral("no private work folder for the encoder could be made in %1")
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

    const int fileCount = static_cast<int>(files.size());
    TProgressLines lines(output.Write, output.Terminal, command.Quiet, fileCount);
    if (output.Columns)
        lines.SetColumns(output.Columns);
    TTerminalFrontEnd frontEnd(lines);

    // The user's stop, as the window's Stop button: the run under way ends and
    // its output is removed, the videos already converted are kept.
    QObject::connect(&stopSignals, &TSignalPipe::Received, &stopSignals, [&](int signalNumber) {
        if (stopSignal == 0)
            stopSignal = signalNumber;
        job.StopByUser();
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
        // The window's report of a stopped job, whatever the job was doing when
        // the signal came.
        lines.Stopped();
        if (!command.Quiet)
            lines.Write(StoppedReportText(outcomes, fileCount) + QLatin1Char('\n'));
        return 128 + stopSignal;
    }
    // The job's own report, as the window shows it; or why it did not begin
    // (a Memory Stick without room), which even --quiet tells.
    const bool everyFileHandled = outcomes.size() == static_cast<size_t>(fileCount);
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
    Complain(StandardErrorOutput(), command.Error.isEmpty()
                                        ? QStringLiteral("this command line opens no window")
                                        : command.Error);
    WriteToStandardError("Try 'tovenar --help' for the options and their values.\n");
    return kExitWrongCommandLine;
}
