#pragma once
// An RRULE value as libical reads it, owning the RSCALE name libical copies
// out for it.

#include <libical/ical.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace qel {

class IcsRule {
 public:
  explicit IcsRule(std::string_view value) : rule_(icalrecurrencetype_from_string(std::string(value).c_str())) {}
  ~IcsRule() { std::free(rule_.rscale); }
  IcsRule(const IcsRule&) = delete;
  IcsRule& operator=(const IcsRule&) = delete;

  const icalrecurrencetype& get() const { return rule_; }
  // A rule libical could read.
  bool valid() const { return rule_.freq != ICAL_NO_RECURRENCE; }

 private:
  icalrecurrencetype rule_;
};

}  // namespace qel
