/*
 * Builds the file arguments av gives FFmpeg and predicts the file names of a picture sequence. A
 * path is made absolute against the current folder and wrapped as a file URL, and an output that
 * names a sequence is expanded per frame number the way FFmpeg does it.
 */
#include "FilePaths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

std::string absolutePath(const std::string& currentFolder, const std::string& path)
{
    // No "." or ".." is resolved: "/home/me" with "a.mp4" gives "/home/me/a.mp4".
    if (path.starts_with('/'))
        return path;
    if (currentFolder.ends_with('/'))
        return currentFolder + path;
    return currentFolder + "/" + path;
}

std::string localFileUrl(const std::string& absolutePath)
{
    return "file:" + absolutePath;
}

bool isPictureSequenceOutput(const std::string& path, const std::string& format)
{
    // An explicit format decides alone, and only "image2" counts.
    if (!format.empty())
        return format == "image2";
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash sits in a folder name, as in "/out.d/thumb", so the file has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 9> pictureExtensions{"jpg", "jpeg", "png", "bmp", "ppm",
                                                                "pgm", "pbm",  "tif", "tiff"};
    return std::find(pictureExtensions.begin(), pictureExtensions.end(), extension) !=
           pictureExtensions.end();
}

std::string frameFileName(const std::string& pattern, int number)
{
    // FFmpeg writes a name with no frame number, or with a stray "%", as it stands.
    std::string name;
    bool numbered = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name += pattern[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])))
            ++end;
        // A "%" with nothing after it or its digits is no field, so the pattern is kept whole.
        if (end >= pattern.size())
            return pattern;
        // "%%", or a "%" whose digits are followed by a second "%", writes one percent sign.
        if (pattern[end] == '%') {
            name += '%';
        } else if (pattern[end] == 'd') {
            const std::string widthText = pattern.substr(i + 1, end - i - 1);
            // No file name holds a number wider than this; a longer field is no pattern.
            if (widthText.size() > 2)
                return pattern;
            // For "thumb%03d.jpg" and 7: width 3, and "7" is padded to "007", giving
            // "thumb007.jpg".
            const std::size_t width = widthText.empty() ? 0 : std::stoul(widthText);
            std::string digits = std::to_string(number);
            if (digits.size() < width)
                digits.insert(0, width - digits.size(), '0');
            name += digits;
            numbered = true;
        } else {
            return pattern;
        }
        // The loop's increment then steps past the "d" or the second "%".
        i = end;
    }
    // A pattern holding only "%%" and no number field stays as given, "%%" included.
    return numbered ? name : pattern;
}
