#pragma once

#include "DesktopOpener.h"
#include "DesktopServices.h"

// The desktop as Qt reaches it: QMessageBox, QFileDialog, and xdg-open (or
// QDesktopServices) for folders and web addresses.
class TQtDesktopServices : public TDesktopServices
{
public:
    TQtDesktopServices();

    TMessageResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                              TMessageIcon icon, TMessageButtons buttons) override;
    QStringList OpenFileNames(QWidget* owner, const QStringList& filters,
                              const QString& folder) override;
    QString ChooseFolder(QWidget* owner, const QString& title) override;
    void OpenFolder(const QString& path) override;
    void OpenAddress(const QString& address) override;

private:
    // Says in a box when a folder or an address could not be opened, rather than
    // leaving the user before a button that did nothing.
    TDesktopOpener m_opener;
};
