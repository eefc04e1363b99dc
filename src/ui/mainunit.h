#pragma once

#include "ConversionFrontEnd.h"
#include "JobProgress.h"
#include "MediaFacts.h"

#include <QWidget>

#include <memory>

class CopyWorkFolder;
class QTimer;
class TFocusMark;
class TDesktopServices;
class TThumbItem;
class TVideoAdder;
class TWorkThreadInfo;

namespace Ui {
class TMainForm;
}

// The application's one window: borderless, of fixed size and painted with
// artwork. It shows the video list page or the output settings page, chosen
// with the two tabs. Creating it prepares the work folder and writes the
// encoder into it; destroying it empties the work folder again.
class TMainForm : public QWidget, public IConversionFrontEnd
{
    Q_OBJECT

public:
    explicit TMainForm(TDesktopServices& desktop, QWidget* parent = nullptr);
    ~TMainForm() override;

    Ui::TMainForm& Controls() { return *ui; }
    TWorkThreadInfo* WorkThreadInfo() const { return FWorkThreadInfo.get(); }
    int CompressPositionMessage() const { return FCompressPositionMessage; }
    int CurrentPage() const { return FCurrentPage; }
    // The whole text of the status line, which may show it shortened.
    QString StatusText() const { return FStatusText; }
    // The last picture of the running (or last) job's progress that the window got.
    const TJobProgress& JobProgress() const { return FJobProgress; }

    // Where the window opens: its designed place, moved inside the screen's
    // available area when part of it would be off-screen.
    static QPoint PlaceOnScreen(const QRect& available, const QSize& windowSize);
    // The same for a window that would stand at `wanted`.
    static QPoint PlaceOnScreen(const QRect& available, const QSize& windowSize,
                                const QPoint& wanted);

    // Page switch and chrome.
    void ShowCurrentPage();
    void tabAddPhotosClick();
    void tabOutputClick();
    void mainImgBackMouseDown(Qt::MouseButton button);
    void Image1Click();
    void Image2Click();
    void lblAboutMouseMove();
    void lblAboutMouseLeave();
    void lblAboutClick();
    void FormKeyUp(int key, Qt::KeyboardModifiers shift);

    // Video list commands.
    void pnl1_btnAddClick();
    void pnl1_btnDeleteClick();
    void pnl1_btnDelAllClick();
    // Puts files into the list at once; their pictures are made in the background.
    void AddFiles(const QStringList& files);
    TVideoAdder& VideoAdder() { return *FVideoAdder; }
    // Files that another start of the program handed over: added, and the window brought to
    // the front.
    void OpenHandedOverFiles(const QStringList& files);
    // Files and folders dropped onto the list: the videos are added, the rest named in one
    // message.
    void AddDroppedFiles(const QStringList& videos, const QStringList& refused);

    // Output folder and configuration.
    void SpeedButton3Click();
    void ChooseOutputFolder();
    void ShowOutputFolderNote();
    void butBrowseClick();
    void ReadConfiguration();

    // Conversion start, progress and Stop (the button, and Escape while converting).
    void pnl3_btnGoClick();
    void btnStopClick();

    // The conversion job's view of the window; run on the UI thread.
    void ShowStatus(const QString& text) override;
    void ShowInfoBox(const QString& text) override;
    bool AskOpenDestination(const QString& question) override;
    void OpenDestination() override;
    void JobEnded() override;
    void ShowProgress(const TJobProgress& progress) override;

    // False, after saying what is missing and how to install it, when the
    // FFmpeg programs the encoder runs are not installed.
    bool CheckMediaTools();

    // Shows an error in the application's error box.
    void ShowError(const QString& message);
    // False, after saying so, when this copy has no safe work folder.
    bool CheckWorkFolder();

signals:
    // The window has asked the window system to move it with the pointer.
    void WindowDragStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void ExtractEncoder();
    void ConnectHandlers();
    // Shortcuts, the focus ring and where the focus starts.
    void ConnectKeyboard();
    void KeepScrollContentsAroundPanel();
    void ShowStatusText(const QString& text);
    void LayOutStatusLine();
    // True while a job converts and has not reached its report yet: Stop and closing ask first.
    bool JobStillConverting() const;
    // "Stop converting? ..." with Yes and No; true for Yes.
    bool AskStopConverting();
    void LayOutProgressStatus(int room);
    void ShowItemStates(const TJobProgress& progress);
    // A cell's tooltip: file name, duration, frame size and file size, and the reason of a
    // failed, warned or unusable video.
    QString CellToolTip(const TThumbItem& item);

    // Runs one handler through the error box guard.
    template <typename Handler> void Handle(Handler&& handler);

    // Sees every key release of the application and hands those of this
    // window to FormKeyUp.
    class TKeyPreview : public QObject
    {
    public:
        explicit TKeyPreview(TMainForm* form);
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TMainForm* FForm;
    };

    TDesktopServices& FDesktop;
    std::unique_ptr<Ui::TMainForm> ui;
    TJobProgress FJobProgress;
    TMediaFactsCache FMediaFacts;
    // 0: the video list page; 1: the output settings page.
    quint8 FCurrentPage = 0;
    QString FStatusText;
    // The folder last chosen with "...", ending in "/".
    QString FBrowsedFolder;
    std::unique_ptr<TWorkThreadInfo> FWorkThreadInfo;
    // This copy's own work folder, removed when the window goes.
    std::unique_ptr<CopyWorkFolder> FCopyFolder;
    std::unique_ptr<TKeyPreview> FKeyPreview;
    TVideoAdder* FVideoAdder = nullptr;
    TFocusMark* FFocusMark = nullptr;
    // The list's height as designed, which it goes back to when emptied.
    int FDesignedPanelHeight = 0;
    // Where the Add dialog opens: the folder of the files last added with it.
    QString FAddFolder;
    // Registered at start so the type is reserved for conversion progress reports.
    int FCompressPositionMessage = 0;
};
