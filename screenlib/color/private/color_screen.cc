/*
 * Runs an interactive editor for the colour table inside a window level. ColorScreen draws the
 * whole screen with the current table, waits for a key or a mouse click, acts on the letter and
 * starts again until the letter is X. Edits go straight into state.ColorTable, so the next pass
 * shows them, and they stay in force even when the user declines the save. One KeyEvent is shared
 * by all the waits, and the code it was left with decides whether the next pass draws the frame.
 */
#include "screenlib/color/private/color_screen.h"

#include <array>
#include <cctype>
#include <string_view>

#include "screenlib/color/color_select.h"
#include "screenlib/color/display.h"
#include "screenlib/windows/frames.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/color/output_color.h"
#include "screenlib/color/palette.h"
#include "screenlib/input/prompts.h"
#include "screenlib/runtime/rounding.h"
#include "screenlib/sound/sounds.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/windows/window_stack.h"

namespace qel {

namespace {

// The window: frame (3, 14)-(23, 65), saved with its shadow to (24, 67).
constexpr Rect kFrame{3, 14, 23, 65};
constexpr Rect kSavedArea{3, 14, 24, 67};
constexpr int16_t kWindowSlot = 1;

constexpr int kLinesColumn = 16;
constexpr int kFirstSectionRow = 4;
constexpr int kFirstLegendRow = 15;
constexpr int kTypeLegendRow = 20;
constexpr int kPromptRow = 22;
constexpr int kDividerRows[] = {14, 21};
constexpr int kLineWidth = 48;


constexpr int16_t kSectionToneValue = 17;
constexpr int16_t kTargetToneValue = 15;
constexpr int16_t kFirstKeyCode = 500;  // above 32: the first pass draws the frame

// The prompt line, where the mouse pointer waits.
constexpr int16_t kPointerX = 416;
constexpr int16_t kPointerY = 168;

// The ten section letters plus C, R and X, which the loop in ColorScreen handles itself.
constexpr std::string_view kMainKeys = "CRSMPBDEFHWTX";
// A letter's position is its section number, and with it the index into kLines, ColorTable and
// Color, so the order must match in all of them.
constexpr std::string_view kSectionKeys = "SMPBDEFHWT";  // sections 0-9

// Sections 0-9, then the legend; "##" and "\  \" are filled when drawn.
constexpr std::array<std::string_view, 16> kLines = {{
    "<S>ystem return     <T>ext: ##  <B>ackground: ##",  // 0
    "<M>enu displays     <T>ext: ##  <B>ackground: ##",  // 1
    "<P>rompts/Messages  <T>ext: ##  <B>ackground: ##",  // 2
    "<B>lock displays    <T>ext: ##  <B>ackground: ##",  // 3
    "<D>isplay of text   <T>ext: ##  <B>ackground: ##",  // 4
    "<E>rror displays    <T>ext: ##  <B>ackground: ##",  // 5
    "<F>ooter prompts    <T>ext: ##  <B>ackground: ##",  // 6
    "<H>ighlight color   <T>ext: ##  <B>ackground: ##",  // 7
    "<W>indow frames     <T>ext: ##  <B>ackground: ##",  // 8
    "<T>ext in windows   <T>ext: ##  <B>ackground: ##",  // 9
    " 0 = Black     6 = Brown       C = Light Red    ",  // 10
    " 1 = Blue      7 = White       D = Magenta      ",  // 11
    " 2 = Green     8 = Grey        E = Yellow       ",  // 12
    " 3 = Cyan      9 = Light Blue  F = Bright White ",  // 13
    " 4 = Red       A = Light Green    <R>eset colors",  // 14
    " 5 = Purple    B = Light Cyan     <C>olor: \\  \\ ",  // 15
}};

// Pads on the left, so 7 becomes " 7" and fills a "##" mark exactly.
std::string TwoDigits(double value) {
  const std::string digits = std::to_string(RoundHalfEven(value));
  return digits.size() >= 2 ? digits : std::string(2 - digits.size(), ' ') + digits;
}

std::string SectionLine(const ColorEntry& entry, size_t section) {
  std::string line(kLines[section]);
  // The text colour takes the first mark, which leaves the background's as the only one for rfind.
  // Two-digit values keep the line at 48 characters.
  line.replace(line.find("##"), 2, TwoDigits(entry.text));
  line.replace(line.rfind("##"), 2, TwoDigits(entry.background));
  return line;
}

std::string TypeLegendLine(const std::string& video_type) {
  // Cut or padded to the four characters of the mark, so "EGA" gains a blank and the legend line
  // keeps its length.
  std::string type = video_type.substr(0, 4);
  type.resize(4, ' ');
  std::string line(kLines[15]);
  line.replace(line.find("\\  \\"), 4, type);
  return line;
}

void WriteAt(Pc& pc, const ScreenState& state, int row, int col, Color entry, std::string_view text) {
  SelectColor(pc, state, entry);
  pc.video.SetCursor(row, col);
  pc.video.Write(text);
}

void BlankPromptRow(Pc& pc, const ScreenState& state) {
  WriteAt(pc, state, kPromptRow, kLinesColumn, Color::kWindowText, std::string(kLineWidth, ' '));
}

// The typing cursor two columns left of where the prompt ended.
void Prompt(Pc& pc, const ScreenState& state, int col, std::string_view text) {
  WriteAt(pc, state, kPromptRow, col, Color::kPrompts, text);
  ShowTypingCursorAt(pc, kPromptRow, pc.video.cursor_col() - 2);
}

void DrawScreen(Pc& pc, ScreenState& state, const std::string& video_type, bool with_frame) {
  MouseHide(pc, state);
  if (with_frame) {
    DrawFrame(pc, state, "[ COLORS ]", kFrame,
              {BoxDouble, true, Color::kFrames, Color::kWindowText});
  }
  // 1 + 50 + 1 characters make 52, the width of the frame from column 14 to column 65.
  const std::string divider = std::string(1, BoxDouble[11]) + std::string(50, BoxDouble[12]) + BoxDouble[13];
  for (const int row : kDividerRows) WriteAt(pc, state, row, kFrame.left, Color::kFrames, divider);
  for (size_t i = 0; i < kSectionKeys.size(); ++i) {
    const int row = kFirstSectionRow + static_cast<int>(i);
    // The loop index is section, table index and Color at once, so each line appears in the very
    // colours it describes.
    WriteAt(pc, state, row, kLinesColumn, static_cast<Color>(i), SectionLine(state.ColorTable[i], i));
    // The key letter stands out whatever the section's colours.
    SetTextColors(pc, 15, 0);
    // Column 17 lies just past the "<", so the letter lands on the same letter of the line.
    pc.video.SetCursor(row, kLinesColumn + 1);
    pc.video.Write(std::string(1, kSectionKeys[i]));
  }
  for (size_t i = 10; i < 15; ++i)
    WriteAt(pc, state, kFirstLegendRow + static_cast<int>(i - 10), kLinesColumn, Color::kWindowText, kLines[i]);
  WriteAt(pc, state, kTypeLegendRow, kLinesColumn, Color::kWindowText, TypeLegendLine(video_type));
  if (video_type == "EGA") {
    // Palette 4 shows colour 5 as dark blue and 13 as orange.
    WriteAt(pc, state, 20, 21, Color::kWindowText, "Dark Blue");
    // The blanks after the word cover the last letter of "Magenta", which the legend has just put
    // at this column.
    WriteAt(pc, state, 16, 51, Color::kWindowText, "Orange  ");
  }
  BlankPromptRow(pc, state);
}

// A click (Enter with a mouse) becomes the key under the pointer.
void ApplyMousePick(Pc& pc, ScreenState& state, KeyEvent& key) {
  if (key.code != kKeyEnter || state.MousePresent == 0) return;
  int16_t x = 0, y = 0;
  MousePosition(pc, state, x, y);
  key.text = ColorScreenPick(x, y);
  if (key.text.empty()) {
    // A pick that gave nothing must not leave Enter's code behind. KeyLetter then returns '\0',
    // which no caller takes for a choice.
    key.code = key.upper = 0;
    return;
  }
  const auto byte = static_cast<unsigned char>(key.text[0]);
  key.code = static_cast<int16_t>(byte);
  key.upper = static_cast<int16_t>(std::toupper(byte));
}

void WaitFor(Pc& pc, ScreenState& state, KeyEvent& key, std::string_view allowed) {
  MouseShow(pc, state);
  // The field takes the accepted keys into the wait and afterwards holds the key itself.
  key.text = allowed;
  WaitKeyInSet(pc, state, key);
  // A pick is not checked against `allowed`: a click can give any character of the lines, so
  // callers must test the letter again.
  ApplyMousePick(pc, state, key);
  MouseHide(pc, state);
}

void ErrorTone(Pc& pc, const ScreenState& state, int16_t value) { ToneForValue(pc, state.SoundSetting, value); }

char KeyLetter(const KeyEvent& key) {
  // Esc counts as X: it ends the main loop, and in ChangeDialog it matches no choice, so the entry
  // stays as it was.
  if (key.code == kKeyEsc) return 'X';
  if (key.text.size() != 1) return '\0';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(key.text[0])));
}

// Returns whether a change was made.
bool ChangeDialog(Pc& pc, ScreenState& state, KeyEvent& key, size_t section) {
  BlankPromptRow(pc, state);
  Prompt(pc, state, 23, " <T>ext color or <B>ackground:   ");
  WaitFor(pc, state, key, "TB");
  BlankPromptRow(pc, state);
  const char target = KeyLetter(key);
  if (target != 'T' && target != 'B') {
    ErrorTone(pc, state, kTargetToneValue);
    return false;
  }
  Prompt(pc, state, 22,
         std::string(" Press <KEY> for ") + (target == 'T' ? "Text color:   " : "Background color:   "));
  WaitFor(pc, state, key, HexDigits);
  const char digit = KeyLetter(key);
  const size_t found = digit == '\0' ? std::string_view::npos : HexDigits.find(digit);
  if (found == std::string_view::npos) return false;
  int n = static_cast<int>(found) + 1;
  ColorEntry& entry = state.ColorTable[section];
  if (target == 'T') {
    entry.text = n - 1;
  } else {
    // Backgrounds have only the codes 0-7, so the upper eight digits fold onto them: D gives n =
    // 14, then 6, and so background 5.
    if (n > 8) n -= 8;
    entry.background = n - 1;
  }
  // Invisible text cannot be configured.
  if (entry.text == entry.background) entry = {7, 0};
  // Picking the colour the entry already had counts as a change too, so the save question will
  // still be asked.
  return true;
}

// "MONO" goes back to "EGA" only where the palette registers take the table.
void CycleVideoType(Pc& pc, ScreenState& state, std::string& video_type) {
  if (video_type == "EGA") {
    video_type = "CGA";
  } else if (video_type == "CGA") {
    video_type = "MONO";
  } else if (video_type == "MONO") {
    video_type = LoadPaletteTable(pc, state.PaletteTable) ? "EGA" : "CGA";
  }
  // The new type's defaults replace the whole table, including colours changed earlier on this
  // screen. For "EGA" this also loads palette 4. A type that is none of the three stays as it is
  // and changes nothing.
  SetDefaultColors(pc, state, video_type);
}

}  // namespace

std::string ColorScreenPick(int16_t x, int16_t y) {
  if (x < 120 || x > 416) x = 424;
  if (y > 96) y = static_cast<int16_t>(y - 8);  // the divider row is no line
  // After this y lies in 24-144, which keeps the index into kLines within 0-15.
  if (y < 24 || y > 144) y = 144;
  const std::string_view line = kLines[static_cast<size_t>(y / 8 - 3)];
  const size_t position = static_cast<size_t>(x / 8 - 14);  // 1-based
  return position <= line.size() ? std::string(line.substr(position - 1, 1)) : std::string();
}

int ColorScreen(Pc& pc, ScreenState& state, WindowState& windows, const std::string& file_name,
                std::string& video_type) {
  // Equal values in entry 0, as in a table still all zero, bring in the defaults of video_type
  // before anything is drawn.
  if (state.ColorTable[0].text == state.ColorTable[0].background) SetDefaultColors(pc, state, video_type);
  MouseHide(pc, state);
  MouseSetPosition(pc, state, kPointerX, kPointerY);
  // The close at the end must name the same slot and area. The loop has no return, so each open
  // level reaches it.
  OpenWindowLevel(pc, state, windows, kWindowSlot, kSavedArea);

  KeyEvent key;
  key.code = kFirstKeyCode;
  int changes = 0;
  char letter = '\0';
  do {
    // The code comes from the last wait of the pass before: a picked T (84) has the frame drawn
    // again, while a click that gave nothing (0) leaves it alone.
    DrawScreen(pc, state, video_type, key.code > kKeySpace);
    Prompt(pc, state, 25, "  Press <KEY> for section:   ");
    WaitFor(pc, state, key, kMainKeys);
    letter = KeyLetter(key);
    const size_t section = letter == '\0' ? std::string_view::npos : kSectionKeys.find(letter);
    if (section != std::string_view::npos) {
      if (ChangeDialog(pc, state, key, section)) ++changes;
    } else if (letter == 'R') {
      // A reset counts as a change even when the table already held the defaults.
      SetDefaultColors(pc, state, video_type);
      ++changes;
    } else if (letter == 'C') {
      CycleVideoType(pc, state, video_type);
      ++changes;
    } else if (letter != 'X') {
      ErrorTone(pc, state, kSectionToneValue);
    }
  } while (letter != 'X');

  // kDosOk also stands for no changes and for a declined save, so the caller cannot take it as
  // proof that the file was written.
  int saved = kDosOk;
  if (changes > 0) {
    WriteAt(pc, state, kPromptRow, 25, Color::kPrompts, " Save color changes");
    // The answer starts as "N", so nothing is saved unless AskYesNo changes it to "Y".
    std::string answer = "N";
    int16_t upper = 0, code = 0;
    AskYesNo(pc, state, answer, upper, code);
    // A file that cannot be written leaves the table in force for the run.
    if (answer == "Y") saved = SaveColors(pc.dos, state.ColorTable, file_name, &state.ColorFileRead);
  }
  MouseHide(pc, state);
  pc.video.SetCursorVisible(false);
  CloseWindowLevel(pc, state, windows, kWindowSlot, kSavedArea);
  return saved;
}

}  // namespace qel
