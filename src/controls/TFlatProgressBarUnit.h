#pragma once

#include "FlatUtilitys.h"

#include <QWidget>

// A flat progress bar: a one-pixel frame, an optional background and inside
// it either a row of equal blocks or one continuous bar. Its frame colour can
// follow its background, darkened by AdvColorBorder.
class TFlatProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(TColor ColorElement READ ColorElement WRITE setColorElement)
    Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE setColorBorder)
    Q_PROPERTY(TAdvColors AdvColorBorder READ AdvColorBorder WRITE setAdvColorBorder)
    Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE setUseAdvColors)
    Q_PROPERTY(TProgressBarOrientation Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE setParentColor)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(int Step READ Step WRITE setStep)
    Q_PROPERTY(bool Smooth READ Smooth WRITE setSmooth)

public:
    // Length of one block along the bar; a one-pixel gap follows each block.
    static constexpr int kBlockLength = 8;

    explicit TFlatProgressBar(QWidget* parent = nullptr);

    bool Transparent() const { return FTransparent; }
    void setTransparent(bool transparent);

    // The background. While ParentColor is on it is the parent's background
    // colour; setting another colour turns ParentColor off.
    TColor Color() const { return FColor; }
    void setColor(TColor color);

    bool ParentColor() const { return FParentColor; }
    void setParentColor(bool parentColor);

    TColor ColorElement() const { return FColorElement; }
    void setColorElement(TColor color);

    TColor ColorBorder() const { return FColorBorder; }
    void setColorBorder(TColor color);

    TAdvColors AdvColorBorder() const { return FAdvColorBorder; }
    void setAdvColorBorder(TAdvColors amount);

    // Derives ColorBorder from Color; turning it on or off turns ParentColor
    // on or off with it.
    bool UseAdvColors() const { return FUseAdvColors; }
    void setUseAdvColors(bool useAdvColors);

    // Changing it at run time swaps width and height.
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void setOrientation(TProgressBarOrientation orientation);

    // Position is not brought back into a raised range.
    int Min() const { return FMin; }
    void setMin(int min);

    int Max() const { return FMax; }
    void setMax(int max);

    // Clamped to Max, then to Min. A move forward draws only the newly
    // filled part at once; a move back repaints the whole bar later.
    int Position() const { return FPosition; }
    void setPosition(int position);

    // Kept for the owner; the bar itself never steps.
    int Step() const { return FStep; }
    void setStep(int step);

    bool Smooth() const { return FSmooth; }
    void setSmooth(bool smooth);

    // Set while a stored layout is being applied, so that a stored
    // orientation does not swap the stored size.
    bool Loading() const { return FLoading; }
    void setLoading(bool loading) { FLoading = loading; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Length() const;
    void SetLength(int length);
    void SnapLength();
    int BlockCapacity() const;
    int FilledBlocks(int position) const;
    QRect BlockRect(int index) const;
    QRect FillArea(int position) const;
    void DrawFill(QPainter& painter) const;

    TColor ParentsColor() const;
    void ParentColorChanged();
    void SystemColorsChanged();
    void DeriveBorderColor();

    bool FTransparent = false;
    TColor FColor = 0;
    bool FParentColor = false;
    TColor FColorElement = RgbColor(51, 102, 153);
    TColor FColorBorder = RgbColor(160, 150, 131);
    TAdvColors FAdvColorBorder = 50;
    bool FUseAdvColors = false;
    TProgressBarOrientation FOrientation = TProgressBarOrientation::pbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    bool FSmooth = false;
    bool FLoading = false;
};
