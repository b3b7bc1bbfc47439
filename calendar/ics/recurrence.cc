#include "calendar/ics/recurrence.h"

#include <algorithm>
#include <memory>
#include <set>

#include "calendar/ics/ics_rule.h"

namespace qel {

namespace {

// A rule counted from its start (COUNT) that has made this many dates
// without reaching the window's end is not counted further (daily for
// four years is 1,461).
constexpr int kIterationsPerRule = 20'000;
// Five a day for every day of the widest span.
constexpr size_t kMostOccurrences = 4 * 366 * 5;
// How long before the window an occurrence may start and still reach into it.
constexpr int kReachDays = 31;

struct IteratorFree {
  void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

// A day of the event's own dates, for comparing with the window's bounds:
// the zones' offsets are far smaller than the margins.
int DayKey(const icaltimetype& t) { return t.year * 10000 + t.month * 100 + t.day; }

icaltimetype OnDay(icaltimetype t, int year, int month, int day) {
  t.year = year;
  t.month = month;
  t.day = day;
  return t;
}

bool Gregorian(const char* scale) { return scale == nullptr || SameIcsName(scale, "GREGORIAN"); }

// The starts one RRULE gives from `low` to `high`; goes_on when it has
// more after them.
void ExpandRule(const icalrecurrencetype& read, const icaltimetype& start, const icaltimetype& low,
                const icaltimetype& high, Occurrences& out) {
  icalrecurrencetype rule = read;
  // Without a COUNT the rule is cut at the window's end and started at its
  // beginning, so libical never looks for dates outside it.
  if (rule.count == 0) {
    if (!icaltime_is_null_time(rule.until) && icaltime_compare(rule.until, low) < 0) return;
    if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, high) > 0) {
      out.goes_on = true;
      rule.until = high;
    }
  }
  const std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(icalrecur_iterator_new(rule, start));
  if (!iterator) return;
  if (rule.count == 0 && DayKey(start) < DayKey(low)) icalrecur_iterator_set_start(iterator.get(), low);
  for (int made = 0;; ++made) {
    if (made == kIterationsPerRule) {
      out.goes_on = true;
      out.cut = true;
      return;
    }
    const icaltimetype next = icalrecur_iterator_next(iterator.get());
    if (icaltime_is_null_time(next)) return;
    if (DayKey(next) > DayKey(high)) {
      out.goes_on = true;
      return;
    }
    if (DayKey(next) >= DayKey(low)) out.starts.push_back(next);
  }
}

// An EXDATE takes out the occurrence at its moment; one that is a date
// takes out the occurrences of that day.
void TakeOutExceptions(const std::vector<icaltimetype>& exceptions, std::vector<icaltimetype>& starts) {
  if (exceptions.empty()) return;
  std::set<int64_t> instants;
  std::set<int> days;
  for (const icaltimetype& t : exceptions) {
    if (t.is_date) days.insert(DayKey(t));
    instants.insert(InstantOf(t));
  }
  std::erase_if(starts, [&](const icaltimetype& t) { return instants.contains(InstantOf(t)) || days.contains(DayKey(t)); });
}

}  // namespace

Occurrences OccurrencesOf(const IcsDocument& document, const IcsComponent& event, const icaltimetype& start,
                          ZoneScope scope, const ImportWindow& window) {
  Occurrences out;
  // Two days' margin at the end for the zones, a month at the start for
  // events that reach into the window.
  icaltimetype low = OnDay(start, window.first_year, 1, 1);
  icaltime_adjust(&low, -kReachDays, 0, 0, 0);
  const icaltimetype high = OnDay(start, window.last_year + 1, 1, 2);
  std::vector<icaltimetype> exceptions;
  for (const IcsProperty& property : document.Properties(event)) {
    if (property.Is("EXDATE")) {
      const std::vector<icaltimetype> times = TimesOf(property, scope);
      exceptions.insert(exceptions.end(), times.begin(), times.end());
    } else if (property.Is("RDATE")) {
      for (const icaltimetype& t : TimesOf(property, scope)) {
        if (DayKey(t) > DayKey(high)) {
          out.goes_on = true;
        } else if (DayKey(t) >= DayKey(low)) {
          out.starts.push_back(t);
        }
      }
    } else if (property.Is("RRULE")) {
      const IcsRule parsed(property.value);
      const icalrecurrencetype& rule = parsed.get();
      if (!parsed.valid()) continue;
      if (!Gregorian(rule.rscale)) {
        out.expansion = Expansion::kOtherCalendar;
        out.scale = rule.rscale;
      } else if (rule.freq == ICAL_HOURLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
                 rule.freq == ICAL_SECONDLY_RECURRENCE) {
        out.expansion = Expansion::kTooOften;
      }
      if (out.expansion != Expansion::kDates) break;
      ExpandRule(rule, start, low, high, out);
    }
  }
  if (out.expansion != Expansion::kDates) {
    out.starts.clear();
    return out;
  }
  TakeOutExceptions(exceptions, out.starts);
  // In time order, each moment once; the instants worked out once each.
  std::vector<std::pair<int64_t, icaltimetype>> timed;
  timed.reserve(out.starts.size());
  for (const icaltimetype& t : out.starts) timed.emplace_back(InstantOf(t), t);
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  timed.erase(std::unique(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              timed.end());
  out.starts.clear();
  for (const auto& [instant, t] : timed) out.starts.push_back(t);
  if (out.starts.size() > kMostOccurrences) {
    out.starts.resize(kMostOccurrences);
    out.goes_on = true;
    out.cut = true;
  }
  return out;
}

bool PlainlyYearly(const IcsDocument& document, const IcsComponent& event, const icaltimetype& start) {
  int rules = 0;
  for (const IcsProperty& property : document.Properties(event)) {
    if (property.Is("RDATE") || property.Is("EXDATE")) return false;
    if (!property.Is("RRULE")) continue;
    const IcsRule parsed(property.value);
    const icalrecurrencetype& rule = parsed.get();
    ++rules;
    const auto only = [](const short* list, int value) {
      return list[0] == ICAL_RECURRENCE_ARRAY_MAX || (list[0] == value && list[1] == ICAL_RECURRENCE_ARRAY_MAX);
    };
    const auto none = [](const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; };
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1 || rule.count != 0 ||
        !icaltime_is_null_time(rule.until) || !Gregorian(rule.rscale) || !none(rule.by_day) ||
        !none(rule.by_year_day) || !none(rule.by_week_no) || !none(rule.by_set_pos) || !none(rule.by_hour) ||
        !none(rule.by_minute) || !none(rule.by_second) || !only(rule.by_month, start.month) ||
        !only(rule.by_month_day, start.day)) {
      return false;
    }
  }
  return rules == 1;
}

}  // namespace qel
