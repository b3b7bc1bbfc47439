#include "platform/machine/scripted_console.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/devices/keyboard.h"

namespace qel {
namespace {

struct NamedScan {
  std::string_view name;
  uint8_t scan;
};

// Keys that type no character, by the names tests use.
constexpr NamedScan kNamedKeys[] = {
    {"Enter", kScanEnter},     {"Esc", kScanEsc},        {"Tab", kScanTab},
    {"Backspace", kScanBackspace},                       {"Home", kScanHome},
    {"End", kScanEnd},         {"PgUp", kScanPageUp},    {"PgDn", kScanPageDown},
    {"Up", kScanUp},           {"Down", kScanDown},      {"Left", kScanLeft},
    {"Right", kScanRight},     {"Ins", kScanInsert},     {"Del", kScanDelete},
    {"F11", kScanF11},         {"F12", kScanF12},
};

std::optional<uint8_t> ScanOfName(std::string_view name) {
  for (const NamedScan& key : kNamedKeys) {
    if (key.name == name) return key.scan;
  }
  if (name == "Space") return StrokeForAscii(' ')->scan;
  if (name.size() >= 2 && name[0] == 'F' && name.size() <= 3) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 10) return static_cast<uint8_t>(kScanF1 + n - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> KeyByName(std::string_view name) {
  uint8_t modifiers = 0;
  for (;;) {
    if (name.size() > 4 && name.substr(0, 4) == "Alt-") {
      modifiers |= kShiftAlt;
      name.remove_prefix(4);
    } else if (name.size() > 5 && name.substr(0, 5) == "Ctrl-") {
      modifiers |= kShiftCtrl;
      name.remove_prefix(5);
    } else if (name.size() > 6 && name.substr(0, 6) == "Shift-") {
      modifiers |= kShiftLeft;
      name.remove_prefix(6);
    } else {
      break;
    }
  }
  KeyStroke stroke;
  if (const std::optional<uint8_t> scan = ScanOfName(name)) {
    stroke = {*scan, modifiers};
  } else if (name.size() == 1) {
    const uint8_t ch = static_cast<uint8_t>(name[0]);
    if (modifiers == 0 && ch >= 0x80) return BiosKey{ch, 0, 0};
    std::optional<KeyStroke> typed = StrokeForAscii(ch);
    if (!typed) return std::nullopt;
    // "Ctrl-M" and "Alt-Q" name the letter key, whatever its case.
    if (modifiers != 0 && ch >= 'A' && ch <= 'Z') typed->modifiers &= ~kShiftLeft;
    stroke = {typed->scan, static_cast<uint8_t>(typed->modifiers | modifiers)};
  } else {
    return std::nullopt;
  }
  return BiosKeyForStroke(stroke);
}

int64_t ScriptedConsole::Now() const {
  return EpochMicros(clock_.Now());
}

void ScriptedConsole::Queue(Input input, int64_t delay_micros) {
  input.due = Now() + delay_micros;
  auto at = queue_.end();
  while (at != queue_.begin() && std::prev(at)->due > input.due) --at;
  queue_.insert(at, std::move(input));
}

namespace {

// The key of a name; a name no key has stops the test.
BiosKey KeyOrStop(std::string_view name) {
  const std::optional<BiosKey> key = KeyByName(name);
  if (!key) {
    std::fprintf(stderr, "scripted console: no key is named \"%.*s\"\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return *key;
}

}  // namespace

void ScriptedConsole::Key(std::string_view name, int64_t delay_micros) {
  RawKey(KeyOrStop(name), delay_micros);
}

void ScriptedConsole::RawKey(const BiosKey& key, int64_t delay_micros) {
  Queue({0, key, std::nullopt}, delay_micros);
}

void ScriptedConsole::Type(std::string_view cp437, int64_t delay_micros) {
  QueueText(cp437, delay_micros, false, false);
}

void ScriptedConsole::TypeAtOnce(std::string_view cp437, int64_t delay_micros) {
  QueueText(cp437, delay_micros, true, false);
}

void ScriptedConsole::Paste(std::string_view cp437, int64_t delay_micros) {
  QueueText(cp437, delay_micros, false, true);
}

void ScriptedConsole::QueueText(std::string_view cp437, int64_t delay_micros, bool at_once, bool pasted) {
  for (char c : cp437) {
    Queue({0, KeyOrStop(std::string_view(&c, 1)), std::nullopt, at_once, pasted}, delay_micros);
  }
}

void ScriptedConsole::WakeAfter(int64_t delay_micros) { Queue({0, std::nullopt, std::nullopt}, delay_micros); }

void ScriptedConsole::Act(std::function<void()> act, int64_t delay_micros) {
  Input input{0, std::nullopt, std::nullopt};
  input.act = std::move(act);
  Queue(std::move(input), delay_micros);
}

void ScriptedConsole::Press(int row, int col, uint16_t buttons, int64_t delay_micros) {
  Queue({0, std::nullopt, MouseEvent{row, col, buttons}}, delay_micros);
}

void ScriptedConsole::Release(int row, int col, int64_t delay_micros) {
  Queue({0, std::nullopt, MouseEvent{row, col, 0}}, delay_micros);
}

void ScriptedConsole::Click(int row, int col, uint16_t buttons, int64_t delay_micros) {
  Press(row, col, buttons, delay_micros);
  Release(row, col, delay_micros);
}

void ScriptedConsole::Pump(Keyboard& keyboard, Mouse& mouse) {
  const int64_t now = Now();
  while (!queue_.empty() && queue_.front().due <= now) {
    if (queue_.front().act) {
      // Taken off first: the act may queue more.
      const std::function<void()> act = std::move(queue_.front().act);
      queue_.pop_front();
      idle_micros_ = 0;
      act();
      continue;
    }
    const Input& input = queue_.front();
    if (input.key && !input.at_once && !input.pasted && keyboard.Full()) return;
    if (input.key && input.pasted) {
      keyboard.Paste(*input.key);
    } else if (input.key) {
      keyboard.Push(*input.key);
    }
    if (input.mouse) mouse.Push(*input.mouse);
    queue_.pop_front();
    idle_micros_ = 0;
  }
}

void ScriptedConsole::Present(const Video& video, const Mouse& /*mouse*/) {
  if (video.generation() == last_generation_) return;
  last_generation_ = video.generation();
  last_frame_ = video.page(video.shown_page());
  ++frames_;
}

void ScriptedConsole::Rest(Clock& /*clock*/, int64_t max_micros) {
  if (max_micros <= 0) return;
  if (rests_asked_.size() == kRestsKept) rests_asked_.pop_front();
  rests_asked_.push_back(Now() + max_micros);
  int64_t step = max_micros;
  if (!queue_.empty()) {
    const int64_t until_due = queue_.front().due - Now();
    if (until_due <= 0) return;
    if (until_due < step) step = until_due;
  } else {
    idle_micros_ += step;
    if (idle_micros_ > kIdleLimitMicros) {
      std::fprintf(stderr, "scripted console: the program waited a virtual day with no input queued\n");
      std::abort();
    }
  }
  clock_.Advance(step);
}

std::string PageText(const Video& video, int page, int row, int col, int length) {
  std::string text;
  const PageMemory& memory = video.page(page);
  for (int c = col; c < col + length && c <= kColumns; ++c) {
    text += static_cast<char>(memory[CellOffset(row, c)]);
  }
  return text;
}

std::string PageRow(const Video& video, int page, int row) {
  return PageText(video, page, row, 1, kColumns);
}

uint8_t PageAttr(const Video& video, int page, int row, int col) {
  return video.page(page)[CellOffset(row, col) + 1];
}

std::string PageDump(const Video& video, int page) {
  const PageMemory& memory = video.page(page);
  return std::string(memory.begin(), memory.end());
}

}  // namespace qel
