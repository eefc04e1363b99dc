#include "TitleText.h"

#include <optional>
#include <vector>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

std::optional<std::vector<char32_t>> decodeUtf8(const std::string& text)
{
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2)
                return std::nullopt;
            character = (character << 6) | (next & 0x3F);
        }
        constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool overlong = character < smallestOfLength[length];
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        if (overlong || surrogate || character > 0x10FFFF)
            return std::nullopt;
        characters.push_back(character);
        i += length;
    }
    return characters;
}

void appendUtf8(std::string& text, char32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::vector<char32_t> titleCharacters(const std::string& title)
{
    if (auto decoded = decodeUtf8(title))
        return std::move(*decoded);
    std::vector<char32_t> characters;
    for (const char byte : title)
        characters.push_back(static_cast<unsigned char>(byte));
    return characters;
}

} // namespace

bool pspTitleIsCut(const std::string& title)
{
    return titleCharacters(title).size() > longestPspTitle;
}

std::string pspTitle(const std::string& title)
{
    std::vector<char32_t> characters = titleCharacters(title);
    if (characters.size() > longestPspTitle)
        characters.resize(longestPspTitle);
    std::string result;
    for (const char32_t character : characters)
        appendUtf8(result, character > 0xFFFF ? replacementCharacter : character);
    return result;
}
