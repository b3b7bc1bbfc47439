#include "common/schedule_lines.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// The one yearly rule the store, the day display and the reminders share:
// a short line is never yearly, and the day and month must both match.
TEST(ScheduleLines, YearlyLinesOfADay) {
  struct Case {
    const char* line;
    bool yearly;
    bool of_07jan91;
  };
  const Case cases[] = {
      {"07JAN  Birthday", true, true},
      {"07JAN  ", true, true},
      {"07JAN ", false, false},  // column 7 missing
      {"07JAN91  Dentist", false, false},
      {"07JAN9   not yearly", false, false},
      {"08JAN  Tomorrow", true, false},
      {"07FEB  Other month", true, false},
      {"07jan  lower case", true, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsYearlyLine(c.line), c.yearly) << '"' << c.line << '"';
    EXPECT_EQ(IsYearlyOfDay(c.line, "07JAN91"), c.of_07jan91) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace qel
