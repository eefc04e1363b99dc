#pragma once

#include <cstddef>
#include <string>

// The title as UTF-8 that FFmpeg can store in the PSP title box, which holds 16-bit
// characters. A title that is not valid UTF-8 comes from an 8-bit Latin-1 caller and is
// converted; characters beyond 16 bits become U+FFFD instead of being cut to a wrong one.
// A longer title is cut after the last whole character that fits: the box counts its
// bytes in 16 bits, so longer ones would make it wrong.
std::string pspTitle(const std::string& title);

// The most characters the title box can hold: 10 bytes of entry header and a closing zero
// beside them must stay within 65535 bytes.
inline constexpr std::size_t longestPspTitle = 32761;

// Whether pspTitle cuts the title.
bool pspTitleIsCut(const std::string& title);
