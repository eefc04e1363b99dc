#pragma once

#include <QString>

#include <exception>

class QWidget;
class TDesktopServices;

// The caption of every box the application shows on its own behalf.
inline constexpr char kApplicationTitle[] = "Kestrom Tovenar";

// The message as the error box shows it: a full stop is appended when the
// last character sorts after ".", so "Done" gets one and "Done." or "(x)" do not.
QString ErrorBoxText(const QString& message);

// The box for an error that ends a command: the application's title as
// caption, the critical icon and one OK button. The window stays usable.
void ShowErrorBox(TDesktopServices& desktop, QWidget* owner, const QString& message);

// Runs one event handler so that no error unwinds through Qt's event
// dispatch: an error that escapes it is shown in the error box instead.
template <typename Handler>
void RunGuarded(TDesktopServices& desktop, QWidget* owner, Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(desktop, owner, QString::fromUtf8(error.what()));
    }
}
