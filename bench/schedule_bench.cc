// The schedule file of a heavy user: 50,000 lines (dated across the span
// with times, some yearly, some notes), loaded into the store and saved to
// bytes, 11 repetitions, median reported. Goal: a load of a few
// milliseconds. The load's peak memory is measured apart, by
// schedule_driver (bench/schedule_peers.sh).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/schedule_lines.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"

namespace qel {
namespace {

constexpr int kLines = 50'000;
constexpr int kTwoYears = 2;

// 20 December 2026, this year and next, as the calendar sets up at start.
Schedule FreshSchedule() {
  Schedule schedule;
  schedule.CurrentMonth = 12;
  SetSpan(schedule, kTwoYears);
  CreateStore(schedule, 2026, 12, 20);
  return schedule;
}

const std::string& HeavyFile() {
  static const std::string bytes =
      bench::SkdFile(bench::MakeAppointments(kLines, 2026, 2027, /*notes_per_mille=*/100, /*seed=*/1991));
  return bytes;
}

void SetCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(HeavyFile().size()));
}

// The load alone: the store is made and the file's bytes are in memory.
void BM_ReadScheduleText(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Schedule schedule = FreshSchedule();
    std::string bytes = HeavyFile();
    state.ResumeTiming();
    ReadScheduleText(schedule, std::move(bytes));
    benchmark::DoNotOptimize(schedule.UndatedCount);
    state.PauseTiming();
    schedule = Schedule();  // freed outside the measure
    state.ResumeTiming();
  }
  SetCounters(state);
}
BENCHMARK(BM_ReadScheduleText)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);

void BM_ScheduleText(benchmark::State& state) {
  Schedule schedule = FreshSchedule();
  ReadScheduleText(schedule, HeavyFile());
  for (auto _ : state) benchmark::DoNotOptimize(ScheduleText(schedule));
  SetCounters(state);
}
BENCHMARK(BM_ScheduleText)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);

// Start-up's store, the load and a save to bytes: the calendar's own work
// between reading the file and writing it.
void BM_CreateLoadAndSave(benchmark::State& state) {
  for (auto _ : state) {
    Schedule schedule = FreshSchedule();
    ReadScheduleText(schedule, HeavyFile());
    benchmark::DoNotOptimize(ScheduleText(schedule));
  }
  SetCounters(state);
}
BENCHMARK(BM_CreateLoadAndSave)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qel
