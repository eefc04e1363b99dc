/*
 * Converts the controls' color values to plain RGB, resolving system colors through the
 * application's Qt palette, and converts between those values and QColor. PaletteEntryOf maps a
 * system color, given by the value's low byte, to a palette group and role; ColorToRGB uses it
 * only for values IsSystemColor accepts. DarkenColor builds on ColorToRGB and the scaled HSL
 * helpers. The palette is read at each conversion, so a change of palette shows at the next call.
 */
#include "FlatUtilitys.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <optional>

namespace {

struct TPaletteEntry
{
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Several system colors share one entry: ScrollBar and BtnFace, for example, both give the active
// Button role.
std::optional<TPaletteEntry> PaletteEntryOf(quint8 index)
{
    switch (TSystemColor(index)) {
    case TSystemColor::ScrollBar:
    case TSystemColor::BtnFace:
        return TPaletteEntry{QPalette::Active, QPalette::Button};
    case TSystemColor::Desktop:
    case TSystemColor::AppWorkSpace:
    case TSystemColor::BtnShadow:
        return TPaletteEntry{QPalette::Active, QPalette::Dark};
    case TSystemColor::ActiveCaption:
    case TSystemColor::Highlight:
    case TSystemColor::GradientActiveCaption:
    case TSystemColor::MenuHighlight:
        return TPaletteEntry{QPalette::Active, QPalette::Highlight};
    case TSystemColor::InactiveCaption:
    case TSystemColor::GradientInactiveCaption:
        return TPaletteEntry{QPalette::Inactive, QPalette::Highlight};
    case TSystemColor::Menu:
    case TSystemColor::ActiveBorder:
    case TSystemColor::MenuBar:
        return TPaletteEntry{QPalette::Active, QPalette::Window};
    case TSystemColor::InactiveBorder:
        return TPaletteEntry{QPalette::Inactive, QPalette::Window};
    case TSystemColor::Window:
        return TPaletteEntry{QPalette::Active, QPalette::Base};
    case TSystemColor::WindowFrame:
    case TSystemColor::DkShadow3D:
        return TPaletteEntry{QPalette::Active, QPalette::Shadow};
    case TSystemColor::MenuText:
        return TPaletteEntry{QPalette::Active, QPalette::WindowText};
    case TSystemColor::WindowText:
        return TPaletteEntry{QPalette::Active, QPalette::Text};
    case TSystemColor::CaptionText:
    case TSystemColor::HighlightText:
        return TPaletteEntry{QPalette::Active, QPalette::HighlightedText};
    case TSystemColor::GrayText:
        return TPaletteEntry{QPalette::Disabled, QPalette::Text};
    case TSystemColor::BtnText:
        return TPaletteEntry{QPalette::Active, QPalette::ButtonText};
    case TSystemColor::InactiveCaptionText:
        return TPaletteEntry{QPalette::Inactive, QPalette::HighlightedText};
    case TSystemColor::BtnHighlight:
        return TPaletteEntry{QPalette::Active, QPalette::Light};
    case TSystemColor::Light3D:
        return TPaletteEntry{QPalette::Active, QPalette::Midlight};
    case TSystemColor::InfoText:
        return TPaletteEntry{QPalette::Active, QPalette::ToolTipText};
    case TSystemColor::InfoBk:
        return TPaletteEntry{QPalette::Active, QPalette::ToolTipBase};
    case TSystemColor::HotLight:
        return TPaletteEntry{QPalette::Active, QPalette::Link};
    }
    // Reached by a byte that names none of the listed colors.
    return std::nullopt;
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!IsSystemColor(color))
        return color;
    // Only the low byte selects the system color; the higher bits are not looked at here.
    const std::optional<TPaletteEntry> entry = PaletteEntryOf(quint8(color & 0xff));
    // An unknown system color becomes black instead of failing.
    if (!entry)
        return RgbColor(0, 0, 0);
    // The group comes from the entry, so inactive and disabled colors are read from their own
    // groups; FromQColor drops alpha.
    return FromQColor(QGuiApplication::palette().color(entry->Group, entry->Role));
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // System colors are resolved first, so the result is always an opaque RGB color.
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TColor FromQColor(const QColor& color)
{
    // Alpha is dropped; the packing of the channels is RgbColor's.
    return RgbColor(color.red(), color.green(), color.blue());
}

TColor DarkenColor(TColor base, TColor fallback, TAdvColors amount)
{
    // A zero amount returns the fallback unchanged, without looking at base.
    if (amount == 0)
        return fallback;
    THslScaled hsl = ColorToHslScaled(ColorToRGB(base));
    // Lightness moves by 10 - amount, floored at 0: amount 10 keeps it, 25 lowers it by 15, and 4
    // raises it by 6. Only the bottom is bounded here.
    hsl.L = std::max(hsl.L + 10 - amount, 0);
    // A small amount lifts the lightness, and above the top of its scale the
    // channels would overshoot a byte: keep each inside it.
    const TRgbChannels channels = HslScaledToChannels(hsl.H, hsl.S, hsl.L);
    // Each channel is clamped to 0 to 255 separately.
    return RgbColor(std::clamp(channels.Red, 0, 255), std::clamp(channels.Green, 0, 255),
                    std::clamp(channels.Blue, 0, 255));
}
