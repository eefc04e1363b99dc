/*
 * Implements the desktop services with Qt: message boxes through QMessageBox, file and folder
 * pickers through QFileDialog, and folders and addresses opened through QDesktopServices by way of
 * a TDesktopOpener. Desktop notices go over the session D-Bus when the build has it. The
 * constructor wires the opener's Failed signal to a critical box, so a failed open is reported
 * through MessageBox itself. MessageBox maps each button set onto Qt buttons, and turns any other
 * way of closing the box into that set's cautious answer.
 */
#include "QtDesktopServices.h"

#include "ErrorBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#ifdef TOVENAR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

// None, and any value outside the enum, falls through to NoIcon.
QMessageBox::Icon ToQtIcon(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    case TMessageIcon::Critical:
        return QMessageBox::Critical;
    case TMessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Folders go through fromLocalFile, so a local path is never read as an address with a scheme of
// its own.
QUrl UrlOf(TDesktopOpener::TTarget target, const QString& location)
{
    // An address without a scheme ("www.example.org") is taken as a web address.
    return target == TDesktopOpener::TTarget::Folder ? QUrl::fromLocalFile(location)
                                                     : QUrl::fromUserInput(location);
}

} // namespace

// The opener is handed a function that does the opening and reports openUrl's success as a bool.
TQtDesktopServices::TQtDesktopServices()
    : m_opener([](TDesktopOpener::TTarget target, const QString& location) {
          return QDesktopServices::openUrl(UrlOf(target, location));
      })
{
    // Because m_opener is the context, the connection ends with the opener, and the opener is a
    // member of this object. The box is owned by whichever window is active at that moment, or by
    // none.
    QObject::connect(&m_opener, &TDesktopOpener::Failed, &m_opener, [this](const QString& message) {
        MessageBox(QApplication::activeWindow(), QString::fromLatin1(kApplicationTitle), message,
                   TMessageIcon::Critical, TMessageButtons::Ok);
    });
}

TMessageResult TQtDesktopServices::MessageBox(QWidget* owner, const QString& caption,
                                              const QString& text, TMessageIcon icon,
                                              TMessageButtons buttons)
{
    // The box is made without buttons and then given the set asked for, along with what Enter and
    // Escape mean for that set.
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    if (buttons == TMessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Escape gives No, and Enter gives Yes.
        box.setEscapeButton(QMessageBox::No);
    } else if (buttons == TMessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Enter keeps what is there: the answer that loses nothing.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // exec returns the standard button that was pressed. Anything else falls to the per-set
    // answers below.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TMessageResult::Yes;
    case QMessageBox::No:
        return TMessageResult::No;
    default:
        break;
    }
    // For example, a YesNoCancel box that closes without Yes or No returns Cancel, never an answer
    // the user did not give.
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

QStringList TQtDesktopServices::OpenFileNames(QWidget* owner, const QStringList& filters,
                                              const QString& folder)
{
    // Only existing files can be picked, several at once. An empty filter list skips the
    // preselection and leaves the dialog's default filter.
    QFileDialog dialog(owner, QString(), folder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    // Cancelling or closing the dialog returns an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// getExistingDirectory returns an empty string when the dialog is cancelled, and it starts in the
// dialog's default folder.
QString TQtDesktopServices::ChooseFolder(QWidget* owner, const QString& title)
{
    // Only folders that exist on disk can be confirmed.
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

void TQtDesktopServices::OpenFolder(const QString& path)
{
    m_opener.Open(TDesktopOpener::TTarget::Folder, path);
}

void TQtDesktopServices::OpenAddress(const QString& address)
{
    const QString url = UrlOf(TDesktopOpener::TTarget::Address, address).toString();
    m_opener.Open(TDesktopOpener::TTarget::Address, url.isEmpty() ? address : url);
}

// Without D-Bus support in the build, or without a connected session bus, the notice is dropped
// without a word.
void TQtDesktopServices::Notify(const QString& title, const QString& text)
{
#ifdef TOVENAR_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The arguments must follow the Notify signature in both order and type: 0u is an unsigned id
    // and -1 an int time-out. A value of another type would make the server reject the call.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application, no notice to replace, icon, summary, body, no actions, no hints, the
    // server's own time-out.
    message << QString::fromLatin1(kApplicationTitle) << 0u << QStringLiteral("tovenar") << title
            << text << QStringList() << QVariantMap() << -1;
    // Sent without waiting for an answer: a desktop without the service only drops it.
    bus.send(message);
#else
    // Marked unused so that builds without D-Bus compile without warnings.
    Q_UNUSED(title);
    Q_UNUSED(text);
#endif
}
