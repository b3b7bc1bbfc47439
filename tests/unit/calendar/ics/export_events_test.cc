// What the export makes of one dated line: a timed event only when the
// text starts with a real time of day, HH:MM from 00:00 to 23:59; any other
// line, 24:00 among them, is an all-day event with its whole text as the
// summary.

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <string>

#include "calendar/ics/icalendar.h"
#include "tests/support/case_names.h"

namespace qel {
namespace {

struct Case {
  const char* name;
  const char* line;
  bool timed;
  int hour;
  int minute;
  const char* summary;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << ": \"" << c.line << "\""; }

const Case kCases[] = {
    {"a time of day", "21DEC26  14:30 Team meeting", true, 14, 30, "Team meeting"},
    {"midnight", "21DEC26  00:00 New day", true, 0, 0, "New day"},
    {"the last minute", "21DEC26  23:59 Last call", true, 23, 59, "Last call"},
    {"24:00", "21DEC26  24:00 Party", false, 0, 0, "24:00 Party"},
    {"minute 60", "21DEC26  23:60 Odd", false, 0, 0, "23:60 Odd"},
    {"hour 25", "21DEC26  25:00 Late", false, 0, 0, "25:00 Late"},
    {"one digit for the hour", "21DEC26  9:30 Early", false, 0, 0, "9:30 Early"},
    {"no time", "21DEC26  Lunch", false, 0, 0, "Lunch"},
};

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

class ExportedEvent : public testing::TestWithParam<Case> {};

TEST_P(ExportedEvent, StartsAtItsTimeOfDayOrIsAllDay) {
  const Case& c = GetParam();
  const std::string ics = ExportIcalendar(std::string(c.line) + "\r\n<*>\r\n", 2026);
  const std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(ics.c_str()));
  ASSERT_NE(root, nullptr) << ics;
  icalcomponent* event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
  ASSERT_NE(event, nullptr) << ics;
  EXPECT_EQ(icalcomponent_count_errors(root.get()), 0) << ics;
  const icaltimetype start = icalcomponent_get_dtstart(event);
  EXPECT_EQ(start.year * 10000 + start.month * 100 + start.day, 20261221) << ics;
  EXPECT_EQ(start.is_date == 0, c.timed) << ics;
  if (c.timed) {
    EXPECT_EQ(start.hour, c.hour) << ics;
    EXPECT_EQ(start.minute, c.minute) << ics;
  }
  EXPECT_STREQ(icalcomponent_get_summary(event), c.summary) << ics;
}

INSTANTIATE_TEST_SUITE_P(Lines, ExportedEvent, testing::ValuesIn(kCases), testing_support::CaseName());

}  // namespace
}  // namespace qel
