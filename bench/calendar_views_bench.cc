// Our own time to open the day and the week display on a date of a
// 50,000-line schedule and to leave again, on a virtual PC whose console
// answers at once (so no waiting is counted), and the month display drawn.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/schedule_lines.h"
#include "calendar/calendar_run.h"
#include "calendar/day_display.h"
#include "calendar/month_loop.h"
#include "calendar/week_display.h"
#include "platform/machine/pc.h"
#include "platform/machine/scripted_console.h"
#include "platform/sound/speaker.h"

namespace {

class SilentSink final : public qel::SoundSink {
 public:
  void Tone(double, double) override {}
};

// The calendar started on 21 December 2026 with a span of three years, in
// a directory holding the 50,000 appointments.
struct Calendar {
  Calendar() : console(clock), speaker(sink, clock) {
    dir = std::filesystem::temp_directory_path() / ("qel_views_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto appointments = qel::bench::MakeAppointments(50'000, 2025, 2027, 20, 7);
    std::ofstream(dir / "QELCLDR.SKD", std::ios::binary) << qel::bench::SkdFile(appointments);
    std::filesystem::current_path(dir);
    dos = std::make_unique<qel::Dos>(("C=" + dir.string()).c_str());
    pc = std::make_unique<qel::Pc>(clock, console, speaker, *dos, qel::Adapter::kEga);
    run = std::make_unique<qel::CalendarRun>(*pc);
    qel::StartCalendar(*run, "3");
  }
  ~Calendar() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  std::filesystem::path dir;
  qel::VirtualClock clock{qel::LocalTime{2026, 12, 21, 10LL * 3600 * 1'000'000}};
  qel::ScriptedConsole console;
  SilentSink sink;
  qel::Speaker speaker;
  std::unique_ptr<qel::Dos> dos;
  std::unique_ptr<qel::Pc> pc;
  std::unique_ptr<qel::CalendarRun> run;
};

Calendar& TheCalendar() {
  static Calendar calendar;
  return calendar;
}

// The view opened on 21 December and left with Esc at its first wait.
void OpenAndLeave(benchmark::State& state, void (*view)(qel::CalendarRun&)) {
  Calendar& calendar = TheCalendar();
  for (auto _ : state) {
    calendar.run->selected_date = {2026, 12, 21, 1};
    calendar.console.Key("Esc");
    view(*calendar.run);
  }
}

void BM_DayDisplay(benchmark::State& state) { OpenAndLeave(state, qel::ShowDayDisplay); }
void BM_WeekDisplay(benchmark::State& state) { OpenAndLeave(state, qel::ShowWeekDisplay); }

void BM_MonthDisplayDrawn(benchmark::State& state) {
  Calendar& calendar = TheCalendar();
  qel::CalendarRun& run = *calendar.run;
  for (auto _ : state) {
    qel::DrawMonthDisplay(run.pc, run.screen, run.windows, run.pages, run.schedule, run.month);
  }
}

BENCHMARK(BM_DayDisplay)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);
BENCHMARK(BM_WeekDisplay)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);
BENCHMARK(BM_MonthDisplayDrawn)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);

}  // namespace
