#pragma once
// The calendar's main program: start-up with the year-span question, the
// month display loop and the end-of-program question.

#include <string_view>

#include "calendar/calendar_run.h"

namespace qel {

// Where the calendar goes on after a stage.
enum class CalendarStep {
  kMonthLoop,  // the month display loop
  kRestart,    // a new run of the program, from its start-up
  kEnd,        // the program ends
};

// One run: start-up, then the month display until the user leaves.
// command_line's first character, a digit 2-9 or 1, answers the span
// question; 0 or anything else asks it. kRestart when the user answered N
// to the closing question with nothing in the undated list.
CalendarStep RunCalendar(CalendarRun& run, std::string_view command_line);

// The start-up: screen, banner, span, store, load, the first drawing.
// kMonthLoop with the month display up; after Esc at the span question, the
// closing question's answer.
CalendarStep StartCalendar(CalendarRun& run, std::string_view command_line);

// One pass of the month display loop: the pending message, the footer, a
// key or click waited for and acted on.
CalendarStep MonthLoopPass(CalendarRun& run);

// Esc: the schedule saved when changed, then "Are you finished with
// QelCalendar".
CalendarStep EndOfProgram(CalendarRun& run);

}  // namespace qel
