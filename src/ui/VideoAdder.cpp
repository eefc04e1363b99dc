#include "VideoAdder.h"

#include "PhotoThumbPanel.h"
#include "ThumbnailMaker.h"

TVideoAdder::TVideoAdder(TPhotoThumbPanel& panel, const QString& workFolder, QObject* parent)
    : QObject(parent), FPanel(panel),
      // The worker scales each picture down to what a cell on a 2x screen shows.
      FMaker(std::make_unique<TThumbnailMaker>(workFolder, panel.ThumbItems().PictureLimit()))
{
    FMaker->SetStillWanted([this](const QString& fileName) { return StillWanted(fileName); });
    connect(FMaker.get(), &TThumbnailMaker::Made, this, &TVideoAdder::Fill);
    connect(FMaker.get(), &TThumbnailMaker::Idle, this, &TVideoAdder::AllFilled);
}

TVideoAdder::~TVideoAdder() = default;

void TVideoAdder::Add(const QStringList& files)
{
    if (files.isEmpty())
        return;
    TThumbItems& items = FPanel.ThumbItems();
    for (const QString& file : files) {
        TThumbItem& item = items.add();
        item.SetFileName(file);
        item.SetState(TItemState::MakingPicture);
    }
    // The newest item is the one the user looks for.
    FPanel.SetSelectedIndex(items.count() - 1);
    FMaker->Enqueue(files);
}

void TVideoAdder::Stop()
{
    FMaker->Stop();
}

int TVideoAdder::Pending() const
{
    return FMaker->Pending();
}

bool TVideoAdder::StillWanted(const QString& fileName) const
{
    const TThumbItems& items = FPanel.ThumbItems();
    for (int i = 0; i < items.count(); ++i) {
        const TThumbItem& item = items.Items(i);
        if (item.State() == TItemState::MakingPicture && item.FileName() == fileName)
            return true;
    }
    return false;
}

void TVideoAdder::Fill(const QString& fileName, const QImage& picture, const QString& reason)
{
    // The first item of that file still waiting gets it; a file added twice gives the same
    // picture to each, and an item deleted meanwhile is simply not there any more.
    TThumbItems& items = FPanel.ThumbItems();
    for (int i = 0; i < items.count(); ++i) {
        TThumbItem& item = items.Items(i);
        if (item.State() != TItemState::MakingPicture || item.FileName() != fileName)
            continue;
        item.AssignBitmap(picture);
        if (reason.isEmpty())
            item.SetState(TItemState::None);
        else
            item.SetState(TItemState::Unusable, reason);
        FPanel.DrawThumbs();
        emit ItemFilled(fileName);
        return;
    }
}
