#pragma once

#include <QDialog>

#include <memory>

class TDesktopServices;

namespace Ui {
class TAboutForm;
}

// The About box: version, support address and the home page link, on its own
// artwork. It closes by its Continue button or its close box only; Enter and
// Escape do nothing, as Continue takes no focus.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    TAboutForm(TDesktopServices& desktop, QWidget* parent = nullptr);
    ~TAboutForm() override;

    Ui::TAboutForm& Controls() { return *ui; }

    void FormShow();
    void lblUrlClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDesktopServices& FDesktop;
    std::unique_ptr<Ui::TAboutForm> ui;
};
