#include "mainunit.h"

#include "ui_mainunit.h"

#include "EncoderCommands.h"
#include "FileSystem.h"
#include "WorkFolder.h"
#include "workThread.h"

#include <QEvent>

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TMainForm>())
{
    ui->setupUi(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormCreate()
{
    IsConverting = false;
    WorkFolder = PrepareWorkFolder(GetTempFolder());
    FWorkThreadInfo = std::make_unique<TWorkThreadInfo>();
    FCompressPositionMessage = QEvent::registerEventType();
    ExtractEncoder();
    SetDefaultOutputSize();
}

void TMainForm::FormDestroy()
{
    // An empty work folder gives a relative pattern, which deletes nothing.
    ShellDeleteFolder(WorkFolder + QLatin1String("*.*"));
    FWorkThreadInfo.reset();
}

void TMainForm::ExtractEncoder()
{
    // Without a work folder there is nowhere safe to put a program.
    if (WorkFolder.isEmpty())
        return;
    SaveResourceToFile(QStringLiteral("exefile"), QStringLiteral("av"),
                       WorkFolder + QLatin1String(kEncoderFileName));
}

void TMainForm::SetDefaultOutputSize()
{
    OutputWidth = 320;
    OutputHeight = 240;
}
