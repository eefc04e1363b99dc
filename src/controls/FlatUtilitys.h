#pragma once

#include "HSLUtils.h"

#include <QColor>

// Which way a flat bar fills: left to right, or bottom to top.
enum class TProgressBarOrientation
{
    pbHorizontal,
    pbVertical
};

// How far a derived colour is darkened, 0..100.
using TAdvColors = quint8;

// The system colours a TColor can name, by index. Each resolves through the
// application palette:
//
//   index                        palette group, role
//    0 ScrollBar                  Active, Button
//    1 Desktop                    Active, Dark
//    2 ActiveCaption              Active, Highlight
//    3 InactiveCaption            Inactive, Highlight
//    4 Menu                       Active, Window
//    5 Window                     Active, Base
//    6 WindowFrame                Active, Shadow
//    7 MenuText                   Active, WindowText
//    8 WindowText                 Active, Text
//    9 CaptionText                Active, HighlightedText
//   10 ActiveBorder               Active, Window
//   11 InactiveBorder             Inactive, Window
//   12 AppWorkSpace               Active, Dark
//   13 Highlight                  Active, Highlight
//   14 HighlightText              Active, HighlightedText
//   15 BtnFace                    Active, Button
//   16 BtnShadow                  Active, Dark
//   17 GrayText                   Disabled, Text
//   18 BtnText                    Active, ButtonText
//   19 InactiveCaptionText        Inactive, HighlightedText
//   20 BtnHighlight               Active, Light
//   21 DkShadow3D                 Active, Shadow
//   22 Light3D                    Active, Midlight
//   23 InfoText                   Active, ToolTipText
//   24 InfoBk                     Active, ToolTipBase
//   26 HotLight                   Active, Link
//   27 GradientActiveCaption      Active, Highlight
//   28 GradientInactiveCaption    Inactive, Highlight
//   29 MenuHighlight              Active, Highlight
//   30 MenuBar                    Active, Window
//
// Index 25 and every index above 30 name no colour and resolve to black.
enum class TSystemColor : quint8
{
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

inline constexpr TColor kSystemColorFlag = 0x80000000u;

constexpr TColor SystemColor(TSystemColor index)
{
    return kSystemColorFlag | TColor(index);
}

constexpr bool IsSystemColor(TColor color)
{
    return (color & kSystemColorFlag) != 0;
}

// The plain RGB value of a colour: a system colour is looked up in the
// application's current palette, any other value is already one.
TColor ColorToRGB(TColor color);

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// `base` with its lightness lowered by `amount` - 10 of 240 steps; `fallback`
// when the amount is 0.
TColor DarkenColor(TColor base, TColor fallback, TAdvColors amount);
