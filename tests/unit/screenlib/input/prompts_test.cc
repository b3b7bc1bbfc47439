/*
 * Runs the flashing message, the selection prompt, the yes/no question and the press-a-key line on
 * a virtual PC, and checks screen cells, cursor, returned values and virtual time. Each case
 * builds a fresh PromptRig and queues any keys or clicks before the call, because the call itself
 * runs the virtual clock until its input arrives. The yes/no table first draws a selection prompt,
 * since the question's hint begins where that prompt leaves the cursor. Prompt colours are looked
 * up in the rig's own colour table, so the expectations follow its settings.
 */
#include "screenlib/input/prompts.h"

#include <gtest/gtest.h>

#include "platform/machine/scripted_console.h"
#include "tests/unit/screenlib/input/prompt_rig.h"
#include "screenlib/color/color_select.h"

namespace qel {
namespace {

// Slack for the upper time bounds: the tests allow one, six or ten of these, about 55 ms each,
// over the nominal duration.
constexpr int64_t kTickMicros = 54'925;

uint8_t Attr(const ScreenState& state, int entry) {
  return ColorAttribute(state.ColorTable[entry]);
}

// A row full of marks, so that what a prompt blanks shows.
void MarkRow(PromptRig& rig, int row) {
  // The attribute stays at 0x70 and the cursor moves, so a test that checks either must set it
  // again after this call, as the PressAnyKey test does.
  rig.m.pc.video.SetAttribute(0x70);
  rig.m.pc.video.SetCursor(row, 1);
  rig.m.pc.video.Write(std::string(80, '#'));
}

// The width and message length given, then the width and length handed back after the default and
// the cut.
struct FlashCase {
  int16_t width;
  size_t length;
  int16_t width_after;
  size_t length_after;
  int column;  // of the blank before the message
};

void PrintTo(const FlashCase& c, std::ostream* os) {
  *os << "width " << c.width << ", " << c.length << " characters";
}

// The blank before the message stands at half of width minus length, with halves going to the even
// column: (80 - 34) / 2 = 23. Width 0 is taken as 80. A message may fill the width less one blank
// on each side, so 90 characters are cut to 78 and the blank lands in column 1.
TEST(FlashMessage, CentresHalvesToEvenAndCutsAndSaysSo) {
  const FlashCase cases[] = {
      {80, 35, 80, 35, 22},  // 22.5 rounds to the even 22
      {80, 33, 80, 33, 24},  // 23.5 rounds to the even 24
      {80, 34, 80, 34, 23}, {0, 35, 80, 35, 22},  {0, 90, 80, 78, 1},
      {40, 40, 40, 38, 1},  {40, 10, 40, 10, 15},
  };
  for (const FlashCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    MarkRow(rig, 24);
    rig.m.console.Key("Esc");  // ends it at the first showing
    std::string message;
    // The letters run through the alphabet, so a shifted or wrongly cut message does not compare
    // equal.
    for (size_t i = 0; i < c.length; ++i) message += static_cast<char>('a' + i % 26);
    const std::string cut = message.substr(0, c.length_after);
    const Flashed flashed =
        FlashMessage(rig.m.pc, rig.state, rig.timing, {.message = message, .row = 24, .width = c.width});
    EXPECT_EQ(flashed.width, c.width_after);
    EXPECT_EQ(flashed.message, cut);
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 24, c.column, static_cast<int>(cut.size()) + 2),
              " " + cut + " ");
    EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 24, c.column), Attr(rig.state, 5));
    // The rest of the row up to the width is blank in entry 10.
    const int end = c.column + static_cast<int>(cut.size()) + 2;
    // A message cut to fit leaves nothing to check: 1 + 78 + 2 = 81 is past column 80. With 35
    // characters, 22 + 35 + 2 = 59, and columns 59 to 80 must be blank.
    if (end <= c.width_after) {
      EXPECT_EQ(PageText(rig.m.pc.video, 0, 24, end, c.width_after - end + 1),
                std::string(c.width_after - end + 1, ' '));
      EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 24, c.width_after), Attr(rig.state, 10));
    }
  }
}

// A cycle is 750 ms shown and 100 ms dark. The fourth showing ends the call without another wait,
// so the nominal time is three cycles, 2.55 s.
TEST(FlashMessage, WithoutAKeyShowsFourTimesInThreeCyclesAndStaysShown) {
  PromptRig rig;
  rig.m.pc.video.SetCursor(7, 12);
  const int64_t before = rig.Micros();
  const Flashed flashed =
      FlashMessage(rig.m.pc, rig.state, rig.timing, {.message = "< File not found! >", .row = 25, .upper = 65});
  const int64_t took = rig.Micros() - before;
  EXPECT_GE(took, 3 * (750'000 + 100'000));
  EXPECT_LT(took, 3 * (750'000 + 100'000) + 10 * kTickMicros);
  // With no key taken the caller's 65 is replaced by 95, the code of an underscore.
  EXPECT_EQ(flashed.upper, 95);
  EXPECT_EQ(PageText(rig.m.pc.video, 0, 25, 30, 21), " < File not found! > ");
  // The cursor goes back to where the caller had it but is left hidden.
  EXPECT_EQ(rig.m.pc.video.cursor_row(), 7);
  EXPECT_EQ(rig.m.pc.video.cursor_col(), 12);
  EXPECT_FALSE(rig.m.pc.video.cursor_visible());
  EXPECT_TRUE(rig.m.sink.tones.empty());
}

TEST(FlashMessage, GoesDarkBetweenShowings) {
  PromptRig rig;
  rig.m.console.Key("q", 800'000);  // taken at the poll after the second showing
  const int64_t before = rig.Micros();
  const Flashed flashed = FlashMessage(rig.m.pc, rig.state, rig.timing, {.message = "< Saved >", .row = 25});
  EXPECT_GE(rig.Micros() - before, 750'000 + 100'000);
  EXPECT_LT(rig.Micros() - before, 2 * (750'000 + 100'000));
  EXPECT_EQ(flashed.upper, 81);
  // The last screen presented while it waited was the dark row; the call
  // ends with the message shown again.
  const PageMemory& dark = rig.m.console.last_frame();
  // Column 39 holds the S of Saved while the message shows: the blank is in 36, the bracket in 37,
  // another blank in 38.
  EXPECT_EQ(dark[CellOffset(25, 39)], ' ');
  EXPECT_EQ(PageText(rig.m.pc.video, 0, 25, 36, 11), " < Saved > ");  // 35.5 to the even 36
}

// The time taken must lie from ends_after, inclusive, up to ends_before, exclusive.
struct KeyStopCase {
  const char* key;
  int64_t delay;
  int16_t upper_before;
  int16_t upper_after;
  int64_t ends_after;  // at least
  int64_t ends_before;
};

void PrintTo(const KeyStopCase& c, std::ostream* os) { *os << c.key << " after " << c.delay; }

// Keys are looked at once per showing, 850 ms apart. A key at 1.2 s misses the poll at 0.85 s and
// is taken at 1.7 s. Polls that find nothing set upper to 95, and a control key does not change
// it, so a late Ctrl-A ends with 95 where an early one keeps the caller's 65.
TEST(FlashMessage, StopsAtTheShowingWhoseKeyItTakes) {
  const KeyStopCase cases[] = {
      {"q", 0, 0, 81, 0, kTickMicros},
      // Past the second showing's poll: taken at the third.
      {"y", 1'200'000, 0, 89, 2 * 850'000, 2 * 850'000 + 6 * kTickMicros},
      {"Ctrl-A", 0, 65, 65, 0, kTickMicros},  // a control key leaves upper
      {"Ctrl-A", 1'200'000, 65, 95, 2 * 850'000, 2 * 850'000 + 6 * kTickMicros},
      {"F1", 0, 65, 65, 0, kTickMicros},
  };
  for (const KeyStopCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    rig.m.console.Key(c.key, c.delay);
    const int64_t before = rig.Micros();
    const Flashed flashed = FlashMessage(rig.m.pc, rig.state, rig.timing,
                                         {.message = "< Day is full! >", .row = 14, .upper = c.upper_before});
    const int64_t took = rig.Micros() - before;
    EXPECT_GE(took, c.ends_after);
    EXPECT_LT(took, c.ends_before);
    EXPECT_EQ(flashed.upper, c.upper_after);
    // The key that stops the message is consumed, so it cannot answer whatever prompt comes next.
    EXPECT_TRUE(rig.m.pc.keyboard.Empty());
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 14, 32, 18), " < Day is full! > ");
  }
}

// The right button counts as the letter N, code 78.
TEST(FlashMessage, AClickStopsItToo) {
  PromptRig rig(true);
  rig.m.console.Click(1, 1, kMouseRight);
  const Flashed flashed = FlashMessage(rig.m.pc, rig.state, rig.timing, {.message = "< No >", .row = 14});
  EXPECT_EQ(flashed.upper, 78);
}

// The waiting Esc ends the flashing at once but does not cut the alarm: all ten tones still sound.
// Zero and negative values are silent.
TEST(FlashMessage, AlarmAboveZeroSoundsFirst) {
  for (const double alarm : {2.0, 0.0, -1.0}) {
    SCOPED_TRACE(alarm);
    PromptRig rig;
    rig.m.console.Key("Esc");
    FlashMessage(rig.m.pc, rig.state, rig.timing, {.message = "< Sorry >", .row = 24, .alarm = alarm});
    EXPECT_EQ(rig.m.sink.tones.size(), alarm > 0 ? 10u : 0u);
  }
}

struct PromptCase {
  std::string prompt;
  int16_t width;
  int column;  // of the blank before the prompt
  std::string shown;
  int cursor_col;
};

void PrintTo(const PromptCase& c, std::ostream* os) {
  *os << "\"" << c.prompt << "\" width " << c.width;
}

// The rows fit a blank at (width - length - 2) / 2, halves to even: 18 characters in 80 give
// column 30. Text then fills 31 to 48, three blanks follow up to 51, and the cursor steps back two
// from 52 to 50. Longer prompts are cut to 76 characters, and an empty one gets the standard
// wording.
TEST(SelectionPrompt, CentresThePromptAndPutsTheCursorAfterIt) {
  const PromptCase cases[] = {
      {"", 80, 26, " Press <KEY> for selection:   ", 54},
      {"Delete this entry?", 80, 30, " Delete this entry?   ", 50},
      {std::string(74, 'p'), 80, 2, " " + std::string(74, 'p') + "   ", 78},
      // Ending at column 79, no further blank is written: the cursor is
      // two columns left of column 80, not of 81.
      {std::string(75, 'p'), 80, 2, " " + std::string(75, 'p') + "  ", 78},
      {std::string(90, 'p'), 80, 1, " " + std::string(76, 'p') + "  ", 78},
      {"Span:", 40, 16, " Span:   ", 23},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    MarkRow(rig, 23);
    std::string prompt = c.prompt;
    SelectionPrompt(rig.m.pc, rig.state, c.width, 23, prompt, Color::kPrompts);
    // The prompt is passed by reference and comes back empty, so a caller must fill it again
    // before each call.
    EXPECT_EQ(prompt, "");
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 23, c.column, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 23, c.column + 1), Attr(rig.state, 2));
    // A prompt that starts in column 1 has no cells to its left to check.
    if (c.column > 1) {
      EXPECT_EQ(PageText(rig.m.pc.video, 0, 23, 1, c.column - 1), std::string(c.column - 1, ' '));
      EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 23, 1), Attr(rig.state, 10));
    }
    EXPECT_EQ(rig.m.pc.video.cursor_row(), 23);
    EXPECT_EQ(rig.m.pc.video.cursor_col(), c.cursor_col);
    EXPECT_TRUE(rig.m.pc.video.cursor_visible());
    EXPECT_EQ(rig.m.pc.video.cursor_start_line(), 5);
    EXPECT_EQ(rig.m.pc.video.cursor_end_line(), 7);
  }
}

// What is queued, the upper value the caller passes in, and the answer, key code and echoed cell
// expected back.
struct AnswerCase {
  const char* name;
  std::string default_answer;
  const char* key;  // arrives after half a second; nullptr with a click
  uint16_t buttons;
  int16_t upper_before;
  std::string answer;
  int16_t code;
  const char* echo;  // at the cursor
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// Enter answers with upper, not with the default. In the row with an empty poll, the half second
// of waiting turns the caller's 89 into 95, so the answer is an underscore. A click answers as a
// key would: left gives code 13, right a typed N, both together Esc.
TEST(AskYesNo, ShowsTheHintOfTheDefaultAndReadsTheAnswer) {
  const AnswerCase cases[] = {
      {"y", "N", "y", 0, 0, "Y", 121, "Y"},
      {"N typed", "Y", "N", 0, 0, "N", 78, "N"},
      {"Esc", "N", "Esc", 0, 0, "\x1B", 27, " "},
      {"Enter after an empty poll", "", "Enter", 0, 89, "_", 13, " "},
      {"other keys are passed over", "N", "q", 0, 0, "Y", 121, "Y"},
      {"left button", "N", nullptr, kMouseLeft, 0, "Y", 13, " "},
      {"right button", "Y", nullptr, kMouseRight, 0, "N", 32, "N"},
      {"both buttons", "Y", nullptr, kMouseLeft | kMouseRight, 0, "\x1B", 27, " "},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig(c.key == nullptr);
    if (c.key != nullptr) {
      rig.m.console.Key(c.key, 500'000);
      // The q is no answer, so a second key must follow to end the question.
      if (std::string(c.name) == "other keys are passed over") rig.m.console.Key("y", 900'000);
    } else {
      rig.m.console.Click(9, 9, c.buttons, 500'000);
    }
    std::string prompt = "Quit now?";
    SelectionPrompt(rig.m.pc, rig.state, 80, 23, prompt, Color::kPrompts);
    // For the nine characters of this prompt the cursor is left in column 45, so the hint starts
    // there and the echo is expected in column 53.
    const int hint_col = rig.m.pc.video.cursor_col();
    std::string answer = c.default_answer;
    int16_t upper = c.upper_before;
    int16_t code = 0;
    AskYesNo(rig.m.pc, rig.state, answer, upper, code);
    // An N default capitalizes the N; the other defaults here, the empty one included, capitalize
    // the Y.
    const char* hint = c.default_answer == "N" ? " (y/N)?   " : " (Y/n)?   ";
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 23, hint_col, 8), std::string(hint).substr(0, 8));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 23, hint_col + 8, 1), c.echo);
    EXPECT_TRUE(rig.m.pc.video.cursor_visible());
  }
}

// No poll comes up empty before Enter is taken, so upper is still 89 and the answer is Y, although
// the answer passed in was N.
TEST(AskYesNo, EnterAlreadyWaitingKeepsTheCallersUpper) {
  PromptRig rig;
  rig.m.console.Key("Enter");
  std::string answer = "N";
  int16_t upper = 89;
  int16_t code = 0;
  AskYesNo(rig.m.pc, rig.state, answer, upper, code);
  EXPECT_EQ(answer, "Y");
  EXPECT_EQ(code, 13);
}

// The key pressed, the column of the line's leading blank, the line as shown and the text handed
// back.
struct AnyKeyCase {
  bool or_exit;
  int16_t width;
  const char* key;
  int column;
  std::string shown;
  std::string text;
};

void PrintTo(const AnyKeyCase& c, std::ostream* os) {
  *os << (c.or_exit ? "PressAnyKeyOrExit" : "PressAnyKey") << " width " << c.width << " key "
      << c.key;
}

// The line is centred with halves to even: 31 characters give 24.5 and so column 24, or column 4
// in width 40. The longer line in width 40 would come to 0 and starts in column 1.
// PressAnyKeyOrExit hands its letter back in upper case, PressAnyKey as typed; F1 yields the
// character of its scan code, a semicolon.
TEST(PressAnyKey, ShowsItsLineUntilAKeyThenBlanksTheRowOnBlack) {
  const AnyKeyCase cases[] = {
      {false, 80, "x", 24, " < Press any <KEY> to continue > ", "x"},
      {false, 40, "F1", 4, " < Press any <KEY> to continue > ", ";"},
      {true, 80, "x", 20, " <Press any <KEY> to continue or e<X>it> ", "X"},
      {true, 40, "Space", 1, " <Press any <KEY> to continue or e<X>it> ", " "},
  };
  for (const AnyKeyCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    MarkRow(rig, 20);
    // The low digit E is the foreground that must survive; the high digit 4 is a background that
    // must turn to 0.
    rig.m.pc.video.SetAttribute(0x4E);
    rig.m.pc.video.SetCursor(3, 4);
    // The delay makes the call wait, so that the last presented frame holds the line before the
    // row is blanked.
    rig.m.console.Key(c.key, 2'000'000);
    std::string text;
    if (c.or_exit) {
      PressAnyKeyOrExit(rig.m.pc, rig.state, text, 20, c.width);
    } else {
      PressAnyKey(rig.m.pc, rig.state, text, 20, c.width);
    }
    EXPECT_EQ(text, c.text);
    // The frame shown while it waited.
    const PageMemory& waiting = rig.m.console.last_frame();
    std::string shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      shown += static_cast<char>(waiting[CellOffset(20, c.column + static_cast<int>(i))]);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 20, 1, c.width), std::string(c.width, ' '));
    EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 20, 1), 0x0E);  // yellow kept, on black
    EXPECT_EQ(rig.m.pc.video.cursor_row(), 3);
    EXPECT_EQ(rig.m.pc.video.cursor_col(), 4);
    EXPECT_FALSE(rig.m.pc.video.cursor_visible());
  }
}

}  // namespace
}  // namespace qel
