/*
 * Builds the Output page's Memory Stick choices: a menu label per stick with its name, root and
 * free space, a pop-up menu of the mounted sticks plus an other-folder entry, and the note shown
 * when the output folder lies on a stick.
 */
#include "StickChoice.h"

#include "StickRoom.h"

#include <QMenu>
#include <QWidget>

QString StickMenuText(const TMountedStick& stick)
{
    const QString free =
        ApproximateSize(stick.FreeBytes, false, stick.FreeBytes >= 1'000'000'000) + " free";
    if (stick.Label.isEmpty())
        return QStringLiteral("PSP Memory Stick at %1 (%2)").arg(stick.Root, free);
    return QStringLiteral("PSP Memory Stick %1 at %2 (%3)").arg(stick.Label, stick.Root, free);
}

QMenu* PopUpStickMenu(QWidget* button, const std::vector<TMountedStick>& sticks,
                      const std::function<void(const QString& root)>& chooseStick,
                      const std::function<void()>& chooseOther)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("StickMenu"));
    // The menu frees itself once closed, so the pointer returned is only good until then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TMountedStick& stick : sticks) {
        // The root is copied into each action's lambda, so every action keeps its own stick after
        // the vector is gone.
        const QString root = stick.Root;
        menu->addAction(StickMenuText(stick), menu, [chooseStick, root] { chooseStick(root); });
    }
    menu->addSeparator();
    menu->addAction(QString::fromLatin1(kOtherFolderItem), menu, chooseOther);
    // Under the button, right edges lined up, so that the list stays over the window.
    menu->popup(
        button->mapToGlobal(QPoint(button->width() - menu->sizeHint().width(), button->height())));
    return menu;
}

QString OutputFolderNote(const QString& folder)
{
    // The note is shown whenever StickRootOf finds a stick root for the folder.
    return StickRootOf(folder).isEmpty() ? QString() : QString::fromLatin1(kStickOutputNote);
}
