#pragma once

#include <QtGlobal>

// How long something may take at the most before a test calls it hung. The sanitizer
// build runs several times slower, so its limits are wider; a limit only catches a hang,
// speed itself is measured in the benchmarks.
namespace TimeLimits {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr int kSlowdown = 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
inline constexpr int kSlowdown = 5;
#else
inline constexpr int kSlowdown = 1;
#endif
#else
inline constexpr int kSlowdown = 1;
#endif

// A limit in milliseconds measured on the ordinary build.
constexpr qint64 Within(qint64 milliseconds)
{
    return milliseconds * kSlowdown;
}

} // namespace TimeLimits
