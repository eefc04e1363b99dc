#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QImage;
class TPhotoThumbPanel;
class TThumbnailMaker;

// Puts videos into the list without making the window wait: each file becomes an item at
// once, marked as having its picture made, and the thumbnails are made in the background
// one at a time. As each arrives it fills its item; a file that gives no picture is marked
// unusable with the reason, which is also why the conversion would skip it.
class TVideoAdder : public QObject
{
    Q_OBJECT

public:
    // The encoder of `workFolder` makes the pictures.
    TVideoAdder(TPhotoThumbPanel& panel, const QString& workFolder, QObject* parent = nullptr);
    ~TVideoAdder() override;

    // Appends an item for each file, in order, selects the last one and queues the pictures.
    void Add(const QStringList& files);
    // Ends the picture under way and forgets the rest; nothing is made afterwards.
    void Stop();
    // Files queued or having their picture made.
    int Pending() const;

    TThumbnailMaker& Maker() { return *FMaker; }

signals:
    // An item has got its picture or its mark.
    void ItemFilled(const QString& fileName);
    // Every picture asked for has been made.
    void AllFilled();

private:
    void Fill(const QString& fileName, const QImage& picture, const QString& reason);
    bool StillWanted(const QString& fileName) const;

    TPhotoThumbPanel& FPanel;
    std::unique_ptr<TThumbnailMaker> FMaker;
};
