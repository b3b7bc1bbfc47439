#pragma once
// A repeating event's rule in words, for the note that stands for the
// occurrences an import does not make: "Every 2 weeks on TUE", "Every
// month on the last FRI", "Every year in MAR on day 25".

#include <libical/ical.h>

#include <string>

namespace qel {

// The rule's frequency, interval and BY parts, in that order; "by the
// HEBREW calendar" for another RSCALE. Its COUNT and UNTIL are not in it.
std::string RuleInWords(const icalrecurrencetype& rule);

// " until 30JUN29", ", 10 times", or "" for a rule without an end.
std::string RuleEndInWords(const icalrecurrencetype& rule);

}  // namespace qel
