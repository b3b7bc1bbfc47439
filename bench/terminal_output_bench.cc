// The presenter's costs: the diff of a frame (goal: under 20 us for 2000
// cells), the bytes of a one-cell change (goal: under 40) and of a full
// repaint in 24-bit colour with varied colours (goal: under 24 KB). Byte
// counts are reported as the counter "bytes".

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/terminal/screen_diff.h"
#include "platform/terminal/terminal_output.h"

namespace qel {
namespace {

// A busy EGA screen: runs of 3 to 12 cells in one of the 256 attributes,
// glyphs from all of CP437 but the blank ones, row after row.
Video VariedScreen(unsigned seed) {
  Video video(Adapter::kEga);
  std::mt19937 random(seed);
  int cell = 0;
  while (cell < kColumns * kRows) {
    const int length = 3 + static_cast<int>(random() % 10);
    const auto attribute = static_cast<uint8_t>(random() % 256);
    for (int i = 0; i < length && cell < kColumns * kRows; ++i, ++cell) {
      video.page(0)[cell * 2] = static_cast<uint8_t>(1 + random() % 254);
      video.page(0)[cell * 2 + 1] = attribute;
    }
  }
  video.SetCursorVisible(false);
  return video;
}

void BM_FrameDiff(benchmark::State& state) {
  const int changed_cells = static_cast<int>(state.range(0));
  Video video = VariedScreen(1);
  const Frame before = ScreenOf(video, std::nullopt).cells;
  for (int i = 0; i < changed_cells; ++i) video.page(0)[(i * 7 % 2000) * 2] ^= 0x40;
  const Frame after = ScreenOf(video, std::nullopt).cells;
  for (auto _ : state) benchmark::DoNotOptimize(ChangedRuns(before, after));
}
BENCHMARK(BM_FrameDiff)->Arg(1)->Arg(2000)->Unit(benchmark::kMicrosecond);

// What each present costs before the diff: the shown page resolved through
// the adapter and the palette.
void BM_ScreenOfShownPage(benchmark::State& state) {
  const Video video = VariedScreen(2);
  for (auto _ : state) benchmark::DoNotOptimize(ScreenOf(video, CellPos{12, 40}));
}
BENCHMARK(BM_ScreenOfShownPage)->Unit(benchmark::kMicrosecond);

// One cell changes after a full frame was sent. Arg 0: in the colours of
// the last cell written; 1: in other colours (both set in 24-bit); 2: as 1
// with the typing cursor shown elsewhere, which must be put back.
void BM_OneCellChangeBytes(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  Video video = VariedScreen(3);
  const uint8_t last_attribute = video.page(0)[CellOffset(25, 80) + 1];
  if (variant == 2) {
    video.SetCursorVisible(true);
    video.SetCursorShape(5, 7);
    video.SetCursor(20, 30);
  }
  const Screen before = ScreenOf(video, std::nullopt);
  video.page(0)[CellOffset(12, 40)] = 'Q';
  video.page(0)[CellOffset(12, 40) + 1] =
      variant == 0 ? last_attribute : static_cast<uint8_t>(last_attribute ^ 0x77);
  const Screen after = ScreenOf(video, std::nullopt);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TerminalOutput out;
    out.Render(before);
    state.ResumeTiming();
    bytes = out.Render(after).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneCellChangeBytes)->Arg(0)->Arg(1)->Arg(2);

// A full repaint, as after a resize. Arg 0: the varied screen; 1: every cell
// in colours of its own, the most a repaint can cost.
void BM_FullRepaintBytes(benchmark::State& state) {
  Video video = VariedScreen(4);
  if (state.range(0) == 1) {
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
      video.page(0)[cell * 2 + 1] = static_cast<uint8_t>(cell * 37);
    }
  }
  const Screen screen = ScreenOf(video, std::nullopt);
  TerminalOutput out;
  size_t bytes = 0;
  for (auto _ : state) {
    out.Forget();
    const std::string frame = out.Render(screen);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaintBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel
