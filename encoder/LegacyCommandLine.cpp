/*
 * Turns an encoder command line in the old syntax into a LegacyRequest. parseLegacyCommandLine
 * walks the arguments once: -i and -ss are handled by name, and every other option is looked up in
 * the options table. There checkedValue checks its value against the row's ValueKind, and apply
 * stores it through the row's member pointer. Words that are no option collect as free arguments,
 * and exactly one of them, the last, must name the output. Any problem throws UsageError at once.
 */
#include "LegacyCommandLine.h"

#include "AvOptions.h"
#include "AvProgress.h"
#include "TextNumbers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <variant>

namespace {

// Tells checkedValue how to check and normalise an option's value; None marks a flag that takes no
// value.
enum class ValueKind
{
    None,
    AnyText,
    Name,
    Count,
    Level,
    SampleRate,
    Rate,
    Size,
    Aspect,
    Time
};

// The field an option sets; -y sets none, and -ss picks its field by its position.
using Target =
    std::variant<std::monostate, bool LegacyRequest::*, std::optional<int> LegacyRequest::*,
                 std::optional<std::string> LegacyRequest::*>;

// One row of the options table: the exact option name, its value kind and the field its value goes
// to.
struct LegacyOption
{
    std::string_view name;
    ValueKind kind;
    Target target;
};

// Whole numbers above this are no sensible rate, size or count and would overflow later.
constexpr int largestNumber = 100'000'000;
// Pictures per second that a video can sensibly have.
constexpr double lowestRate = 1;
constexpr double highestRate = 1000;

// ASCII digits only, so an empty text or a sign fails.
bool isDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only, no sign, up to the largest number a command line may give.
std::optional<int> optionNumber(std::string_view text)
{
    if (!isDigits(text))
        return std::nullopt;
    // A number that wholeNumber does not give, or one above largestNumber, is refused.
    const auto value = wholeNumber<int>(text);
    if (!value || *value > largestNumber)
        return std::nullopt;
    return value;
}

bool isPositiveNumber(std::string_view text)
{
    const auto value = optionNumber(text);
    return value && *value > 0;
}

// Digits with an optional fraction after a point; a comma counts as a point because the
// caller writes frame rates with the decimal separator of the user's regional settings.
std::optional<std::string> decimalNumber(std::string_view text)
{
    // Only the first point or comma splits the text. A second one lands in the fraction and fails,
    // as do ".5" and "5.", which have an empty side. "29,97" gives "29.97".
    const auto separator = text.find_first_of(".,");
    if (separator == std::string_view::npos)
        return isDigits(text) ? std::optional<std::string>(text) : std::nullopt;
    const auto whole = text.substr(0, separator);
    const auto fraction = text.substr(separator + 1);
    if (!isDigits(whole) || !isDigits(fraction))
        return std::nullopt;
    return std::string(whole) + "." + std::string(fraction);
}

bool isAboveZero(const std::string& decimal)
{
    // Meant for decimalNumber's result: any digit other than 0 makes it positive, so "0.000" is
    // not and "0.5" is.
    return decimal.find_first_not_of("0.") != std::string::npos;
}

bool isTime(std::string_view text)
{
    // Seconds ("3", "0.001") or [HH:]MM:SS with an optional fraction of a second.
    const auto point = text.find('.');
    const auto clock = text.substr(0, point);
    // The fraction follows the first point and must be plain digits, so "3." and "1.2.3" fail.
    if (point != std::string_view::npos && !isDigits(text.substr(point + 1)))
        return false;
    const auto firstColon = clock.find(':');
    if (firstColon == std::string_view::npos)
        return isDigits(clock);
    const auto lastColon = clock.rfind(':');
    const auto seconds = clock.substr(lastColon + 1);
    const auto minutes = clock.substr(firstColon + 1, lastColon - firstColon - 1);
    const auto leading = clock.substr(0, firstColon);
    // "MM:SS": "1:30" passes. The leading part has no size limit; the seconds may have at most two
    // digits.
    if (firstColon == lastColon)
        return isDigits(leading) && isDigits(seconds) && seconds.size() <= 2;
    // "HH:MM:SS": with three or more colons, the middle part holds a colon and fails isDigits, so
    // "1:2:3:4" is refused.
    return isDigits(leading) && isDigits(minutes) && minutes.size() <= 2 && isDigits(seconds) &&
           seconds.size() <= 2;
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Returns the value to store or throws UsageError naming the option. Only Rate and a decimal
// Aspect come back rewritten, with a point in place of a comma.
std::string checkedValue(const LegacyOption& option, const std::string& value)
{
    const std::string name(option.name);
    switch (option.kind) {
    case ValueKind::None:
        break;
    case ValueKind::AnyText:
        // A title may be empty or hold anything, blanks and quotes included.
        return value;
    case ValueKind::Name:
        if (value.empty())
            throw UsageError(name + " needs a value");
        return value;
    case ValueKind::Count:
        if (!isPositiveNumber(value))
            throw UsageError(name + " needs a whole number above 0, not " + quoted(value));
        return value;
    case ValueKind::Level:
        if (!optionNumber(value))
            throw UsageError(name + " needs a whole number, not " + quoted(value));
        return value;
    case ValueKind::SampleRate:
        if (!optionNumber(value))
            throw UsageError(name + " needs a rate in Hz, or 0 for the source's own, not " +
                             quoted(value));
        return value;
    case ValueKind::Rate:
        if (const auto rate = decimalNumber(value); rate && isAboveZero(*rate)) {
            // FFmpeg dies of a division by zero on a tiny rate and refuses a huge one.
            const double frames = std::strtod(rate->c_str(), nullptr);
            // Both ends are allowed: "1" and "1000" pass, while "0.5" and "1000.5" do not.
            if (frames < lowestRate || frames > highestRate)
                throw UsageError(name + " needs a frame rate from 1 to 1000, not " + quoted(value));
            return *rate;
        }
        throw UsageError(name + " needs a frame rate such as 29.97, not " + quoted(value));
    case ValueKind::Size: {
        const auto x = value.find('x');
        // Only a lower-case "x" splits, at its first occurrence, so "320X240" and "320x240x2" are
        // refused.
        if (x != std::string::npos && isPositiveNumber(std::string_view(value).substr(0, x)) &&
            isPositiveNumber(std::string_view(value).substr(x + 1)))
            return value;
        throw UsageError(name + " needs a frame size such as 320x240, not " + quoted(value));
    }
    case ValueKind::Aspect: {
        const auto colon = value.find(':');
        // The value is either two positive whole numbers around a colon, kept as written, or one
        // decimal above zero, stored in its point form: "16:9" stays, and "1,7778" becomes
        // "1.7778".
        if (colon != std::string::npos
                ? isPositiveNumber(std::string_view(value).substr(0, colon)) &&
                      isPositiveNumber(std::string_view(value).substr(colon + 1))
                : decimalNumber(value) && isAboveZero(*decimalNumber(value)))
            return colon != std::string::npos ? value : *decimalNumber(value);
        throw UsageError(name + " needs an aspect ratio such as 4:3, not " + quoted(value));
    }
    case ValueKind::Time:
        if (isTime(value))
            return value;
        throw UsageError(name + " needs a time such as 3 or 00:00:03.5, not " + quoted(value));
    }
    return value;
}

using R = LegacyRequest;

// Options are looked up by exact name, and a later value for the same option replaces an earlier
// one. A row without a target stores nothing through apply; -ss is routed by its position in
// parseLegacyCommandLine instead.
const std::array<LegacyOption, 22> options{{
    {AvOptions::kBitExact, ValueKind::None, &R::bitExact},
    {AvOptions::kFourMotionVectors, ValueKind::None, &R::fourMotionVectors},
    {AvOptions::kVideoStats, ValueKind::None, &R::videoStats},
    {AvProgress::kOption, ValueKind::None, &R::reportProgress},
    // av never asks before replacing a file, so -y changes nothing.
    {AvOptions::kOverwrite, ValueKind::None, {}},
    {AvOptions::kTitle, ValueKind::AnyText, &R::title},
    {AvOptions::kVideoCodec, ValueKind::Name, &R::videoCodec},
    {AvOptions::kAudioCodec, ValueKind::Name, &R::audioCodec},
    {AvOptions::kFormat, ValueKind::Name, &R::format},
    {AvOptions::kKeyframeInterval, ValueKind::Count, &R::keyframeInterval},
    {AvOptions::kVideoFrames, ValueKind::Count, &R::videoFrames},
    {AvOptions::kVideoKbps, ValueKind::Count, &R::videoKbps},
    {AvOptions::kAudioKbps, ValueKind::Count, &R::audioKbps},
    {AvOptions::kChannels, ValueKind::Count, &R::channels},
    {AvOptions::kSampleRate, ValueKind::SampleRate, &R::sampleRate},
    {AvOptions::kMuxVideoKbps, ValueKind::Count, &R::muxVideoKbps},
    {AvOptions::kVolumePercent, ValueKind::Level, &R::volumePercent},
    {AvOptions::kFrameRate, ValueKind::Rate, &R::frameRate},
    {AvOptions::kFrameSize, ValueKind::Size, &R::frameSize},
    {AvOptions::kAspect, ValueKind::Aspect, &R::aspect},
    {AvOptions::kDuration, ValueKind::Time, &R::duration},
    {AvOptions::kStart, ValueKind::Time, {}},
}};

// The int fields read their number again with optionNumber. Each has kind Count, Level or
// SampleRate in the table, which checkedValue accepts only when optionNumber gives a number. A
// flag is set whatever value it gets.
void apply(LegacyRequest& request, const Target& target, const std::string& value)
{
    struct Setter
    {
        LegacyRequest& request;
        const std::string& value;
        void operator()(std::monostate) const {}
        void operator()(bool LegacyRequest::*flag) const { request.*flag = true; }
        void operator()(std::optional<int> LegacyRequest::*number) const
        {
            request.*number = *optionNumber(value);
        }
        void operator()(std::optional<std::string> LegacyRequest::*text) const
        {
            request.*text = value;
        }
    };
    std::visit(Setter{request, value}, target);
}

const LegacyOption* findOption(std::string_view name)
{
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const LegacyOption& o) { return o.name == name; });
    return found == options.end() ? nullptr : &*found;
}

bool looksLikeOption(const std::string& argument)
{
    // A lone "-" and an empty text count as free arguments, while "-5" reads as an option and is
    // refused as unknown.
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

LegacyRequest parseLegacyCommandLine(const std::vector<std::string>& arguments)
{
    LegacyRequest request;
    bool inputSeen = false;
    std::vector<std::string> freeArguments;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!looksLikeOption(argument)) {
            freeArguments.push_back(argument);
            continue;
        }
        if (argument == AvOptions::kInput) {
            // The next argument is taken as the file name even when it starts with "-". An empty
            // name is refused, as is a second -i.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                throw UsageError("-i needs a file name");
            if (inputSeen)
                throw UsageError("only one input file (-i) can be given");
            request.input = arguments[++i];
            inputSeen = true;
            continue;
        }
        const LegacyOption* option = findOption(argument);
        if (!option)
            throw UsageError("unknown option " + quoted(argument));
        if (option->kind == ValueKind::None) {
            apply(request, option->target, {});
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(argument + " needs a value");
        // The value is consumed whatever it looks like, so a value starting with "-" is judged by
        // its kind and not read as the next option.
        const std::string value = checkedValue(*option, arguments[++i]);
        // A length made only of zeros, points and colons, such as "0" or "00:00:00.0", asks for
        // nothing and is refused.
        if (argument == "-t" && value.find_first_not_of("0.:") == std::string::npos)
            throw UsageError("-t " + value + " asks for nothing: the length must be above 0");
        // A seek before -i moves the input and one after it moves the output; a repeated seek on
        // the same side keeps the last value.
        if (argument == "-ss")
            (inputSeen ? request.outputSeek : request.inputSeek) = value;
        else
            apply(request, option->target, value);
    }
    if (!inputSeen)
        throw UsageError("no input file (-i)");
    // The last free argument is the output, and it may not be empty.
    if (freeArguments.empty() || freeArguments.back().empty())
        throw UsageError("no output file");
    // Extra free arguments are an error, and the message names the first of them.
    if (freeArguments.size() > 1)
        throw UsageError("unexpected argument " + quoted(freeArguments.front()) +
                         " (only the last one names the output file)");
    request.output = freeArguments.back();
    return request;
}
