#pragma once

#include "DesktopServices.h"

#include <QList>

#include <QQueue>
#include <QStringList>
#include <functional>

// Stands in for the desktop in the window tests: records every box, dialog
// and hand-over, and answers from queues the test fills beforehand.
class FakeDesktopServices : public TDesktopServices
{
public:
    struct Box
    {
        QString caption;
        QString text;
        TMessageIcon icon;
        TMessageButtons buttons;
    };

    QList<Box> boxes;
    QList<QStringList> fileDialogFilters;
    QStringList fileDialogFolders;
    QStringList folderChooserTitles;
    QStringList openedFolders;
    QStringList openedAddresses;
    // "title: text" of every notification.
    QStringList notifications;

    // What the next dialogs answer; an empty queue means "cancelled": "No" for
    // Yes/No, "Cancel" for Yes/No/Cancel.
    QQueue<TMessageResult> messageAnswers;
    QQueue<QStringList> fileAnswers;
    QQueue<QString> folderAnswers;
    // Runs while a box is "open", as a person takes time to read it.
    std::function<void(const QString& caption)> whileBoxOpen;

    TMessageResult MessageBox(QWidget*, const QString& caption, const QString& text,
                              TMessageIcon icon, TMessageButtons buttons) override
    {
        boxes.append({caption, text, icon, buttons});
        if (whileBoxOpen)
            whileBoxOpen(caption);
        if (!messageAnswers.isEmpty())
            return messageAnswers.dequeue();
        switch (buttons) {
        case TMessageButtons::YesNo:
            return TMessageResult::No;
        case TMessageButtons::YesNoCancel:
            return TMessageResult::Cancel;
        case TMessageButtons::Ok:
            break;
        }
        return TMessageResult::Ok;
    }

    QStringList OpenFileNames(QWidget*, const QStringList& filters, const QString& folder) override
    {
        fileDialogFilters.append(filters);
        fileDialogFolders.append(folder);
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.dequeue();
    }

    QString ChooseFolder(QWidget*, const QString& title) override
    {
        folderChooserTitles.append(title);
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }

    void OpenFolder(const QString& path) override { openedFolders.append(path); }
    void OpenAddress(const QString& address) override { openedAddresses.append(address); }
    void Notify(const QString& title, const QString& text) override
    {
        notifications.append(title + QLatin1String(": ") + text);
    }
};
