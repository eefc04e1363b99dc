#pragma once

#include "LegacyCommandLine.h"

#include <string>

// What the pictures of a run are for: a film for the PSP, or still pictures (thumbnails).
enum class PictureUse
{
    Movie,
    Still
};

// The filters that give the pictures their shape, as one FFmpeg filter chain; empty when
// the pictures keep the frame FFmpeg decodes.
//
// With a frame size (-s W×H), the picture is shown on a display of the requested aspect
// (-aspect, else W:H with square pixels). The source's own display shape is fitted whole
// inside it, centred, with black bars (16 in video levels) where it is narrower or flatter:
// never stretched, never cropped, in even dimensions. FFmpeg has applied the source's
// rotation before the chain (it turns the pictures as it decodes them and writes no
// rotation into the output), and the chain reads the turned size and pixel aspect while it
// starts, so av needs no look at the source of its own for it. A source shaped like the
// display fills the frame: the fit then scales exactly as the frame size alone would, and
// the film comes out byte for byte as it did without it.
//
// Without a frame size, a still picture gets square pixels (a film keeps its frame).
std::string shapeFilters(const LegacyRequest& request, PictureUse use);

// The whole chain: pictures picked by their time at the requested rate (-r) with the fps
// filter, before the shape filters so that only kept pictures are scaled.
// `afterPicking` (a chain starting with a comma) comes right after the picking: the parts
// of a conversion split by time cut their pictures there.
std::string videoFilters(const LegacyRequest& request, PictureUse use,
                         const std::string& afterPicking = {});
