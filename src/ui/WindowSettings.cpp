/*
 * Keeps the window's settings in an INI file under the user's config folder: the output folder,
 * the last Add folder, the window position, and the chosen item of each combo box on the output
 * options page, keyed by the box's object name. Read leaves a field empty when its value is
 * missing or malformed, and returns nothing at all from a damaged file. ApplyTo restores only
 * values that still fit the controls. Write replaces the whole file with what the controls show
 * now.
 */
#include "WindowSettings.h"

#include "ui_mainunit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kOutputFolderKey = QStringLiteral("Output/Folder");
const QString kListGroup = QStringLiteral("OutputLists");
const QString kAddFolderKey = QStringLiteral("Add/Folder");
const QString kPositionKey = QStringLiteral("Window/Position");

// The lists of the output settings page, each remembered by its name.
QList<QComboBox*> OutputLists(const Ui::TMainForm& controls)
{
    // findChildren searches recursively, so boxes nested deeper in the group are stored too. Two
    // boxes with the same object name would share one key.
    return controls.pnl3_grpOutputOptions->findChildren<QComboBox*>();
}

std::optional<QString> ReadText(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    // A value of any other type, such as a list, counts as absent rather than being converted.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

QString TWindowSettings::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/Kestrom/Tovenar.conf");
}

TWindowSettings TWindowSettings::Read()
{
    TWindowSettings read;
    const QSettings settings(FilePath(), QSettings::IniFormat);
    // A damaged file may have been read in part; none of it is trusted.
    if (settings.status() != QSettings::NoError)
        return read;

    read.OutputFolder = ReadText(settings, kOutputFolderKey);
    read.AddFolder = ReadText(settings, kAddFolderKey);
    // The position is stored as two strings, for example ["120","80"]. Anything but exactly two
    // whole numbers leaves Position empty.
    const QStringList position = settings.value(kPositionKey).toStringList();
    bool xRead = false;
    bool yRead = false;
    if (position.size() == 2) {
        const int x = position[0].toInt(&xRead);
        const int y = position[1].toInt(&yRead);
        if (xRead && yRead)
            read.Position = QPoint(x, y);
    }
    const QString prefix = kListGroup + QLatin1Char('/');
    // Each key "OutputLists/<name>" yields the name after the prefix and its index. Values that
    // are not whole numbers are skipped.
    for (const QString& key : settings.allKeys()) {
        if (!key.startsWith(prefix))
            continue;
        bool isNumber = false;
        const int index = settings.value(key).toString().toInt(&isNumber);
        if (isNumber)
            read.FListItems.append({key.mid(prefix.size()), index});
    }
    return read;
}

void TWindowSettings::ApplyTo(Ui::TMainForm& controls) const
{
    // A blank or whitespace-only saved folder leaves the edit's current text as it is.
    if (OutputFolder && !OutputFolder->trimmed().isEmpty())
        controls.edtOutputPath->setText(*OutputFolder);
    const QList<QComboBox*> lists = OutputLists(controls);
    for (const auto& [name, index] : FListItems) {
        for (QComboBox* list : lists) {
            // An index outside the box's range, such as 5 for a box of 3 items, is ignored, so the
            // box keeps its current item.
            if (list->objectName() == name && index >= 0 && index < list->count())
                list->setCurrentIndex(index);
        }
    }
}

void TWindowSettings::Write(const Ui::TMainForm& controls) const
{
    const QString path = FilePath();
    // The config folder may not exist yet, so mkpath makes it.
    QDir().mkpath(QFileInfo(path).path());
    // A damaged file is replaced rather than added to.
    if (QSettings(path, QSettings::IniFormat).status() != QSettings::NoError)
        QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    // Clearing drops the keys of boxes that no longer exist, so the file holds only what is
    // written below.
    settings.clear();
    settings.setValue(kOutputFolderKey, controls.edtOutputPath->text());
    for (const QComboBox* list : OutputLists(controls))
        settings.setValue(kListGroup + QLatin1Char('/') + list->objectName(), list->currentIndex());
    if (AddFolder)
        settings.setValue(kAddFolderKey, *AddFolder);
    if (Position)
        settings.setValue(kPositionKey, QStringList{QString::number(Position->x()),
                                                    QString::number(Position->y())});
    settings.sync();
}
