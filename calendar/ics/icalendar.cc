/*
 * Runs the import and the export in one call each: iCalendar text is read into items and filed, or
 * a schedule's bytes become items and then text.
 */
#include "calendar/ics/icalendar.h"

#include <ctime>

#include "calendar/ics/icalendar_read.h"
#include "calendar/ics/icalendar_write.h"
#include "calendar/ics/local_zone.h"

namespace qel {

PlacedCounts ImportIcalendar(Schedule& schedule, std::string_view ics) {
  return PlaceImported(schedule, ReadIcalendar(ics, schedule.CurrentYear).items);
}

std::string ExportIcalendar(std::string schedule_bytes, int16_t current_year) {
  const time_t now = std::time(nullptr);
  std::tm utc{};
  // UTC, as the Z ending the stamp says.
  gmtime_r(&now, &utc);
  char stamp[80];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return IcalendarOfItems(ItemsOfSchedule(std::move(schedule_bytes), "", {current_year, stamp, SystemZone()}));
}

}  // namespace qel
