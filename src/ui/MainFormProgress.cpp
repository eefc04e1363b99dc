// The main window's side of a running job: the progress bar, the status line, the marks of
// the videos in the list, and the user's Stop.
#include "mainunit.h"

#include "ui_mainunit.h"

#include "DesktopServices.h"
#include "ErrorBox.h"
#include "StatusLine.h"
#include "ThumbCellMarks.h"
#include "workThread.h"

#include <QFileInfo>
#include <QHash>

namespace {

constexpr char kStopQuestion[] = "Stop converting? The videos already converted are kept.";

// The middle of the grey strip that holds the status line.
constexpr int kStatusStripMiddle = 436;

TItemState ItemStateOf(TFileProgressState state, bool jobFinished)
{
    switch (state) {
    case TFileProgressState::Waiting:
    case TFileProgressState::Stopped:
        // Files a stopped job never reached are no longer waiting for anything.
        return jobFinished ? TItemState::None : TItemState::Waiting;
    case TFileProgressState::Converting:
        return TItemState::Converting;
    case TFileProgressState::Converted:
        return TItemState::Converted;
    case TFileProgressState::ConvertedWithWarning:
        return TItemState::ConvertedWithWarning;
    case TFileProgressState::Failed:
        return TItemState::Failed;
    }
    return TItemState::None;
}

} // namespace

bool TMainForm::JobStillConverting() const
{
    return IsConverting && TVideo2H264Thread::Running() != nullptr && !FJobProgress.Finished;
}

bool TMainForm::AskStopConverting()
{
    return FDesktop.MessageBox(this, QString::fromLatin1(kApplicationTitle),
                               QString::fromLatin1(kStopQuestion), TMessageIcon::Question,
                               TMessageButtons::YesNo) == TMessageResult::Yes;
}

void TMainForm::btnStopClick()
{
    if (!JobStillConverting() || !AskStopConverting())
        return;
    // The job may have ended while the question was open.
    if (TVideo2H264Thread* worker = TVideo2H264Thread::Running())
        worker->StopByUser();
}

void TMainForm::ShowProgress(const TJobProgress& progress)
{
    FJobProgress = progress;
    // The bar only moves forward within a job: Go starts it at 0.
    TFlatProgressBar& bar = *ui->FlatProgressBar1;
    bar.setPosition(std::max(bar.Position(), progress.Percent()));
    if (!progress.Finished && progress.Current >= 0) {
        FStatusText = ProgressStatusText(progress);
        LayOutStatusLine();
    }
    ShowItemStates(progress);
}

void TMainForm::LayOutProgressStatus(int room)
{
    QLabel& status = *ui->sb_status;
    const TProgressStatusLines lines = FitProgressStatus(FJobProgress, status.fontMetrics(), room);
    status.setText(lines.First + QLatin1Char('\n') + lines.Second);
    // The whole path, which the line leaves out.
    status.setToolTip(FJobProgress.OutputPath);
    status.adjustSize();
    status.move(status.x(), kStatusStripMiddle - status.height() / 2);
}

void TMainForm::ShowItemStates(const TJobProgress& progress)
{
    // The list may have changed since Go: each item takes the next file of the job that has
    // its path.
    QHash<QString, QList<int>> filesByPath;
    for (int i = 0; i < progress.FileCount(); ++i)
        filesByPath[progress.Files[size_t(i)].Source].append(i);
    TThumbItems& items = ui->PhotoThumbPanel1->ThumbItems();
    bool changed = false;
    for (int i = 0; i < items.count(); ++i) {
        TThumbItem& item = items.Items(i);
        QList<int>& files = filesByPath[item.FileName()];
        if (files.isEmpty())
            continue;
        // Known at Add not to convert: the job passes it by, and its mark keeps saying why.
        if (item.State() == TItemState::Unusable) {
            files.removeFirst();
            continue;
        }
        const TFileProgress& file = progress.Files[size_t(files.takeFirst())];
        const TItemState state = ItemStateOf(file.State, progress.Finished);
        const QString reason = state == TItemState::None ? QString() : file.Reason;
        const int percent = state == TItemState::Converting ? file.Percent : 0;
        if (item.State() != state || item.StateReason() != reason || item.Percent() != percent) {
            item.SetState(state, reason, percent);
            changed = true;
        }
    }
    if (changed)
        ui->PhotoThumbPanel1->DrawThumbs();
}

QString TMainForm::CellToolTip(const TThumbItem& item)
{
    // The first look at a video's tooltip may come before its facts are known; they are
    // there the next time.
    const std::optional<TMediaFacts> facts = FMediaFacts.Find(item.FileName());
    if (!facts)
        FMediaFacts.Request(item.FileName());
    QStringList parts;
    if (facts && facts->Duration)
        parts << DurationText(*facts->Duration);
    if (facts && facts->FrameSize.isValid())
        parts << QStringLiteral("%1 x %2")
                     .arg(facts->FrameSize.width())
                     .arg(facts->FrameSize.height());
    const qint64 size = facts ? facts->FileSize : QFileInfo(item.FileName()).size();
    if (size >= 0 && QFileInfo(item.FileName()).isFile())
        parts << FileSizeText(size);
    return ItemToolTip(item, parts.join(QStringLiteral(" \u00b7 ")));
}
