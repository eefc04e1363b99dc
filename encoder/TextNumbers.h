#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// A whole number in decimal digits, with an optional minus sign, that is the whole text;
// nothing when the text is empty, holds anything more or the number does not fit.
template <typename Number> std::optional<Number> wholeNumber(std::string_view text)
{
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
