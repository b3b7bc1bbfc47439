#pragma once
// Two rewrites of QELCLDR.SKD made from the same file put together: what
// another program wrote since the calendar read the file (theirs) and what
// the calendar holds now (mine), both from that file (base). Lines are
// what a load files: empty lines left out, cut to 78 characters, the end
// marker last; a line counts as often as it stands.

#include <string>
#include <string_view>

namespace qel {

// Every line either side added is kept (a line both added, once), a line
// either side deleted goes, a line kept by both stays: an edit is the old
// line deleted and the new one added, so two edits of one line keep both
// new lines. Mine come first in their order, then theirs that mine lack;
// "<*>" ends the text, and the bytes after a Ctrl-Z are theirs when they
// changed them, else mine.
std::string MergeScheduleTexts(std::string_view base, std::string_view mine, std::string_view theirs);

}  // namespace qel
