#pragma once

#include "SourceProbe.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

// What a source's own headers say about its length, read by av itself: a few bytes
// instead of starting ffprobe for every conversion. Only the containers whose headers
// outlive a cut are read: an MP4 or QuickTime file with its index, and an AVI file,
// whose main header counts its pictures. Nothing is known for other files, pipes
// and devices.
DeclaredLengths lengthsInHeaders(const std::string& path);

// The picture length an AVI main header gives (frame count times frame duration), from
// the first bytes of the file; nothing when they are no AVI header.
std::optional<double> aviPictureLength(std::span<const unsigned char> head);
