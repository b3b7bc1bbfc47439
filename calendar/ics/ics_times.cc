/*
 * Reads DATE and DATE-TIME values into libical times and turns those into local moments,
 * comparable instants and occurrence names. TimeOf and TimesOf look up the property's zone first
 * and pass each trimmed value to Parse, which rejects malformed or impossible dates; the result
 * then goes to LocalOf, InstantOf or OccurrenceId. Throughout, a time whose zone pointer is null
 * is floating and is never shifted.
 */
#include "calendar/ics/ics_times.h"

#include <cstdio>
#include <ctime>

namespace qel {

namespace {

// LocalOf applies these bounds after conversion, while Convertible allows one year more on each
// side, since a zone shift can cross New Year: 20000101T003000Z is still 1999 west of Greenwich,
// and 2100 can become 2099 in the same way.
constexpr int kFirstLocalYear = 1901;
constexpr int kLastLocalYear = 2099;

// True for empty text too, so Parse compares lengths before it relies on this.
bool Digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects text that Digits accepted; Parse passes four digits at most, so the int cannot overflow.
int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The length chooses the form: 8 characters are a date, 15 with a T at index 8 a time. With
// date_only a time is refused, but a bare date passes without it.
std::optional<icaltimetype> Parse(std::string_view text, bool date_only, const icaltimezone* zone) {
  const bool utc = text.ends_with('Z') || text.ends_with('z');
  if (utc) text.remove_suffix(1);
  icaltimetype t = icaltime_null_time();
  if (text.size() == 8 && Digits(text) && !utc) {
    t.is_date = 1;
  } else if (!date_only && text.size() == 15 && (text[8] == 'T' || text[8] == 't') && Digits(text.substr(0, 8)) &&
             Digits(text.substr(9))) {
    t.hour = Number(text.substr(9, 2));
    t.minute = Number(text.substr(11, 2));
    // Seconds are capped here, which is why the range check below tests only hours and minutes.
    t.second = std::min(Number(text.substr(13, 2)), 59);  // a leap second
  } else {
    return std::nullopt;
  }
  t.year = Number(text.substr(0, 4));
  t.month = Number(text.substr(4, 2));
  t.day = Number(text.substr(6, 2));
  // The month is tested before icaltime_days_in_month is asked about it, so that call only gets
  // months 1 to 12.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > icaltime_days_in_month(t.month, t.year) ||
      t.hour > 23 || t.minute > 59) {
    return std::nullopt;
  }
  // A trailing Z wins over a TZID; a date gets no zone at all.
  if (!t.is_date) t.zone = utc ? icaltimezone_get_utc_timezone() : zone;
  return t;
}

const icaltimezone* ZoneOf(const IcsProperty& property, ZoneScope scope) {
  const std::optional<std::string_view> tzid = property.Param("TZID");
  return tzid ? scope.zones.Zone(*tzid, scope.calendar) : nullptr;
}

bool DateOnly(const IcsProperty& property) {
  const std::optional<std::string_view> type = property.Param("VALUE");
  return type && *type == "DATE";
}

// A zone's changes are worked out only for the years the calendar holds.
bool Convertible(const icaltimetype& t) {
  return !t.is_date && t.zone != nullptr && t.year >= kFirstLocalYear - 1 && t.year <= kLastLocalYear + 1;
}

}  // namespace

std::optional<icaltimetype> TimeOf(const IcsProperty& property, ZoneScope scope) {
  std::string_view value = property.value;
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return Parse(value, DateOnly(property), ZoneOf(property, scope));
}

std::vector<icaltimetype> TimesOf(const IcsProperty& property, ZoneScope scope) {
  std::vector<icaltimetype> times;
  const icaltimezone* zone = ZoneOf(property, scope);
  const bool date_only = DateOnly(property);
  std::string_view rest = property.value;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view value = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // Without a slash find gives npos and the whole value stays; "20270119T160000Z/PT1H" keeps the
    // part before the slash.
    value = value.substr(0, value.find('/'));  // a PERIOD's start
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    // A value that cannot be read is left out and the rest of the list still counts.
    if (const std::optional<icaltimetype> t = Parse(value, date_only, zone)) times.push_back(*t);
  }
  return times;
}

std::optional<LocalMoment> LocalOf(const icaltimetype& t) {
  LocalMoment moment;
  if (t.is_date || t.zone == nullptr) {
    moment = {static_cast<int16_t>(t.year), static_cast<int16_t>(t.month), static_cast<int16_t>(t.day),
              t.is_date == 0, static_cast<int16_t>(t.hour), static_cast<int16_t>(t.minute)};
  } else {
    if (!Convertible(t)) return std::nullopt;
    const time_t when = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return std::nullopt;
    moment = {static_cast<int16_t>(local.tm_year + 1900), static_cast<int16_t>(local.tm_mon + 1),
              static_cast<int16_t>(local.tm_mday), true, static_cast<int16_t>(local.tm_hour),
              static_cast<int16_t>(local.tm_min)};
  }
  if (moment.year < kFirstLocalYear || moment.year > kLastLocalYear) return std::nullopt;
  return moment;
}

int64_t InstantOf(const icaltimetype& t) {
  // A zoned time outside the convertible years also falls through to the fields below, so it too
  // is taken as if it were UTC.
  if (Convertible(t)) return icaltime_as_timet_with_zone(t, t.zone);
  std::tm fields{};
  fields.tm_year = t.year - 1900;
  fields.tm_mon = t.month - 1;
  fields.tm_mday = t.day;
  fields.tm_hour = t.hour;
  fields.tm_min = t.minute;
  fields.tm_sec = t.second;
  return timegm(&fields);
}

std::string OccurrenceId(const icaltimetype& t) {
  char id[80];
  if (t.is_date) {
    std::snprintf(id, sizeof id, "%04d%02d%02d", t.year, t.month, t.day);
  } else if (t.zone == nullptr) {
    std::snprintf(id, sizeof id, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  } else {
    // Going through UTC gives one occurrence the same name however it was written: 17:00 in Berlin
    // on 19 January 2027 and 16:00Z both become 20270119T160000Z.
    const time_t when = InstantOf(t);
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::snprintf(id, sizeof id, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
  }
  return id;
}

}  // namespace qel
