#pragma once

// What av writes on standard error, as far as the programs that run it read it: every
// line of av's own begins with kPrefix; a failed run ends with one line "av: <reason>",
// a converted one may carry lines that begin with kWarningPrefix.
namespace AvMessages {

inline constexpr char kPrefix[] = "av: ";
// A file converted with something the user should know (a damaged source, a cut title).
inline constexpr char kWarningPrefix[] = "av: warning:";
// The reasons that name the source begin "cannot read <source>: " or
// "cannot convert <source>: ", then the reason in plain words.
inline constexpr char kCannotRead[] = "cannot read ";
inline constexpr char kCannotConvert[] = "cannot convert ";
// What FFmpeg (and so av's reason) says when a write finds the disk full.
inline constexpr char kNoSpaceText[] = "No space left on device";

} // namespace AvMessages
