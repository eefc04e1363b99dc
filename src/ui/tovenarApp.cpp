#include "mainunit.h"

#include "Artwork.h"
#include "ConvertCommand.h"
#include "ConvertOptions.h"
#include "Prerequisites.h"
#include "QtDesktopServices.h"
#include "RunningCopy.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // --convert, --help and --version need no display: decided before anything graphical exists.
    if (IsCommandLineRun(argc, argv))
        return RunCommandLine(argc, argv);

    // Without a display Qt would only name its platform plugin; say what is wrong instead.
    if (const QString message = MissingDisplayMessage(argc, argv); !message.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }

    QApplication application(argc, argv);
    // The name gives the window its class, which the desktop entry matches. There is
    // no display name: Qt would append it to every window title, and the main
    // window's own title already is the program's name.
    QApplication::setApplicationName(QStringLiteral("Tovenar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kestrom.Tovenar"));
    QApplication::setWindowIcon(ApplicationIcon());

    // Files opened with the program go to the copy that runs already, if there is one.
    const QStringList files = FilesToOpen(QApplication::arguments().mid(1));
    TRunningCopy runningCopy;
    if (!runningCopy.Listen() && !files.isEmpty() && TRunningCopy::HandOver(files))
        return 0;

    TQtDesktopServices desktop;
    TMainForm MainForm(desktop);
    QObject::connect(&runningCopy, &TRunningCopy::FilesHandedOver, &MainForm,
                     &TMainForm::OpenHandedOverFiles);
    MainForm.show();
    // Said once at the start; Add and Go say it again rather than fail file by file.
    if (MainForm.CheckMediaTools())
        MainForm.AddFiles(files);
    return QApplication::exec();
}
