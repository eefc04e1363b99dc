/*
 * Builds the About box from its designed form at a fixed 300 by 266 size and puts the home page
 * address into the link label each time it is shown. A left click released on that label opens the
 * address through the desktop services. The show and click handlers both run through RunGuarded
 * with the same desktop services.
 */
#include "about.h"

#include "ui_about.h"

#include "AppInfo.h"
#include "DesktopServices.h"
#include "ErrorBox.h"
#include "FormLook.h"

#include <QKeyEvent>
#include <QMouseEvent>

TAboutForm::TAboutForm(TDesktopServices& desktop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      FDesktop(desktop), ui(std::make_unique<Ui::TAboutForm>())
{
    ui->setupUi(this);
    setFont(DesignFont());
    setFixedSize(300, 266);
    AssignArtwork(this);
    for (QWidget* label : {static_cast<QWidget*>(ui->lbl1), static_cast<QWidget*>(ui->lbl2),
                           static_cast<QWidget*>(ui->lblUrl)})
        SetTextColor(label, Qt::white);
    SetTextColor(ui->btnContinue, QColor(0, 128, 0));
    // The label has no click signal of its own, so eventFilter below turns its mouse releases into
    // clicks.
    ui->lblUrl->installEventFilter(this);
    connect(ui->btnContinue, &QToolButton::clicked, this, &QDialog::accept);
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FormShow()
{
    // An empty Homepage leaves the label's designed text in place.
    if (!AppInfo.Homepage.isEmpty())
        ui->lblUrl->setText(AppInfo.Homepage);
    // The link is as wide as its text; a long address runs on unshortened.
    ui->lblUrl->adjustSize();
}

void TAboutForm::lblUrlClick()
{
    FDesktop.OpenAddress(AppInfo.Homepage);
}

void TAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RunGuarded(FDesktop, this, [this] { FormShow(); });
}

void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    // Neither key closes the box: it has no default and no cancel button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lblUrl && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the label's rect, after pressing and dragging off, opens nothing.
        if (mouse->button() == Qt::LeftButton &&
            ui->lblUrl->rect().contains(mouse->position().toPoint()))
            RunGuarded(FDesktop, this, [this] { lblUrlClick(); });
    }
    // The event is never consumed here, so the label still receives it.
    return QDialog::eventFilter(watched, event);
}
