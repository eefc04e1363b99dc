#pragma once

#include <string>

// The path as an absolute one, relative paths being taken from the folder given.
std::string absolutePath(const std::string& currentFolder, const std::string& path);

// The argument FFmpeg gets for a local file: the file protocol, so that a name holding ":"
// or starting with "-" never reads as a protocol or an option.
std::string localFileUrl(const std::string& absolutePath);

// Whether the output is a numbered picture sequence (one JPEG file per frame, like
// "thumb%d.jpg"), judged by the format asked for and else by the extension, as FFmpeg does.
bool isPictureSequenceOutput(const std::string& path, const std::string& format);

// The name of frame number n of a picture sequence: "%d" or "%0Nd" gives the number and
// "%%" a percent sign, as FFmpeg numbers them. A name without a valid number field stays
// as it is, as FFmpeg then writes it.
std::string frameFileName(const std::string& pattern, int number);
