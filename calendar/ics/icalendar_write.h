#pragma once
// The schedule as iCalendar (RFC 5545) for phone and mail calendars, item
// by item: the lines an import made of one repeating event (QELCLDR.REP
// knows them) as that event with its rule; every other dated line as an
// event of its day (timed with its end when its text starts HH:MM or
// HH:MM-HH:MM, in the local zone with its VTIMEZONE; the place after " @ "
// as LOCATION), a yearly line with a yearly rule from its day last year
// (the first year a calendar holds), a note as a to-do. Each of these keeps
// its line in X-QEL-LINE, so an import gives it back to the letter; their
// UIDs come from the line, so they stay the same from one export to the
// next.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/local_zone.h"

namespace qel {

struct ExportedItem {
  std::string uid;                 // the series' own, or qel-HASH-N@qelcldr of the line
  std::vector<std::string> lines;  // the schedule lines it stands for
  std::string components;          // its VEVENTs or VTODO, folded, CR LF
  // The VTIMEZONEs they name, folded, CR LF; shared by the items that name
  // the same.
  std::vector<std::shared_ptr<const std::string>> zones;
};

struct ExportSetting {
  int16_t current_year = 0;
  std::string dtstamp;  // the export's moment in UTC, 20261221T090000Z
  LocalZone zone;
};

// Every line of the schedule file's bytes (a line typed as UTF-8 read as
// such) as the items above; the series of QELCLDR.REP's bytes whose lines
// are all gone stay out, those with some gone get an EXDATE for each.
std::vector<ExportedItem> ItemsOfSchedule(std::string schedule_bytes, std::string_view series_bytes,
                                          const ExportSetting& setting);

// One VCALENDAR of the items, each VTIMEZONE once.
std::string IcalendarOfItems(const std::vector<ExportedItem>& items);

}  // namespace qel
