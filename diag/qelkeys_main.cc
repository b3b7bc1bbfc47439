// qelkeys: what the virtual PC makes of this terminal. It shows the 256
// glyphs of the text screen in the 16 colours and the effect of the palette
// registers, and for each key or click what a program polling the PC sees.
// Esc twice or F10 ends it. With --log FILE each key and click is also
// appended to FILE as one line, for a test to read what the program saw.

#include <cstdio>
#include <deque>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "platform/machine/program_help.h"
#include "platform/machine/machine.h"

namespace qel {

constexpr ProgramHelp kKeysHelp = {
    "qelkeys",
    "qelkeys    shows the glyphs and colours of the virtual PC on this terminal, and the\n"
    "                  code of every key and click; Esc twice or F10 ends it\n"
    "       qelkeys --log FILE   the same, each key and click also appended to FILE as a line\n"
    "       qelkeys --help | --version"};

namespace {

constexpr uint8_t kTitleColour = 0x1F;
constexpr uint8_t kTextColour = 0x07;
constexpr uint8_t kValueColour = 0x0F;

constexpr int kGlyphFirstRow = 3;  // glyphs 00h-0Fh; one row per high digit
constexpr int kGlyphFirstCol = 4;  // every other column
constexpr int kInfoCol = 40;
constexpr int kSwatchCol = 46;
constexpr int kLogTitleRow = 20;
constexpr int kLogFirstRow = 21;
constexpr int kLogRows = 4;
constexpr int kMouseRow = 25;

// Codes as programs poll them: the character, or 255 + the scan code.
constexpr int kExtendedBase = 255;
constexpr int kCodeEsc = 27;
constexpr int kCodeF5 = kExtendedBase + kScanF1 + 4;
constexpr int kCodeF10 = kExtendedBase + kScanF1 + 9;

// Palette 4 of the programs: register 5 dark blue, register 13 orange.
constexpr uint8_t kChangedColour5 = 8;
constexpr uint8_t kChangedColour13 = 38;

// The key fields of a program's poll: `upper` and `digit` keep their
// values across keys that do not set them.
struct PolledKey {
  int code = 0;
  int upper = 95;  // "_"
  int digit = 0;
  char text = 0;   // the character, or the scan code as one
};

void TakePolled(const BiosKey& key, PolledKey& polled) {
  if (key.ascii == 0) {
    polled.code = kExtendedBase + key.scan;
    polled.text = static_cast<char>(key.scan);
    return;
  }
  polled.code = key.ascii;
  polled.text = static_cast<char>(key.ascii);
  if (key.ascii >= '0' && key.ascii <= '9') polled.digit = key.ascii - '0';
  if (polled.code > 26) {
    polled.upper = polled.code;
    if (polled.upper >= 'a' && polled.upper <= 'z') polled.upper -= 'a' - 'A';
  }
}

std::string Binary(uint8_t bits) {
  std::string text;
  for (int bit = 7; bit >= 0; --bit) text += (bits >> bit) & 1 ? '1' : '0';
  return text;
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char line[128];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

// Text cut or padded with blanks to the end of the row, so that a shorter
// line leaves nothing of a longer one.
void PutLine(Video& video, int row, int col, uint8_t attribute, const std::string& text) {
  std::string line = text;
  line.resize(static_cast<size_t>(kColumns + 1 - col), ' ');
  PutText(video, row, col, attribute, line);
}

// Colour 0 is shown on grey, where a black glyph can be seen.
uint8_t GlyphColour(int colour) { return static_cast<uint8_t>(colour == 0 ? 0x70 : colour); }

// The text of a key as a line of the log: printable ASCII as it is, other
// bytes as \xNN.
std::string LogText(char text) {
  const auto byte = static_cast<unsigned char>(text);
  if (byte >= 0x20 && byte < 0x7F && byte != '\\') return std::string(1, text);
  return Format("\\x%02X", byte);
}

class KeysScreen {
 public:
  KeysScreen(Pc& pc, std::FILE* log_file) : pc_(pc), log_file_(log_file) {}

  void DrawAll(int mouse_buttons);
  void ShowKey(const BiosKey& key, const PolledKey& polled);
  void ShowClick(const MouseStatus& at, uint16_t buttons);
  void ShowMouse(const MouseStatus& status);
  void TogglePalette();

 private:
  void DrawGlyphs();
  void DrawColours();
  void DrawPaletteState();
  void Log(const std::string& line);

  void LogLine(const std::string& line);

  Pc& pc_;
  std::FILE* log_file_;  // nullptr without --log
  std::deque<std::string> log_;  // newest first, at most kLogRows
  int events_ = 0;
  bool palette_changed_ = false;
  bool palette_refused_ = false;
};

void KeysScreen::DrawAll(int mouse_buttons) {
  Video& video = pc_.video;
  video.SetAttribute(kTextColour);
  video.Clear();
  video.SetCursorVisible(false);
  PutLine(video, 1, 1, kTitleColour, " qelkeys: the keys, mouse and glyphs of the virtual PC");
  DrawGlyphs();
  PutText(video, 3, kInfoCol, kTextColour,
      Format("Adapter %s, mode %d, %d pages", AdapterName(video.adapter()), video.mode(), video.page_count()));
  PutText(video, 4, kInfoCol, kTextColour,
      mouse_buttons > 0 ? Format("Mouse with %d buttons", mouse_buttons) : std::string("No mouse"));
  DrawColours();
  DrawPaletteState();
  PutText(video, 15, kInfoCol, kTextColour, "Shift flags, bit 7 to 0: Ins Caps Num");
  PutText(video, 16, kInfoCol, kTextColour, "Scroll Alt Ctrl ShiftLeft ShiftRight");
  PutText(video, 18, kInfoCol, kValueColour, "Esc twice or F10 ends.");
  PutText(video, kLogTitleRow, 1, kTextColour, "Keys and clicks, newest first:");
  ShowMouse(pc_.mouse.Status());
}

void KeysScreen::DrawGlyphs() {
  Video& video = pc_.video;
  for (int low = 0; low < 16; ++low) {
    PutText(video, kGlyphFirstRow - 1, kGlyphFirstCol + 2 * low, kTextColour, Format("%X", low));
  }
  for (int high = 0; high < 16; ++high) {
    const int row = kGlyphFirstRow + high;
    PutText(video, row, 1, kTextColour, Format("%X_", high));
    for (int low = 0; low < 16; ++low) {
      const char glyph = static_cast<char>(high * 16 + low);
      PutText(video, row, kGlyphFirstCol + 2 * low, GlyphColour(low), std::string_view(&glyph, 1));
    }
  }
}

void KeysScreen::DrawColours() {
  Video& video = pc_.video;
  PutText(video, 6, kInfoCol, kTextColour, "Text");
  PutText(video, 7, kInfoCol, kTextColour, "Back");
  for (int colour = 0; colour < 16; ++colour) {
    PutText(video, 6, kSwatchCol + 2 * colour, GlyphColour(colour), Format("%X", colour));
    PutText(video, 7, kSwatchCol + 2 * colour, static_cast<uint8_t>(colour << 4), "  ");
  }
  const std::string block(6, '\xDB');
  PutText(video, 9, kInfoCol, kTextColour, "Colour  5");
  PutText(video, 9, kInfoCol + 10, 0x05, block);
  PutText(video, 10, kInfoCol, kTextColour, "Colour 13");
  PutText(video, 10, kInfoCol + 10, 0x0D, block);
  PutText(video, 13, kInfoCol, kTextColour, "F5 changes the palette registers");
}

void KeysScreen::DrawPaletteState() {
  Video& video = pc_.video;
  const int col = kInfoCol + 17;
  PutLine(video, 9, col, kTextColour, palette_changed_ ? "dark blue (8)" : "purple");
  PutLine(video, 10, col, kTextColour, palette_changed_ ? "orange (38)" : "magenta");
  std::string state = palette_changed_ ? "Palette: register 5 = 8, 13 = 38" : "Palette: power-on";
  if (palette_refused_) state = "Palette: not programmable here";
  PutLine(video, 12, kInfoCol, kValueColour, state);
}

void KeysScreen::TogglePalette() {
  std::array<uint8_t, 16> palette = kDefaultEgaPalette;
  if (!palette_changed_) {
    palette[5] = kChangedColour5;
    palette[13] = kChangedColour13;
  }
  palette_refused_ = !pc_.video.LoadPalette(palette);
  if (!palette_refused_) palette_changed_ = !palette_changed_;
  DrawPaletteState();
}

void KeysScreen::Log(const std::string& line) {
  log_.push_front(Format("#%-4d ", ++events_) + line);
  if (log_.size() > kLogRows) log_.pop_back();
  for (size_t i = 0; i < log_.size(); ++i) {
    PutLine(pc_.video, kLogFirstRow + static_cast<int>(i), 1, i == 0 ? kValueColour : kTextColour, log_[i]);
  }
}

void KeysScreen::LogLine(const std::string& line) {
  if (log_file_ == nullptr) return;
  std::fputs((line + "\n").c_str(), log_file_);
  std::fflush(log_file_);
}

void KeysScreen::ShowKey(const BiosKey& key, const PolledKey& polled) {
  LogLine(Format("key code %d ascii %d scan %d shift %s text ", polled.code, key.ascii, key.scan,
                 Binary(pc_.keyboard.shift_flags()).c_str()) +
          LogText(polled.text));
  Log(Format("code %3d ascii %3d scan %3d upper %3d digit %d shift %s text ", polled.code, key.ascii, key.scan,
             polled.upper, polled.digit, Binary(pc_.keyboard.shift_flags()).c_str()) +
      polled.text);
}

void KeysScreen::ShowClick(const MouseStatus& at, uint16_t buttons) {
  LogLine(Format("click buttons %s row %d col %d", Binary(static_cast<uint8_t>(buttons)).substr(5).c_str(),
                 at.y / 8 + 1, at.x / 8 + 1));
  Log(Format("click buttons %s row %2d col %2d x %3d y %3d", Binary(static_cast<uint8_t>(buttons)).substr(5).c_str(),
             at.y / 8 + 1, at.x / 8 + 1, at.x, at.y));
}

void KeysScreen::ShowMouse(const MouseStatus& status) {
  PutLine(pc_.video, kMouseRow, 1, kTextColour,
          Format("Mouse at row %2d col %2d (x %3d y %3d), buttons %s", status.y / 8 + 1, status.x / 8 + 1, status.x,
                 status.y, Binary(static_cast<uint8_t>(status.buttons)).substr(5).c_str()));
}

int RunKeys(Pc& pc, std::FILE* log_file) {
  KeysScreen screen(pc, log_file);
  const int mouse_buttons = pc.mouse.Reset();
  pc.mouse.Show();
  screen.DrawAll(mouse_buttons);

  PolledKey polled;
  int last_code = 0;
  MouseStatus mouse = pc.mouse.Status();
  MouseStatus pressed_at;
  uint16_t pressed = 0;  // buttons pressed since all were last up
  for (;;) {
    BiosKey key;
    if (pc.TakeKey(key)) {
      TakePolled(key, polled);
      screen.ShowKey(key, polled);
      if (polled.code == kCodeF10 || (polled.code == kCodeEsc && last_code == kCodeEsc)) return 0;
      if (polled.code == kCodeF5) screen.TogglePalette();
      last_code = polled.code;
    }
    const MouseStatus now = pc.MouseStatusNow();
    if (now == mouse) continue;
    if (pressed == 0 && now.buttons != 0) pressed_at = now;
    pressed |= now.buttons;
    if (pressed != 0 && now.buttons == 0) {
      screen.ShowClick(pressed_at, pressed);
      pressed = 0;
    }
    screen.ShowMouse(now);
    mouse = now;
  }
}

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<int> status = qel::AnswerHelpOrVersion(qel::kKeysHelp, args)) return *status;
  std::FILE* log_file = nullptr;
  if (args.size() == 2 && args[0] == "--log") {
    log_file = std::fopen(args[1].c_str(), "a");
    if (log_file == nullptr) {
      std::perror(("qelkeys: " + args[1]).c_str());
      return 1;
    }
  } else if (!args.empty()) {
    std::fputs("usage: qelkeys [--log FILE] | --help | --version\n", stderr);
    return 2;
  }
  std::unique_ptr<qel::Machine> machine = qel::StartMachine("qelkeys");
  if (machine == nullptr) return qel::kNoMachineExitCode;
  const int status = qel::RunKeys(machine->pc, log_file);
  if (log_file != nullptr) std::fclose(log_file);
  return status;
}
