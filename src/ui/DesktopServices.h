#pragma once

#include <QString>
#include <QStringList>

class QWidget;

enum class TMessageIcon
{
    None,
    Information,
    Question,
    Critical
};
enum class TMessageButtons
{
    Ok,
    YesNo,
    YesNoCancel
};
enum class TMessageResult
{
    Ok,
    Yes,
    No,
    Cancel
};

// Everything that reaches the desktop around the program: message boxes, the
// file and folder choosers, and handing a folder or a web address to the
// user's file manager or browser. The application uses the Qt implementation;
// tests put a double in its place, so no handler needs a person at the screen.
class TDesktopServices
{
public:
    virtual ~TDesktopServices() = default;

    // A modal box over `owner`; returns the button pressed (closing the box
    // counts as the last button).
    virtual TMessageResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                      TMessageIcon icon, TMessageButtons buttons) = 0;

    // The open-file dialog, in which several files can be picked at once; `filters` are
    // "Description (*.ext ...)" entries, the first one selected; it opens in `folder` (the
    // desktop's choice when empty). Returns the chosen files, none when cancelled.
    virtual QStringList OpenFileNames(QWidget* owner, const QStringList& filters,
                                      const QString& folder = {}) = 0;

    // The folder chooser, which confirms only existing file-system folders.
    // Returns the chosen folder, or "" when cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& title) = 0;

    // Shows a folder in the file manager; opens a web address in the browser.
    virtual void OpenFolder(const QString& path) = 0;
    virtual void OpenAddress(const QString& address) = 0;

    // Tells a user who is in another window that something has ended: a notification of the
    // desktop's notification service, without waiting for it. Where there is no such
    // service nothing happens.
    virtual void Notify(const QString& title, const QString& text)
    {
        Q_UNUSED(title);
        Q_UNUSED(text);
    }
};

// Runs the folder chooser titled "Please specify a directory". When the user
// picks a folder, `folder` receives it with a trailing "/" ("/" stays "/");
// after a cancel `folder` keeps what it held.
void BrowseForDirectory(TDesktopServices& desktop, QWidget* owner, QString& folder);
