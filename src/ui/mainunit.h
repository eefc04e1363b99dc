#pragma once

#include <QWidget>

#include <memory>

class TWorkThreadInfo;

namespace Ui {
class TMainForm;
}

// The application's one window: borderless and of fixed size. Creating it
// prepares the work folder and writes the encoder into it; destroying it
// empties the work folder again.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TWorkThreadInfo* WorkThreadInfo() const { return FWorkThreadInfo.get(); }
    int CompressPositionMessage() const { return FCompressPositionMessage; }

private:
    void FormCreate();
    void FormDestroy();
    void ExtractEncoder();
    void SetDefaultOutputSize();

    std::unique_ptr<Ui::TMainForm> ui;
    std::unique_ptr<TWorkThreadInfo> FWorkThreadInfo;
    // Registered at start so the type is reserved for conversion progress reports.
    int FCompressPositionMessage = 0;
};
