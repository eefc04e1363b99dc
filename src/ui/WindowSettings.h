#pragma once

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>

#include <optional>

class QSettings;

namespace Ui {
class TMainForm;
}

// What the window remembers from one start to the next: the output folder, every list of the
// output settings page, the folder the Add dialog opened last and where the window stood.
// The title is not among them: it belongs to one job. Kept in the desktop's per-user settings
// folder ("~/.config/Kestrom/Tovenar.conf"); a missing, unreadable or damaged file, or a value
// that makes no sense, gives the window's defaults.
struct TWindowSettings
{
    std::optional<QString> OutputFolder;
    std::optional<QString> AddFolder;
    std::optional<QPoint> Position;

    // The settings file of this user.
    static QString FilePath();
    static TWindowSettings Read();
    // Writes in one step: the file is replaced whole or not at all.
    void Write(const Ui::TMainForm& controls) const;

    // Puts the remembered choices into the output settings page; lists keep their item when
    // the remembered one does not exist.
    void ApplyTo(Ui::TMainForm& controls) const;

private:
    // The lists' remembered item indexes, by list name; empty when nothing was read.
    QList<QPair<QString, int>> FListItems;
};
