#pragma once

#include <QtGlobal>

// A colour value: red in the lowest byte, green in the next, blue in the
// third. A value with the top bit set names a system colour instead, whose
// index is the lowest byte (see FlatUtilitys.h for how it is resolved).
using TColor = quint32;

constexpr TColor RgbColor(int red, int green, int blue)
{
    return TColor(red & 0xff) | TColor(green & 0xff) << 8 | TColor(blue & 0xff) << 16;
}

constexpr int RedOf(TColor color)
{
    return int(color & 0xff);
}

constexpr int GreenOf(TColor color)
{
    return int(color >> 8 & 0xff);
}

constexpr int BlueOf(TColor color)
{
    return int(color >> 16 & 0xff);
}

// Hue, saturation and lightness as fractions of 0..1; the hue runs round the
// colour circle from red (0) over green (1/3) and blue (2/3).
struct THsl
{
    double H = 0;
    double S = 0;
    double L = 0;
};

// The integer form: hue in 0..239, saturation and lightness in 0..240.
struct THslScaled
{
    int H = 0;
    int S = 0;
    int L = 0;
};

// One colour's channels before they are packed into a TColor. Outside 0..255
// only when the lightness given was outside its scale.
struct TRgbChannels
{
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

// Rounds to the nearest whole number, an exact half to the even neighbour.
double RoundHalfEven(double value);

// Reads the colour's bytes as they are; a system colour must be resolved first.
THsl ColorToHsl(TColor rgb);
THslScaled ColorToHslScaled(TColor rgb);

TColor HslToColor(double h, double s, double l);
TColor HslScaledToColor(int h, int s, int l);
// HslScaledToColor's channels, for callers that must bring them into a byte.
TRgbChannels HslScaledToChannels(int h, int s, int l);
