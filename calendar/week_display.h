#pragma once
// The week display: Monday to Sunday of the selected date's week on two
// halves of the screen, the entries read straight from the store, a
// highlight moved over the entry rows, edits, paging by weeks, and the day
// display and the notes window opened from it.

namespace qel {

struct CalendarRun;

// W: the week of the schedule's selected date. Returns on Esc or F7 with
// the selected date that of the last highlighted entry.
void ShowWeekDisplay(CalendarRun& run);

}  // namespace qel
