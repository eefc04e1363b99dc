#include "mainunit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrom Tovenar"));

    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
