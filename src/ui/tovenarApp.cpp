#include "mainunit.h"

#include "QtDesktopServices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrom Tovenar"));

    TQtDesktopServices desktop;
    TMainForm MainForm(desktop);
    MainForm.show();
    return QApplication::exec();
}
