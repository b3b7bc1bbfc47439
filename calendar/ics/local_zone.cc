/*
 * Finds the name of the machine's time zone and builds a VTIMEZONE for it from libical's data.
 * SystemZone takes the name from SystemZoneName and the text from ZoneDefinition; it returns an
 * empty LocalZone both for UTC and for a name libical has no zone for.
 */
#include "calendar/ics/local_zone.h"

#include <libical/ical.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>

namespace qel {

namespace {

constexpr std::string_view kZoneInfo = "zoneinfo/";
constexpr std::array<std::string_view, 10> kUtcNames = {"UTC",    "Etc/UTC",       "UCT",      "Etc/UCT", "GMT",
                                                        "Etc/GMT", "Universal",    "Etc/Universal", "Zulu", "Etc/Zulu"};

// The name after ".../zoneinfo/" in a path, or the text itself.
std::string NameOf(std::string_view text) {
  // "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; a plain zone name passes unchanged.
  const size_t at = text.rfind(kZoneInfo);
  return std::string(at == std::string_view::npos ? text : text.substr(at + kZoneInfo.size()));
}

// TZ comes first, as it does for the C library's local time, then the link /etc/localtime, then
// /etc/timezone.
std::string SystemZoneName() {
  if (const char* tz = std::getenv("TZ")) {
    std::string_view name = tz;
    if (name.starts_with(':')) name.remove_prefix(1);
    // TZ set but empty means UTC, unlike TZ not set at all.
    return name.empty() ? "UTC" : NameOf(name);
  }
  std::array<char, 512> target{};
  const ssize_t length = readlink("/etc/localtime", target.data(), target.size() - 1);
  // readlink writes no ending NUL, so its length bounds the name. It fails when /etc/localtime is
  // a plain file, and /etc/timezone is tried next.
  if (length > 0) return NameOf(std::string_view(target.data(), static_cast<size_t>(length)));
  std::ifstream timezone("/etc/timezone");
  std::string name;
  std::getline(timezone, name);
  return name;
}

}  // namespace

std::string ZoneDefinition(std::string_view name) {
  const std::string location(name);
  icaltimezone* zone = icaltimezone_get_builtin_timezone(location.c_str());
  if (zone == nullptr || zone == icaltimezone_get_utc_timezone()) return {};
  // Works on a clone because the built-in zone's component is libical's own: cutting and renaming
  // that one would change the zone for later users in the process.
  icalcomponent* component = icalcomponent_new_clone(icaltimezone_get_component(zone));
  if (component == nullptr) return {};
  // The changes since 1970 are all a reader needs of the zone; libical's
  // own TZID carries a prefix of its own, other programs know the name.
  icaltimezone_truncate_vtimezone(component, icaltime_from_string("19700101T000000Z"), icaltime_null_time(), 1);
  if (icalproperty* tzid = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY)) {
    icalproperty_set_tzid(tzid, location.c_str());
  }
  char* text = icalcomponent_as_ical_string_r(component);
  std::string definition = text != nullptr ? text : "";
  // The _r call hands over a malloc'd string, which is the caller's to free.
  std::free(text);
  icalcomponent_free(component);
  return definition;
}

LocalZone SystemZone() {
  const std::string name = SystemZoneName();
  for (const std::string_view utc : kUtcNames) {
    if (name == utc) return {};
  }
  std::string definition = ZoneDefinition(name);
  if (definition.empty()) return {};
  return {name, std::move(definition)};
}

}  // namespace qel
