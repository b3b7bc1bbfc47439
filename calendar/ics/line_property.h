#pragma once
// X-QEL-LINE, our own property: the schedule line an event or to-do was
// exported from, so that an import gives back every byte of it. Its value
// is the line in UTF-8 (CP437's glyphs) as TEXT, with "%" as %25, the
// control bytes 00h-1Fh and 7Fh as %XX, and a blank at either end as %20:
// other programs trim blanks at a value's ends, and cut at a NUL.

#include <string>
#include <string_view>

namespace qel {

inline constexpr std::string_view kProductId = "-//QEL desktop//qelcldr//EN";
inline constexpr std::string_view kLineProperty = "X-QEL-LINE";
// On a series' lines (in QELCLDR.REP and in our export): the occurrence
// each stands for.
inline constexpr std::string_view kOccurrenceParam = "X-QEL-OCCURRENCE";
// On the lines of our export: the line's place in the schedule file, so that
// an import files our own lines in their order again (the order of a day's
// lines decides which is its centre-screen reminder).
inline constexpr std::string_view kPositionParam = "X-QEL-AT";

// The property value of a CP437 line.
std::string LineValue(std::string_view line);
// The CP437 line of a property value as written (TEXT escapes still in).
std::string LineOfValue(std::string_view value);

// Unfolded iCalendar text (lines ended by LF) less its X-QEL-LINE lines.
std::string WithoutOurLines(std::string_view text);

}  // namespace qel
