/*
 * Puts one-row prompts on the screen and collects the single key that answers them. Each one hides
 * the cursor while it draws, then either shows the typing cursor for an answer or returns the
 * hidden cursor to where it was. Waiting goes through WaitKey, which fills a KeyEvent; two callers
 * seed its upper value first, because keys without a letter leave that value standing.
 * SelectionPrompt only draws and leaves the cursor inside its trailing blanks, so reading the
 * answer is up to its caller.
 */
#include "screenlib/input/prompts.h"

#include <algorithm>
#include <string_view>

#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/color/output_color.h"
#include "screenlib/runtime/rounding.h"
#include "screenlib/sound/sounds.h"
#include "common/text_case.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kDefaultWidth = 80;
constexpr int kFlashShowings = 4;
constexpr double kFlashShownSeconds = 0.75;
constexpr double kFlashDarkSeconds = 0.1;

constexpr char kDefaultPrompt[] = "Press <KEY> for selection:";
constexpr char kAnyKeyText[] = " < Press any <KEY> to continue > ";
constexpr char kAnyKeyOrExitText[] = " <Press any <KEY> to continue or e<X>it> ";

// Uses whatever colour is selected, so the caller picks that first, and must place the cursor
// again before writing text.
void BlankRowAt(Pc& pc, int row, int width) {
  HideCursorAt(pc, row, 1);
  pc.video.Write(Blanks(width));
}

// The press-any-key row: the text at column, a wait for any key or click,
// the row blanked on black. Gives the key's text.
std::string WaitOnRow(Pc& pc, ScreenState& state, int row, int width, std::string_view text,
                      int column) {
  // Taken before the first write, since blanking the row moves the cursor.
  const CursorPlace back = CursorNow(pc);
  BlankRowAt(pc, row, width);
  HideCursorAt(pc, row, column);
  pc.video.Write(text);
  KeyEvent key;
  WaitKey(pc, state, KeyWait{}, key);
  SetBlackBackground(pc);
  BlankRowAt(pc, row, width);
  HideCursorAt(pc, back.row, back.col);
  return key.text;
}

}  // namespace

Flashed FlashMessage(Pc& pc, ScreenState& state, TimingState& timing, const FlashLine& line) {
  const int16_t width = line.width == 0 ? kDefaultWidth : line.width;
  const int16_t row = line.row;
  // A width below 2 gives no room; without the floor a negative number would turn into a huge
  // size_t.
  const size_t room = static_cast<size_t>(std::max(width - 2, 0));
  const std::string message(line.message.substr(0, room));

  const CursorPlace back = CursorNow(pc);
  HideCursorAt(pc, row, 1);
  FillToWidth(pc, state, width, Color::kPlain);
  if (line.alarm > 0) Alarm(pc, line.alarm);

  // A 20-character message in width 80 gives column 30: the leading blank goes there and the text
  // fills columns 31 to 50.
  const int column = RoundHalfEven((width - static_cast<double>(message.size())) / 2);
  KeyEvent key;
  key.upper = line.upper;
  KeyWait one_poll;  // a poll a showing
  one_poll.until = KeyUntil::kOnePoll;
  for (int showing = 1;; ++showing) {
    SelectColor(pc, state, line.entry);
    HideCursorAt(pc, row, column);
    pc.video.Write(" " + message + " ");
    WaitKey(pc, state, one_poll, key);
    // Tested before the pause and the blanking, so the showing that ends the loop stays on the
    // row. Four showings have three rounds of 0.75 + 0.1 s between them, about 2.55 s without a
    // key.
    if (key.code != 0 || showing == kFlashShowings) break;
    WaitSeconds(pc, timing, kFlashShownSeconds);
    HideCursorAt(pc, row, 1);
    FillToWidth(pc, state, width, Color::kPlain);
    WaitSeconds(pc, timing, kFlashDarkSeconds);
  }
  HideCursorAt(pc, back.row, back.col);
  return {width, message, key.upper};
}

void SelectionPrompt(Pc& pc, const ScreenState& state, int16_t width, int16_t row,
                     std::string& prompt, Color color_entry) {
  std::string shown = prompt.empty() ? std::string(kDefaultPrompt) : prompt;
  SelectColor(pc, state, Color::kPlain);
  BlankRowAt(pc, row, width);
  SelectColor(pc, state, color_entry);
  // The four columns kept back are one blank before the prompt and up to three after it.
  const int room = std::max(width - 4, 0);
  if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<size_t>(room));
  // The default prompt has 26 characters, so width 80 gives column (80 - 26 - 2) / 2 = 26. The
  // text fills 27 to 52, blanks follow, and the typing cursor lands on 54.
  const int column =
      std::max(RoundHalfEven((width - static_cast<double>(shown.size()) - 2) / 2), 1);
  HideCursorAt(pc, row, column);
  pc.video.Write(" " + shown + "  ");
  if (pc.video.cursor_col() < kColumns) pc.video.Write(" ");
  ShowTypingCursorAt(pc, row, pc.video.cursor_col() - 2);
  prompt.clear();
}

void AskYesNo(Pc& pc, ScreenState& state, std::string& answer, int16_t& upper, int16_t& code) {
  pc.video.Write(answer == "N" ? " (y/N)?   " : " (Y/n)?   ");
  ShowTypingCursorAt(pc, pc.video.cursor_row(), pc.video.cursor_col() - 2);
  KeyEvent key;
  key.upper = upper;
  key.code = code;
  // Only an answer ends the wait. upper is kept through control and
  // extended keys, so one of those after a Y or N answers with that letter.
  KeyWait answer_only;
  answer_only.after_poll = [](KeyEvent& polled) {
    const bool answer = polled.upper == 'N' || polled.upper == 'Y' || polled.code == kKeyEnter ||
                        polled.code == kKeyEsc;
    // A code of 0 counts as no key, which keeps WaitKey polling.
    if (!answer) polled.code = 0;
  };
  WaitKey(pc, state, answer_only, key);
  upper = key.upper;
  code = key.code;
  answer = std::string(1, static_cast<char>(upper & 0xFF));
  if (code > kKeyEsc) pc.video.Write(answer);
}

void PressAnyKey(Pc& pc, ScreenState& state, std::string& text, int16_t row, int16_t width) {
  // The 33 characters fill columns 24 to 56, the middle of an 80-column row.
  text = WaitOnRow(pc, state, row, width, kAnyKeyText, width == 80 ? 24 : 4);
}

void PressAnyKeyOrExit(Pc& pc, ScreenState& state, std::string& text, int16_t row, int16_t width) {
  // The 41 characters fill columns 20 to 60 when width is 80.
  text = UpperCase(WaitOnRow(pc, state, row, width, kAnyKeyOrExitText, width == 80 ? 20 : 1));
}

}  // namespace qel
