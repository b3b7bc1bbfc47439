/*
 * Fills the palette table from a built-in palette or from a file of numbers, then tries to load it
 * into the display's registers. Trouble is passed along in StatusMessage: SetPalette clears it, a
 * failed file read sets it, and a set message keeps the register load from being tried.
 */
#include "screenlib/color/palette.h"

#include <algorithm>
#include <utility>

#include "common/text_reader.h"
#include "screenlib/color/color_select.h"
#include "screenlib/input/line_input.h"
#include "screenlib/color/private/number_item.h"
#include "screenlib/runtime/rounding.h"

namespace qel {

namespace {

constexpr int kPaletteRegisters = 16;
constexpr char kPalettePrompt[] = " Enter Palette Number or Name                ";
constexpr int kTypedNameOffset = 30;  // where the name is typed, from the prompt's column

void BlankRow(Pc& pc, const ScreenState& state, int row) {
  pc.video.SetCursorVisible(false);
  pc.video.SetCursor(row, 1);
  SelectColor(pc, state, Color::kPlain);
  // A negative width would turn into a huge string length, so it counts as 0.
  pc.video.Write(std::string(std::max<int>(state.ScreenWidth, 0), ' '));
}

// Asks for a palette name on the row and reads its file into the table.
void AskPaletteFile(Pc& pc, ScreenState& state, int row, int column) {
  BlankRow(pc, state, row);
  pc.video.SetCursor(row, column);
  pc.video.SetCursorVisible(true);
  SelectColor(pc, state, Color::kPrompts);
  pc.video.Write(kPalettePrompt);
  const int typed_column = column + kTypedNameOffset;
  pc.video.SetCursor(row, typed_column);
  const std::string typed = ReadTypedLine(pc, state.ScreenWidth - typed_column);
  // An empty answer reads nothing and sets no message, so SetPalette goes on to load the table as
  // it stands.
  if (!typed.empty() && !ReadPaletteFile(pc.dos, PaletteFileName(typed), state.PaletteTable)) {
    state.StatusMessage = kPaletteFileNotFound;
  }
  BlankRow(pc, state, row);
}

}  // namespace

bool LoadPaletteTable(Pc& pc, const PaletteEntries& table) {
  std::array<uint8_t, kPaletteRegisters> values{};
  for (int i = 0; i < kPaletteRegisters; ++i) {
    // All 16 entries are checked before LoadPalette is called, so one bad value leaves the
    // registers untouched.
    if (table[i] < 0 || table[i] > 63) return false;
    values[i] = static_cast<uint8_t>(table[i]);
  }
  return pc.video.LoadPalette(values);
}

std::string PaletteFileName(const std::string& typed) {
  std::string name = typed.substr(0, 8);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // With a dot certain to be there, the find below cannot fail: "sunset" becomes "SUNSET.PAL", and
  // "my.palette" becomes "MY.PAL".
  if (name.find('.') == std::string::npos) name += '.';
  return name.substr(0, name.find('.') + 1) + "PAL";
}

bool ReadPaletteFile(Dos& dos, const std::string& file_name, PaletteEntries& table) {
  std::string bytes;
  if (dos.ReadWhole(file_name, bytes) != kDosOk) return false;
  TextReader reader(std::move(bytes));
  // The numbers go into a copy, so a failure at a later item cannot leave the table half replaced.
  PaletteEntries read = table;
  for (int i = 0; i < kPaletteRegisters; ++i) {
    double value = 0;
    // The limits follow half-to-even rounding: -32768.5 becomes -32768 and fits an int16_t, while
    // 32767.5 would become 32768.
    if (!ReadNumberItem(reader, value) || value < -32768.5 || value >= 32767.5) return false;
    read[i] = static_cast<int16_t>(RoundHalfEven(value));
  }
  table = read;
  return true;
}

void SetPalette(Pc& pc, ScreenState& state, int16_t palette, int16_t row, int16_t column) {
  state.StatusMessage.clear();
  if (palette >= 1 && palette <= static_cast<int>(kBuiltInPalettes.size())) {
    std::copy(kBuiltInPalettes[palette - 1].begin(), kBuiltInPalettes[palette - 1].end(),
              state.PaletteTable.begin());
  } else if (palette == 0) {
    AskPaletteFile(pc, state, row, column);
  }
  if (state.StatusMessage.empty() && !LoadPaletteTable(pc, state.PaletteTable)) {
    state.StatusMessage = kPaletteNotSupported;
  }
}

}  // namespace qel
