/*
 * Estimates what a file's time zones would cost before any is expanded, then resolves TZIDs to
 * libical zones. The constructor notes each VTIMEZONE under its calendar and TZID and has
 * CheckZone count the changes of each distinct text until one is refused. Zone parses a definition
 * when it is first asked for and keeps it in read_, whose zones the destructor frees. The document
 * is held by reference and defined_ points into its components, so it must outlive this object and
 * stay unmoved.
 */
#include "calendar/ics/ics_zones.h"

#include <algorithm>
#include <charconv>

#include "calendar/ics/ics_rule.h"

namespace qel {

namespace {

// No time is worked out past this year: the calendar's dates end in 2099.
constexpr int64_t kLastZoneYear = 2100;
// A real zone makes a few hundred changes from 1601 (where Outlook starts
// them) to 2100; libical takes some 15 us for each.
constexpr int64_t kChangesPerZone = 20'000;
// Zones that each pass their own limit can still add up: six of 19,000 changes make 114,000 and
// refuse the file.
constexpr int64_t kChangesPerFile = 100'000;

// Counts the entries of one of libical's BY arrays, which end at the ICAL_RECURRENCE_ARRAY_MAX
// marker; the bound N covers an array filled to its end.
template <size_t N>
int64_t Listed(const short (&list)[N]) {
  int64_t n = 0;
  while (static_cast<size_t>(n) < N && list[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
  return n;
}

// At most how many times a year the rule fires: what its frequency gives,
// times what each BY part can add (a BYDAY without a position can hit
// every week of a month).
int64_t PerYear(const icalrecurrencetype& rule) {
  const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
  const int64_t months = Listed(rule.by_month);
  int64_t per_year = yearly ? 1 : rule.freq == ICAL_MONTHLY_RECURRENCE ? 12 : rule.freq == ICAL_WEEKLY_RECURRENCE ? 53 : 366;
  // BYMONTH multiplies a yearly rule only; for the shorter frequencies it can only take firings
  // away.
  if (yearly) per_year *= std::max<int64_t>(1, months);
  int64_t days = 0;
  for (int64_t i = 0; i < Listed(rule.by_day); ++i) {
    // "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU" counts 1, as the position picks one Sunday. A plain SU
    // counts 5 in a given month, or 53 when a yearly rule names no month.
    days += icalrecurrencetype_day_position(rule.by_day[i]) != 0 ? 1 : yearly && months == 0 ? 53 : 5;
  }
  const int64_t month_days = Listed(rule.by_month_day) * (yearly && months == 0 ? 12 : 1);
  // An absent part counts 1, as a factor of 0 would wipe out the whole estimate.
  for (const int64_t n : {days, month_days, Listed(rule.by_year_day), Listed(rule.by_week_no), Listed(rule.by_hour),
                          Listed(rule.by_minute), Listed(rule.by_second)}) {
    per_year *= std::max<int64_t>(1, n);
  }
  return per_year;
}

// A value that does not start with four digits gives year 1, the longest span, so an unreadable
// start raises the estimate instead of lowering it.
int YearOf(std::string_view value) {
  int year = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + std::min<size_t>(4, value.size()), year);
  return error == std::errc() && end == value.data() + 4 ? year : 1;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

IcsZones::IcsZones(const IcsDocument& document) : document_(document) {
  const auto note = [&](const IcsComponent& zone, const IcsComponent* calendar) {
    if (!zone.Is("VTIMEZONE")) return;
    const std::optional<IcsProperty> tzid = document_.Property(zone, "TZID");
    if (!tzid) return;
    // emplace keeps the first definition when a calendar defines the same TZID twice.
    defined_.emplace(std::make_pair(calendar, std::string(tzid->value)), &zone);
    if (refusal_.empty() && !read_.contains(zone.text)) {
      // The null entry marks this text as counted but not yet parsed, so identical copies add to
      // changes_ only once.
      read_.emplace(std::string(zone.text), nullptr);
      CheckZone(zone);
    }
  };
  for (const IcsComponent& top : document.components()) {
    note(top, nullptr);
    for (const IcsComponent& inner : top.children) note(inner, &top);
  }
}

IcsZones::~IcsZones() {
  for (const auto& [text, zone] : read_) {
    // Null entries belong to zones that were never asked for or that libical could not use.
    if (zone != nullptr) icaltimezone_free(zone, 1);
  }
}

// Needs a zone with a TZID, which the constructor has made sure of.
void IcsZones::CheckZone(const IcsComponent& zone) {
  const std::string name = Quoted(document_.Property(zone, "TZID")->value);
  int64_t changes = 0;
  for (const IcsComponent& observance : zone.children) {
    const std::optional<IcsProperty> start = document_.Property(observance, "DTSTART");
    const int first_year = start ? YearOf(start->value) : 1;
    for (const IcsProperty& property : document_.Properties(observance)) {
      // A list has one value more than it has commas: "a,b,c" adds 1 + 2 = 3.
      if (property.Is("RDATE")) changes += 1 + std::count(property.value.begin(), property.value.end(), ',');
      if (!property.Is("RRULE")) continue;
      const IcsRule parsed(property.value);
      const icalrecurrencetype& rule = parsed.get();
      if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
          rule.freq == ICAL_HOURLY_RECURRENCE) {
        refusal_ = "time zone " + name + " changes more often than daily (" + std::string(property.value) +
                   "): no real time zone does";
        return;
      }
      if (rule.freq == ICAL_NO_RECURRENCE) continue;
      const int64_t last_year = icaltime_is_null_time(rule.until) ? kLastZoneYear
                                                                  : std::min<int64_t>(rule.until.year, kLastZoneYear);
      // A yearly rule from 1601 without an end gives 1 * (2100 - 1601 + 1) = 500 firings, or 250
      // with an interval of 2. The lower bounds of 1 keep a rule that ends before it starts from
      // counting negative, and keep the division from meeting a zero.
      int64_t fires = PerYear(rule) * std::max<int64_t>(1, last_year - first_year + 1) / std::max<short>(1, rule.interval);
      if (rule.count > 0) fires = std::min<int64_t>(fires, rule.count);
      changes += fires;
    }
    if (changes > kChangesPerZone) break;
  }
  changes_ += changes;
  if (changes > kChangesPerZone) {
    refusal_ = "time zone " + name + " would change some " + std::to_string(changes) +
               " times up to 2100: no real time zone does";
  } else if (changes_ > kChangesPerFile) {
    refusal_ = "its time zones would change some " + std::to_string(changes_) + " times up to 2100, too many to work out";
  }
}

std::string_view IcsZones::Definition(std::string_view tzid, const IcsComponent* calendar) const {
  const auto defined = defined_.find(std::make_pair(calendar, std::string(tzid)));
  return defined != defined_.end() ? defined->second->text : std::string_view();
}

icaltimezone* IcsZones::Zone(std::string_view tzid, const IcsComponent* calendar) {
  const auto defined = defined_.find(std::make_pair(calendar, std::string(tzid)));
  if (defined != defined_.end()) {
    const auto read = read_.find(defined->second->text);
    if (read != read_.end() && read->second != nullptr) return read->second;
    icalcomponent* component = icalparser_parse_string(std::string(defined->second->text).c_str());
    icaltimezone* zone = nullptr;
    if (component != nullptr && icalcomponent_isa(component) == ICAL_VTIMEZONE_COMPONENT) {
      zone = icaltimezone_new();
      // On success the zone owns the component, so freeing the zone later releases both.
      if (icaltimezone_set_component(zone, component) == 0) {
        icaltimezone_free(zone, 1);
        zone = nullptr;
      }
    } else if (component != nullptr) {
      icalcomponent_free(component);
    }
    read_[std::string(defined->second->text)] = zone;
    if (zone != nullptr) return zone;
  }
  // The system's zone data by name, also under a prefix such as Mozilla's
  // "/mozilla.org/20050126_1/Europe/Berlin".
  for (std::string_view name = tzid; !name.empty();) {
    // Each round drops the text up to the first slash, so the Mozilla name above comes down to
    // "Europe/Berlin" on the fourth try. Zones found here belong to libical and stay out of read_,
    // or the destructor would free them.
    const std::string location(name);
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(location.c_str())) return zone;
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone_from_tzid(location.c_str())) return zone;
    const size_t slash = name.find('/');
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
  }
  unknown_.emplace(tzid);
  return nullptr;
}

}  // namespace qel
