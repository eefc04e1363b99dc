#pragma once

#include "MemoryStick.h"

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

// The Output page's side of PSP Memory Sticks.

// What the "..." button's list offers beside the mounted sticks.
inline constexpr char kOtherFolderItem[] = "Other folder...";

// A stick as the list shows it: "PSP Memory Stick at /media/me/PSP/ (1.2 GB free)",
// its name first when it has one.
QString StickMenuText(const TMountedStick& stick);

// The list of `sticks` and "Other folder..." under `button`, shown without
// waiting for a choice: picking a stick calls `chooseStick` with its root,
// "Other folder..." calls `chooseOther`. The list deletes itself once closed.
QMenu* PopUpStickMenu(QWidget* button, const std::vector<TMountedStick>& sticks,
                      const std::function<void(const QString& root)>& chooseStick,
                      const std::function<void()>& chooseOther);

// The line under the output folder: what happens to the videos when `folder`
// is a Memory Stick; empty for any other folder.
QString OutputFolderNote(const QString& folder);
