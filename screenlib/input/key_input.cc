#include "screenlib/input/key_input.h"

#include <array>

#include "screenlib/input/mmouse.h"
#include "common/text_case.h"

namespace qel {

namespace {

constexpr int16_t kLastControlCode = 26;

// A click reported by the mouse, as the key it stands for.
struct ClickKey {
  int16_t mask;  // buttons of the click: 1 left, 2 right, 4 middle
  int16_t code;
  int16_t upper;
};

constexpr std::array<ClickKey, 4> kClickKeys = {{
    {1, kKeyEnter, 'Y'},    // left: Enter and yes
    {2, kKeySpace, 'N'},    // right: Space and no
    {3, kKeyEsc, kKeyEsc},  // left and right together: Esc
    {4, kKeyEnter, 'X'},    // middle
}};
static_assert(kClickKeys.size() == 4);

constexpr ClickKey kNoClick = {0, 0, kNoKeyUpper};  // no click, or any other set of buttons

const ClickKey& ClickKeyFor(int16_t mask) {
  for (const ClickKey& key : kClickKeys) {
    if (key.mask == mask) return key;
  }
  return kNoClick;
}

std::string CharacterOf(int16_t code) { return std::string(1, static_cast<char>(code & 0xFF)); }

}  // namespace

void PollKey(Pc& pc, ScreenState& state, KeyEvent& event) {
  BiosKey key;
  if (!pc.TakeKey(key)) {
    event.digit = 0;
    event.code = 0;
    event.upper = kNoKeyUpper;
    event.text.clear();
    if (state.MousePresent != 0) {
      const ClickKey& click = ClickKeyFor(MouseButtons(pc, state).mask);
      event.code = click.code;
      event.upper = click.upper;
      event.text = CharacterOf(event.upper);
    }
    return;
  }
  if (key.ascii == 0) {
    event.text = CharacterOf(key.scan);
    event.code = static_cast<int16_t>(kExtendedKeyBase + key.scan);
    return;
  }
  event.text = CharacterOf(key.ascii);
  event.code = key.ascii;
  if (key.ascii >= '0' && key.ascii <= '9') event.digit = static_cast<int16_t>(key.ascii - '0');
  if (event.code > kLastControlCode) event.upper = event.code;
  if (event.upper >= 'a' && event.upper <= 'z') {
    event.upper = static_cast<int16_t>(event.upper - 32);
  }
}

bool FromKeyboard(const KeyEvent& event) {
  return event.code >= kExtendedKeyBase ||
         (event.text.size() == 1 && static_cast<unsigned char>(event.text[0]) == event.code);
}

bool IsLeftClick(const KeyEvent& event) { return event.code == kKeyEnter && event.text == "Y"; }

bool IsRightClick(const KeyEvent& event) { return event.code == kKeySpace && event.text == "N"; }

KeyEvent LastKey(Pc& pc, ScreenState& state) {
  KeyEvent poll;
  KeyEvent last;
  for (;;) {
    PollKey(pc, state, poll);
    if (poll.code == 0) return last;
    last = poll;
  }
}

void WaitKeyInSet(Pc& pc, ScreenState& state, KeyEvent& event) {
  const std::string allowed = event.text.size() > 1 ? UpperCase(event.text) : std::string();
  for (;;) {
    PollKey(pc, state, event);
    bool counted = false;
    if (event.code > 0) {
      event.text = CharacterOf(event.upper);
      counted = allowed.empty() || allowed.find(event.text) != std::string::npos;
    }
    if (counted || event.code == kKeyEnter || event.code == kKeyEsc) break;
  }
  if (event.code > kKeyEsc) pc.video.Write(event.text);
}

int16_t ShiftState(Pc& pc) { return pc.keyboard.shift_flags(); }

}  // namespace qel
