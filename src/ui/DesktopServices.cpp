/*
 * Wraps the injected folder chooser so a folder field changes only on a real pick, always ending
 * in "/".
 */
#include "DesktopServices.h"

#include "WorkFolder.h"

void BrowseForDirectory(TDesktopServices& desktop, QWidget* owner, QString& folder)
{
    const QString chosen =
        desktop.ChooseFolder(owner, QStringLiteral("Please specify a directory"));
    if (chosen.isEmpty())
        return;
    folder = IncludeTrailingSeparator(chosen);
}
