#pragma once

#include "DesktopServices.h"

// The desktop as Qt reaches it: QMessageBox, QFileDialog and QDesktopServices.
class TQtDesktopServices : public TDesktopServices
{
public:
    TMessageResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                              TMessageIcon icon, TMessageButtons buttons) override;
    QStringList OpenFileNames(QWidget* owner, const QStringList& filters) override;
    QString ChooseFolder(QWidget* owner, const QString& title) override;
    void OpenFolder(const QString& path) override;
    void OpenAddress(const QString& address) override;
};
