#pragma once
// The day display: every entry of one date in a list of ten rows, taken out
// of the store and the undated list while shown, sorted, edited with the
// line editor, and put back whenever the user leaves the date.

namespace qel {

struct CalendarRun;

// D: the day display of the schedule's selected date (outside the span a
// blank day that takes no edits). Returns with the selected date set to the
// last date shown; the store and the undated list are whole again.
void ShowDayDisplay(CalendarRun& run);

}  // namespace qel
