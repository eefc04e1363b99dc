#include "SoundRate.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr std::array<int, 3> offeredRates{24000, 44100, 48000};
constexpr int usualRate = 44100;

} // namespace

int keptSampleRate(std::optional<int> sourceRate)
{
    if (sourceRate &&
        std::find(offeredRates.begin(), offeredRates.end(), *sourceRate) != offeredRates.end())
        return *sourceRate;
    return usualRate;
}

std::vector<std::string> soundRateArguments(const std::string& inputUrl)
{
    return {"-v",  "error",   "-select_streams", "a:0", "-show_entries", "stream=sample_rate",
            "-of", "csv=p=0", inputUrl};
}

std::optional<int> parseSoundRate(const std::string& listing)
{
    const std::string firstLine = listing.substr(0, listing.find('\n'));
    const std::string column = firstLine.substr(0, firstLine.find(','));
    int rate = 0;
    const auto [end, error] = std::from_chars(column.data(), column.data() + column.size(), rate);
    if (column.empty() || error != std::errc() || end != column.data() + column.size() || rate <= 0)
        return std::nullopt;
    return rate;
}
