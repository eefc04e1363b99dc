/*
 * Formats error text and shows it through the injected desktop services, so a test double can take
 * the box without a person.
 */
#include "ErrorBox.h"

#include "DesktopServices.h"

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(TDesktopServices& desktop, QWidget* owner, const QString& message)
{
    desktop.MessageBox(owner, QString::fromLatin1(kApplicationTitle), ErrorBoxText(message),
                       TMessageIcon::Critical, TMessageButtons::Ok);
}
