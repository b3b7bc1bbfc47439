#pragma once
// One program's line editor on a whole virtual PC: keys scripted by name a
// tenth of a second apart (after the editor has dropped type-ahead), and a
// probe on F2 that notes the cursor, the mode and the screen mid-edit.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/scripted_console.h"
#include "screenlib/input/key_input.h"
#include "screenlib/line_editor/line_editor.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"
#include "screenlib/windows/window_state.h"
#include "tests/support/armed_mouse.h"
#include "tests/support/test_machine.h"

namespace qel::editor_test {

inline constexpr int64_t kKeyGapMicros = 100'000;

// What the F2 probe saw.
struct Probe {
  int p;          // cursor position in the field, from the cursor's column
  bool insert;    // the cursor shape says insert (scan lines 5-7, not 1-7)
  int16_t status;  // the editor's status, holding the mode
  std::string screen;  // page 0 as 4000 bytes
  int16_t window_depth;
};

struct EditorRig {
  explicit EditorRig(EditorCopy copy, bool mouse = false) : editor{m.pc, state, windows, timing, copy} {
    state.PageCount = m.pc.video.page_count();
    editor.dos_help = [this] {
      probes.push_back({m.pc.video.cursor_col() - column + 1, m.pc.video.cursor_start_line() == 5,
                        editor.status, PageDump(m.pc.video, 0), windows.WindowDepth});
      return dos_answer;
    };
    if (mouse) testing_support::InstallArmedMouse(m.pc, state);
  }

  // Queues keys by name, separated by blanks, each a gap after the one
  // before; "#N" is the character code N with no shift key held, as the
  // keypad with Alt types it. Clicks go in with Click.
  void Script(std::string_view keys) {
    size_t start = 0;
    while (start < keys.size()) {
      size_t end = keys.find(' ', start);
      if (end == std::string_view::npos) end = keys.size();
      const std::string_view name = keys.substr(start, end - start);
      next_due += kKeyGapMicros;
      if (name.size() > 1 && name[0] == '#') {
        const int code = std::atoi(std::string(name.substr(1)).c_str());
        m.console.RawKey({static_cast<uint8_t>(code), 0, 0}, next_due);
      } else if (!name.empty()) {
        m.console.Key(name, next_due);
      }
      start = end + 1;
    }
  }
  // The next key comes this much later, as after a window's animation.
  void Pause(int64_t micros) { next_due += micros; }
  void Click(uint16_t buttons) {
    next_due += kKeyGapMicros;
    m.console.Click(25, 80, buttons, next_due);
  }

  void Edit() {
    EditedLine edited = EditLine(editor, text,
                                 {row, column, field_length, cursor_position, color, 80, dos_key != 0});
    text = std::move(edited.text);
    status = edited.status;
    field_length = edited.field_length;
    cursor_position = edited.cursor_position;
  }

  testing_support::TestMachine m;
  ScreenState state;
  WindowState windows;
  TimingState timing;
  LineEditor editor;

  std::string text;
  int16_t field_length = 10;
  int16_t status = -1;
  int16_t row = 5;
  int16_t column = 11;
  int16_t cursor_position = 1;
  Color color = Color::kBlock;
  int16_t dos_key = 1;

  std::string dos_answer;
  std::vector<Probe> probes;
  int64_t next_due = 0;
};

// Page 0 filled with marks in attribute 70h, so that what a screen leaves
// alone shows.
inline void MarkScreen(Pc& pc) {
  pc.video.SetAttribute(0x70);
  pc.video.SetCursor(1, 1);
  for (int row = 1; row <= kRows; ++row) {
    std::string marks;
    for (int col = 1; col <= kColumns; ++col) marks += static_cast<char>('a' + (row + col) % 26);
    pc.video.SetCursor(row, 1);
    pc.video.Write(marks);
  }
}

}  // namespace qel::editor_test
