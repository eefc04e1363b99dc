#include "mainunit.h"

#include "ui_mainunit.h"

#include "AppInfo.h"
#include "ConversionSettings.h"
#include "DesktopServices.h"
#include "EncoderCommands.h"
#include "ErrorBox.h"
#include "FileSystem.h"
#include "FocusMark.h"
#include "FormLook.h"
#include "JobStart.h"
#include "MemoryStick.h"
#include "PathChecks.h"
#include "Prerequisites.h"
#include "StickChoice.h"
#include "VideoAdder.h"
#include "VideoDrop.h"
#include "WindowSettings.h"
#include "WorkFolder.h"
#include "about.h"
#include "workThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace {

// Where the window opens when the screen has room for it there.
constexpr QPoint kDesignedPosition(227, 123);

const QColor kAboutColor(Qt::white);
const QColor kAboutHoverColor(255, 0, 255);
// The line under the output folder, in the frame's purple.
const QColor kOutputNoteColor(128, 0, 128);

// Where the status line's grey strip ends, and the room kept before it or the bar.
constexpr int kStatusStripRight = 433;
constexpr int kStatusGap = 8;
// Where the status line stands when it holds one line.
constexpr int kStatusLineTop = 430;

// The open dialog's filters; the first is selected when it opens.
const QStringList kVideoFilters{
    QStringLiteral("All video files (*.avi *.mpg *.mp4 *.3gp *.mov *.mp3)"),
    QStringLiteral("AVI Files (*.avi)"),
    QStringLiteral("Mpeg Files (*.mpg)"),
    QStringLiteral("Mp4 Files (*.mp4)"),
    QStringLiteral("3GP Files (*.3gp)"),
    QStringLiteral("Quick Time Files (*.mov)"),
    QStringLiteral("Mp3 Files (*.mp3)"),
    QStringLiteral("All Files (*.*)")};

// A command that ends with an error for the error box.
class TCommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

TMainForm::TMainForm(TDesktopServices& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowSystemMenuHint),
      FDesktop(desktop), ui(std::make_unique<Ui::TMainForm>())
{
    ui->setupUi(this);
    setFont(DesignFont());
    setFixedSize(size());
    AssignArtwork(this);
    SetTextColor(ui->lblAbout, kAboutColor);
    SetTextColor(ui->lblOutputNote, kOutputNoteColor);
    ui->lblAbout->adjustSize();
    ui->edtOutputPath->setText(DefaultOutputFolder());

    FDesignedPanelHeight = ui->PhotoThumbPanel1->height();

    // The choices, folders and place of the last session, where they still make sense.
    const TWindowSettings remembered = TWindowSettings::Read();
    remembered.ApplyTo(*ui);
    FAddFolder = remembered.AddFolder.value_or(QString());
    if (const QScreen* screen = this->screen())
        move(PlaceOnScreen(screen->availableGeometry(), size(),
                           remembered.Position.value_or(kDesignedPosition)));

    FormCreate();
    ConnectHandlers();
    ConnectKeyboard();
}

TMainForm::~TMainForm()
{
    // A job still running, and the picture being made, are stopped before the work folder
    // and its record go.
    TVideo2H264Thread::StopAndWait();
    FVideoAdder->Stop();
    FormDestroy();
}

QPoint TMainForm::PlaceOnScreen(const QRect& available, const QSize& windowSize)
{
    return PlaceOnScreen(available, windowSize, kDesignedPosition);
}

QPoint TMainForm::PlaceOnScreen(const QRect& available, const QSize& windowSize,
                                const QPoint& wanted)
{
    QRect frame(wanted, windowSize);
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    // A screen smaller than the window shows its top left corner.
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame.topLeft();
}

void TMainForm::FormCreate()
{
    IsConverting = false;
    FCopyFolder = std::make_unique<CopyWorkFolder>(PrepareWorkFolder(GetTempFolder()));
    WorkFolder = FCopyFolder->Path();
    FVideoAdder = new TVideoAdder(*ui->PhotoThumbPanel1, WorkFolder, this);
    // Said once, over the window, instead of a failure for every file later.
    if (WorkFolder.isEmpty())
        QTimer::singleShot(0, this,
                           [this] { ShowError(UnsafeWorkFolderMessage(GetTempFolder())); });
    FWorkThreadInfo = std::make_unique<TWorkThreadInfo>();
    FCompressPositionMessage = QEvent::registerEventType();
    ReadConfiguration();
    ShowCurrentPage();
    ExtractEncoder();
}

void TMainForm::FormDestroy()
{
    // Only this copy's folder goes; other copies may be converting in theirs.
    FCopyFolder.reset();
    FWorkThreadInfo.reset();
}

void TMainForm::ExtractEncoder()
{
    // Without a work folder there is nowhere safe to put a program.
    if (WorkFolder.isEmpty())
        return;
    SaveResourceToFile(QStringLiteral("exefile"), QStringLiteral("av"),
                       WorkFolder + QLatin1String(kEncoderFileName));
}

template <typename Handler> void TMainForm::Handle(Handler&& handler)
{
    RunGuarded(FDesktop, this, std::forward<Handler>(handler));
}

void TMainForm::ConnectHandlers()
{
    connect(ui->tabAddPhotos, &TImage::OnClick, this,
            [this] { Handle([this] { tabAddPhotosClick(); }); });
    connect(ui->tabOutput, &TImage::OnClick, this,
            [this] { Handle([this] { tabOutputClick(); }); });
    connect(ui->Image1, &TImage::OnClick, this, [this] { Handle([this] { Image1Click(); }); });
    connect(ui->Image2, &TImage::OnClick, this, [this] { Handle([this] { Image2Click(); }); });
    connect(ui->pnl1_btnAdd, &TImage::OnClick, this,
            [this] { Handle([this] { pnl1_btnAddClick(); }); });
    connect(ui->pnl3_btnGo, &TImage::OnClick, this,
            [this] { Handle([this] { pnl3_btnGoClick(); }); });
    connect(ui->btnStop, &TImage::OnClick, this, [this] { Handle([this] { btnStopClick(); }); });
    connect(ui->pnl1_btnDelete, &TImage::OnClick, this,
            [this] { Handle([this] { pnl1_btnDeleteClick(); }); });
    connect(ui->pnl1_btnDelAll, &TImage::OnClick, this,
            [this] { Handle([this] { pnl1_btnDelAllClick(); }); });
    connect(ui->SpeedButton3, &QToolButton::clicked, this,
            [this] { Handle([this] { SpeedButton3Click(); }); });
    connect(ui->butBrowse, &QPushButton::clicked, this,
            [this] { Handle([this] { butBrowseClick(); }); });
    connect(ui->edtOutputPath, &QLineEdit::textChanged, this,
            [this] { Handle([this] { ShowOutputFolderNote(); }); });
    ShowOutputFolderNote();
    connect(ui->PhotoThumbPanel1, &TPhotoThumbPanel::OnError, this, &TMainForm::ShowError);
    ui->PhotoThumbPanel1->SetToolTipProvider(
        [this](const TThumbItem& item) { return CellToolTip(item); });
    // Files dragged from a file manager onto the list, empty or not.
    auto* drop = new TVideoDrop(this);
    drop->Watch(ui->pnl1_ScrollBox->viewport());
    drop->Watch(ui->pnl1_imgBack);
    connect(drop, &TVideoDrop::Dropped, this,
            [this](const QStringList& videos, const QStringList& refused) {
                Handle([&] { AddDroppedFiles(videos, refused); });
            });

    // Hover hints and the About link follow the pointer without a button held.
    for (QWidget* watched :
         {static_cast<QWidget*>(ui->pnl1_btnAdd), static_cast<QWidget*>(ui->pnl1_btnDelete),
          static_cast<QWidget*>(ui->pnl1_btnDelAll), static_cast<QWidget*>(ui->pnl3_btnGo),
          static_cast<QWidget*>(ui->btnStop), static_cast<QWidget*>(ui->lblAbout)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    ui->mainImgBack->installEventFilter(this);
    ui->PhotoThumbPanel1->installEventFilter(this);
    KeepScrollContentsAroundPanel();
    // Key preview: every key release in this window reaches the video list.
    FKeyPreview = std::make_unique<TKeyPreview>(this);
    qApp->installEventFilter(FKeyPreview.get());
}

void TMainForm::ConnectKeyboard()
{
    // The ring around the focused control, for the controls that draw no focus of their own.
    FFocusMark = new TFocusMark(this);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->Image1), static_cast<QWidget*>(ui->Image2),
          static_cast<QWidget*>(ui->tabAddPhotos), static_cast<QWidget*>(ui->tabOutput),
          static_cast<QWidget*>(ui->pnl1_btnAdd), static_cast<QWidget*>(ui->pnl1_btnDelete),
          static_cast<QWidget*>(ui->pnl1_btnDelAll), static_cast<QWidget*>(ui->btnStop),
          static_cast<QWidget*>(ui->pnl3_btnGo), static_cast<QWidget*>(ui->lblAbout)})
        FFocusMark->Watch(control);
    // The list's ring goes around the box that shows it, not around the whole grown grid.
    FFocusMark->Watch(ui->PhotoThumbPanel1, ui->pnl1_ScrollBox);

    const auto shortcut = [this](const QKeySequence& keys, auto command) {
        auto* key = new QShortcut(keys, this);
        connect(key, &QShortcut::activated, this, [this, command] { Handle(command); });
    };
    // Add shows the list it adds to.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (FCurrentPage != 0)
            tabAddPhotosClick();
        pnl1_btnAddClick();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { tabAddPhotosClick(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_2), [this] { tabOutputClick(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { pnl3_btnGoClick(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { pnl3_btnGoClick(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] { lblAboutClick(); });
    // The window opens with the focus on its first tab; Tab walks on from there.
    ui->tabAddPhotos->setFocus(Qt::OtherFocusReason);
}

TMainForm::TKeyPreview::TKeyPreview(TMainForm* form) : FForm(form) {}

bool TMainForm::TKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    // The first receiver of a key is the focus widget, or the window when
    // nothing in it has the focus; taking the key there alone sees it once
    // however far it travels up the parents.
    QWidget* focus = QApplication::focusWidget();
    QWidget* firstReceiver = focus != nullptr && focus->window() == FForm ? focus : FForm;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A held key repeats, but the user released it only once.
    if (watched == firstReceiver && !key->isAutoRepeat()) {
        const int code = key->key();
        const Qt::KeyboardModifiers shift = key->modifiers();
        FForm->Handle([&] { FForm->FormKeyUp(code, shift); });
    }
    return false;
}

void TMainForm::ShowError(const QString& message)
{
    ShowErrorBox(FDesktop, this, message);
}

void TMainForm::ShowStatusText(const QString& text)
{
    FStatusText = text;
    LayOutStatusLine();
}

void TMainForm::LayOutStatusLine()
{
    // The status line is as wide as its text, up to the progress bar while a
    // job runs and to the end of the grey strip otherwise; a longer text keeps
    // its start and its end (the file name) and shows whole as a tooltip.
    QLabel& status = *ui->sb_status;
    const int end =
        ui->FlatProgressBar1->isVisible() ? ui->FlatProgressBar1->x() : kStatusStripRight;
    const int room = end - kStatusGap - status.x();
    if (JobStillConverting() && FJobProgress.Current >= 0) {
        LayOutProgressStatus(room);
        return;
    }
    status.move(status.x(), kStatusLineTop);
    const QString shown = status.fontMetrics().elidedText(FStatusText, Qt::ElideMiddle, room);
    status.setText(shown);
    status.setToolTip(shown == FStatusText ? QString() : FStatusText);
    status.adjustSize();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == ui->mainImgBack) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            Handle([&] { mainImgBackMouseDown(button); });
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == ui->lblAbout) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                ui->lblAbout->rect().contains(mouse->position().toPoint()))
                Handle([this] { lblAboutClick(); });
        }
        break;
    case QEvent::MouseMove:
        if (watched == ui->lblAbout)
            Handle([this] { lblAboutMouseMove(); });
        else if (auto* picture = qobject_cast<QWidget*>(watched); picture != nullptr &&
                                                                  picture != ui->mainImgBack &&
                                                                  picture != ui->PhotoThumbPanel1)
            // pnl1_btnAddMouseMove and its siblings: the hint of the picture.
            Handle([&] { ShowStatusText(picture->toolTip()); });
        break;
    case QEvent::Leave:
        if (watched == ui->lblAbout)
            Handle([this] { lblAboutMouseLeave(); });
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The About link takes Return and Enter on the press and Space on the release, as the
        // picture buttons do.
        if (watched == ui->lblAbout) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool press = event->type() == QEvent::KeyPress;
            const bool activates = press
                                       ? key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                       : key->key() == Qt::Key_Space;
            if (activates && !key->isAutoRepeat()) {
                Handle([this] { lblAboutClick(); });
                return true;
            }
        }
        break;
    case QEvent::Resize:
        if (watched == ui->PhotoThumbPanel1)
            KeepScrollContentsAroundPanel();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::KeepScrollContentsAroundPanel()
{
    // The panel grows to hold every row; the scroll box scrolls what it holds.
    const QRect panel = ui->PhotoThumbPanel1->geometry();
    ui->pnl1_ScrollContents->resize(panel.right() + 1 + panel.left(),
                                    panel.bottom() + 1 + panel.top());
}

void TMainForm::ShowCurrentPage()
{
    const bool listPage = FCurrentPage == 0;
    ui->tabAddPhotos->setDownState(listPage);
    ui->tabOutput->setDownState(!listPage);

    ui->pnl1_btnDelete->setVisible(listPage);
    ui->pnl1_btnAdd->setVisible(listPage);
    ui->pnl1_btnDelAll->setVisible(listPage);
    ui->pnl1_ScrollBox->setVisible(listPage);
    ui->pnl1_imgBack->setVisible(listPage);
    ui->pnl3_grpOutputOptions->setVisible(!listPage);
    ui->pnl3_grpOutputPath->setVisible(!listPage);
    ui->pnl3_btnGo->setVisible(!listPage);

    if (listPage) {
        TPhotoThumbPanel& panel = *ui->PhotoThumbPanel1;
        const bool hasItems = panel.ThumbItems().count() > 0;
        if (hasItems)
            panel.SetSelectedIndex(0);
        ui->pnl1_imgBack->setVisible(!hasItems);
        ui->pnl1_ScrollBox->setVisible(hasItems);
        // The two pages overlap, so each switch also brings its own controls up.
        ui->pnl1_btnAdd->raise();
        ui->pnl1_btnDelete->raise();
        ui->pnl1_btnDelAll->raise();
        ui->pnl1_ScrollBox->raise();
        ui->pnl1_imgBack->raise();
        ShowStatusText(QStringLiteral("Add or delete video files. "));
    } else {
        ui->pnl3_grpOutputOptions->raise();
        ui->pnl3_grpOutputPath->raise();
        ui->pnl3_btnGo->raise();
        ShowStatusText(QStringLiteral("Output settings view. "));
    }
    // The focus ring stays above the controls the page brought up.
    if (FFocusMark != nullptr)
        FFocusMark->raise();
}

void TMainForm::tabAddPhotosClick()
{
    FCurrentPage = 0;
    ShowCurrentPage();
}

void TMainForm::tabOutputClick()
{
    FCurrentPage = 1;
    ShowCurrentPage();
}

void TMainForm::mainImgBackMouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // The window system moves the borderless window with the pointer until release.
    if (QWindow* window = windowHandle())
        window->startSystemMove();
    emit WindowDragStarted();
}

void TMainForm::Image1Click()
{
    showMinimized();
}

void TMainForm::Image2Click()
{
    close();
}

void TMainForm::lblAboutMouseMove()
{
    SetTextColor(ui->lblAbout, kAboutHoverColor);
}

void TMainForm::lblAboutMouseLeave()
{
    SetTextColor(ui->lblAbout, kAboutColor);
    ui->lblAbout->adjustSize();
}

void TMainForm::lblAboutClick()
{
    TAboutForm about(FDesktop, this);
    about.exec();
}

void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // The list's own keys (Delete, Left, Right) reach it only while it has the focus, so Delete
    // in the title or the output folder field deletes text, never a video.
    Q_UNUSED(shift);
    if (key == Qt::Key_Escape && JobStillConverting())
        btnStopClick();
}

void TMainForm::pnl1_btnAddClick()
{
    // Without FFmpeg no thumbnail can be made: say so before the user picks files.
    if (!CheckWorkFolder() || !CheckMediaTools())
        return;
    const QStringList names = FDesktop.OpenFileNames(this, kVideoFilters, FAddFolder);
    if (names.isEmpty())
        return;
    FAddFolder = QFileInfo(names.constLast()).absolutePath();
    AddFiles(names);
}

void TMainForm::AddFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    TPhotoThumbPanel& panel = *ui->PhotoThumbPanel1;
    QStringList listed;
    for (int i = 0; i < panel.ThumbItems().count(); ++i)
        listed << panel.ThumbItems().Items(i).FileName();
    // Pipes, devices and folders are never opened; a file listed already is only selected.
    const AddedFiles added = SortOutAddedFiles(files, listed);
    // The items show at once; their pictures follow from the background.
    FVideoAdder->Add(added.New);
    if (added.New.isEmpty() && added.ListedIndex >= 0)
        panel.SetSelectedIndex(added.ListedIndex);
    if (!added.Refused.isEmpty())
        ShowError(added.Refused.join(QLatin1Char('\n')));
    if (panel.ThumbItems().count() == 0)
        return;
    ui->pnl1_imgBack->hide();
    ui->pnl1_ScrollBox->show();
    // The videos just added are ready for the list's keys.
    if (FCurrentPage == 0)
        panel.setFocus(Qt::OtherFocusReason);
    const QRect last = panel.CellRect(panel.SelectedIndex());
    ui->pnl1_ScrollBox->ensureVisible(last.center().x() + panel.x(), last.center().y() + panel.y(),
                                      last.width() / 2 + 5, last.height() / 2 + 5);
}

void TMainForm::OpenHandedOverFiles(const QStringList& files)
{
    if (!files.isEmpty()) {
        if (FCurrentPage != 0)
            tabAddPhotosClick();
        AddFiles(files);
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TMainForm::AddDroppedFiles(const QStringList& videos, const QStringList& refused)
{
    // As with Add: without FFmpeg no picture can be made, and the user hears so first.
    if (!videos.isEmpty() && !CheckMediaTools())
        return;
    AddFiles(videos);
    if (refused.isEmpty())
        return;
    FDesktop.MessageBox(this, QString::fromLatin1(kApplicationTitle),
                        QStringLiteral("These files are not videos Tovenar converts, so they "
                                       "were not added:\n") +
                            refused.join(QLatin1Char('\n')),
                        TMessageIcon::Information, TMessageButtons::Ok);
}

void TMainForm::pnl1_btnDeleteClick()
{
    TPhotoThumbPanel& panel = *ui->PhotoThumbPanel1;
    const int index = panel.SelectedIndex();
    if (index < 0)
        return;
    panel.ThumbItems().removeAt(index);
    panel.SetSelectedIndex(index > 0 ? index - 1 : 0);
}

void TMainForm::pnl1_btnDelAllClick()
{
    TPhotoThumbPanel& panel = *ui->PhotoThumbPanel1;
    panel.ThumbItems().clear();
    // The list starts over at the top, so the next item added is in view.
    panel.resize(panel.width(), FDesignedPanelHeight);
    ui->pnl1_ScrollBox->verticalScrollBar()->setValue(0);
    panel.DrawThumbs();
}

void TMainForm::SpeedButton3Click()
{
    // A Memory Stick plugged in is offered before the folder chooser.
    const std::vector<TMountedStick> sticks = MountedMemorySticks();
    if (sticks.empty()) {
        ChooseOutputFolder();
        return;
    }
    PopUpStickMenu(
        ui->SpeedButton3, sticks,
        [this](const QString& root) { Handle([&] { ui->edtOutputPath->setText(root); }); },
        [this] { Handle([this] { ChooseOutputFolder(); }); });
}

void TMainForm::ChooseOutputFolder()
{
    BrowseForDirectory(FDesktop, this, FBrowsedFolder);
    if (FBrowsedFolder.isEmpty())
        return;
    // A folder in a stick's MP_ROOT means the stick: the field shows its root.
    const QString stickRoot = StickRootOf(FBrowsedFolder);
    ui->edtOutputPath->setText(stickRoot.isEmpty() ? FBrowsedFolder : stickRoot);
}

void TMainForm::ShowOutputFolderNote()
{
    const QString note = OutputFolderNote(ui->edtOutputPath->text());
    ui->lblOutputNote->setText(note);
    ui->lblOutputNote->setVisible(!note.isEmpty());
}

void TMainForm::butBrowseClick()
{
    const QString folder = ui->edtOutputPath->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    FDesktop.OpenFolder(folder);
}

void TMainForm::ReadConfiguration()
{
    AppInfo = ReadApplicationInfo(IncludeTrailingSeparator(QCoreApplication::applicationDirPath()) +
                                  QLatin1String("config.ini"));
}

bool TMainForm::CheckWorkFolder()
{
    if (!WorkFolder.isEmpty())
        return true;
    ShowError(UnsafeWorkFolderMessage(GetTempFolder()));
    return false;
}

bool TMainForm::CheckMediaTools()
{
    const QStringList missing = MissingMediaTools();
    if (missing.isEmpty())
        return true;
    ShowError(MissingMediaToolsMessage(missing));
    return false;
}

void TMainForm::pnl3_btnGoClick()
{
    if (IsConverting) {
        FDesktop.MessageBox(
            this, QString::fromLatin1(kApplicationTitle),
            QStringLiteral("The application is converting video to PSP format, just wait."),
            TMessageIcon::None, TMessageButtons::Ok);
        return;
    }
    if (!CheckWorkFolder() || !CheckMediaTools())
        return;

    TConversionChoices choices;
    // "~/PSP" and "PSP" are in the home folder, never in the program's current folder.
    ui->edtOutputPath->setText(ResolveOutputFolder(ui->edtOutputPath->text(), QDir::homePath()));
    choices.OutputFolder = ui->edtOutputPath->text();
    const TThumbItems& items = ui->PhotoThumbPanel1->ThumbItems();
    for (int i = 0; i < items.count(); ++i) {
        const TThumbItem& item = items.Items(i);
        choices.Files << item.FileName();
        // Known at Add already: the job reports it without running the encoder.
        if (item.State() == TItemState::Unusable)
            choices.Refused.insert(item.FileName(), item.StateReason());
    }
    choices.Title = ui->Edit1->text();
    choices.ResolutionIndex = ui->cmbOutputResolution->currentIndex();
    choices.Aspect = ui->cmbAspect->currentText();
    choices.FrameRateIndex = ui->cmbFrameRate->currentIndex();
    choices.VideoBitRateIndex = ui->cmbVideoQuality->currentIndex();
    choices.AudioBitRateIndex = ui->cmbAudioQuality->currentIndex();
    choices.SampleRateIndex = ui->cmbSampleRate->currentIndex();
    choices.ChannelsIndex = ui->cmbChannels->currentIndex();
    choices.VolumeIndex = ui->cmbOutputVolume->currentIndex();
    FillWorkThreadInfo(*FWorkThreadInfo, choices);

    // A folder that cannot be made would only give a job that converts nothing.
    if (const QString problem = OutputFolderProblem(choices.OutputFolder); !problem.isEmpty())
        throw TCommandError(problem.toStdString());
    if (!DecideOutputs(FDesktop, this, choices.Files, ShortPathName(choices.OutputFolder),
                       FWorkThreadInfo->PlannedOutputs))
        return;

    // The worker starts at once, raises the busy flag and frees itself at the end.
    FJobProgress = TJobProgress();
    FWorkThreadInfo->WorkFolder = WorkFolder;
    new TVideo2H264Thread(*FWorkThreadInfo, *this);
    ui->FlatProgressBar1->setPosition(0);
    ui->FlatProgressBar1->show();
    ui->btnStop->show();
    LayOutStatusLine();
}

void TMainForm::ShowStatus(const QString& text)
{
    // While a file converts, its progress line says more than the job's "Generating" text.
    if (JobStillConverting() && FJobProgress.Current >= 0)
        return;
    ShowStatusText(text);
}

void TMainForm::ShowInfoBox(const QString& text)
{
    // The report ends the job: a user working elsewhere is told on the desktop.
    if (IsConverting && !isActiveWindow())
        FDesktop.Notify(QString::fromLatin1(kApplicationTitle),
                        text.section(QLatin1Char('\n'), 0, 0));
    FDesktop.MessageBox(this, QStringLiteral("Information"), text, TMessageIcon::None,
                        TMessageButtons::Ok);
}

bool TMainForm::AskOpenDestination(const QString& question)
{
    return FDesktop.MessageBox(this, QStringLiteral("Tovenar"), question, TMessageIcon::Question,
                               TMessageButtons::YesNo) == TMessageResult::Yes;
}

void TMainForm::OpenDestination()
{
    Handle([this] { butBrowseClick(); });
}

void TMainForm::JobEnded()
{
    ui->FlatProgressBar1->hide();
    ui->btnStop->hide();
    LayOutStatusLine();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing while a job converts asks first; Yes stops it without waiting: its encoder is
    // stopped and its half-written output removed before the window goes. So is the picture
    // being made.
    if (JobStillConverting() && !AskStopConverting()) {
        event->ignore();
        return;
    }
    TVideo2H264Thread::StopAndWait();
    FVideoAdder->Stop();
    TWindowSettings remembered;
    if (!FAddFolder.isEmpty())
        remembered.AddFolder = FAddFolder;
    remembered.Position = pos();
    remembered.Write(*ui);
    QWidget::closeEvent(event);
}
