#pragma once

#include <string>

// The title as UTF-8 that FFmpeg can store in the PSP title box, which holds 16-bit
// characters. A title that is not valid UTF-8 comes from an 8-bit Latin-1 caller and is
// converted; characters beyond 16 bits become U+FFFD instead of being cut to a wrong one.
std::string pspTitle(const std::string& title);
