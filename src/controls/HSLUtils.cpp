#include "HSLUtils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHueScale = 239;
constexpr double kSaturationScale = 240;
constexpr double kLightnessScale = 240;

int RoundToByteScale(double fraction)
{
    return int(RoundHalfEven(255 * fraction));
}

// One channel of the HSL-to-RGB conversion; t is the channel's hue, wrapped
// back into the circle once at most.
double HueToChannel(double m1, double m2, double t)
{
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    if (6 * t < 1)
        return m1 + (m2 - m1) * t * 6;
    if (2 * t < 1)
        return m2;
    if (3 * t < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - t) * 6;
    return m1;
}

TRgbChannels HslToChannels(double h, double s, double l)
{
    if (s == 0) {
        const int grey = RoundToByteScale(l);
        return {grey, grey, grey};
    }
    // Up to and including one half the first formula; ColorToHsl's matching
    // test leaves the half to the second.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return {RoundToByteScale(HueToChannel(m1, m2, h + 1.0 / 3.0)),
            RoundToByteScale(HueToChannel(m1, m2, h)),
            RoundToByteScale(HueToChannel(m1, m2, h - 1.0 / 3.0))};
}

// Packed by arithmetic rather than by masking: within 0..1 every channel is a
// byte, and out-of-scale input is the caller's to clamp.
TColor PackChannels(const TRgbChannels& channels)
{
    return TColor(channels.Red) + 256 * TColor(channels.Green) + 65536 * TColor(channels.Blue);
}

} // namespace

double RoundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

THsl ColorToHsl(TColor rgb)
{
    const double r = RedOf(rgb) / 255.0;
    const double g = GreenOf(rgb) / 255.0;
    const double b = BlueOf(rgb) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});

    THsl hsl;
    hsl.L = (mx + mn) / 2;
    if (mx == mn)
        return hsl;

    const double d = mx - mn;
    // Below one half the first formula; HslToColor's matching test includes
    // the half itself.
    hsl.S = hsl.L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx)
        hsl.H = (g - b) / d;
    else if (g == mx)
        hsl.H = 2 + (b - r) / d;
    else
        hsl.H = 4 + (r - g) / d;
    hsl.H /= 6;
    if (hsl.H < 0)
        hsl.H += 1;
    return hsl;
}

THslScaled ColorToHslScaled(TColor rgb)
{
    const THsl hsl = ColorToHsl(rgb);
    return {int(RoundHalfEven(kHueScale * hsl.H)), int(RoundHalfEven(kSaturationScale * hsl.S)),
            int(RoundHalfEven(kLightnessScale * hsl.L))};
}

TColor HslToColor(double h, double s, double l)
{
    return PackChannels(HslToChannels(h, s, l));
}

TRgbChannels HslScaledToChannels(int h, int s, int l)
{
    return HslToChannels(h / kHueScale, s / kSaturationScale, l / kLightnessScale);
}

TColor HslScaledToColor(int h, int s, int l)
{
    return PackChannels(HslScaledToChannels(h, s, l));
}
