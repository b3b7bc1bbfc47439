#pragma once
// What the window tests share: a virtual PC whose presented frames are all
// kept, a screen painted with a pattern to tell untouched cells from drawn
// ones, and readers of the box characters.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/pc.h"
#include "screenlib/color/color_select.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"
#include "screenlib/windows/rect.h"
#include "screenlib/windows/window_state.h"
#include "tests/support/test_machine.h"

namespace qel::frames_test {

// Keeps every frame presented that changed something, with the page shown
// and the virtual time; rests pass on the virtual clock.
class PresentationLog final : public Console {
 public:
  struct Presentation {
    PageMemory screen;
    int shown_page;
    int64_t micros;
  };
  explicit PresentationLog(Clock& clock) : clock_(clock) {}
  void Pump(Keyboard&, Mouse&) override {}
  void Present(const Video& video, const Mouse&) override {
    if (video.generation() == last_generation_) return;
    last_generation_ = video.generation();
    shown.push_back({video.page(video.shown_page()), video.shown_page(),
                     clock_.Now().micros_since_midnight});
  }
  void Rest(Clock& clock, int64_t max_micros) override { clock.Sleep(max_micros); }

  std::vector<Presentation> shown;

 private:
  Clock& clock_;
  uint64_t last_generation_ = ~0ULL;
};

struct FrameRig {
  explicit FrameRig(Adapter adapter)
      : log(clock), speaker(sink, clock), dos(drive.setting()), pc(clock, log, speaker, dos, adapter) {
    state.PageCount = pc.video.page_count();
  }

  testing_support::TempDrive drive;
  VirtualClock clock{LocalTime{2026, 12, 20, 10LL * 3600 * 1'000'000}};
  PresentationLog log;
  testing_support::RecordingSink sink;
  Speaker speaker;
  Dos dos;
  Pc pc;
  ScreenState state;
  TimingState timing;
  WindowState windows;

  uint8_t AttrOf(int entry) const { return ColorAttribute(state.ColorTable[entry]); }
};

// A character and attribute for every cell that no frame draws.
inline uint8_t PatternChar(int row, int col) { return static_cast<uint8_t>('a' + (row * 7 + col) % 26); }
inline uint8_t PatternAttr(int row, int col) { return static_cast<uint8_t>(0x10 + (row + col) % 7); }

inline void PaintPattern(Pc& pc, int page) {
  PageMemory& memory = pc.video.page(page);
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      memory[CellOffset(row, col)] = PatternChar(row, col);
      memory[CellOffset(row, col) + 1] = PatternAttr(row, col);
    }
  }
}

inline bool IsPattern(const PageMemory& memory, int row, int col) {
  return memory[CellOffset(row, col)] == PatternChar(row, col) &&
         memory[CellOffset(row, col) + 1] == PatternAttr(row, col);
}

// Position 1-14 of a box set.
inline uint8_t Box(std::string_view box, int position) { return static_cast<uint8_t>(box[position - 1]); }

inline bool Inside(const Rect& r, int row, int col) {
  return row >= r.top && row <= r.bottom && col >= r.left && col <= r.right;
}

}  // namespace qel::frames_test
