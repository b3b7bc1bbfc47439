#include "screenlib/input/mmouse.h"

namespace qel {

namespace {

constexpr int kHoldPolls = 200;

// The buttons of a click: polls while any is down, and takes buttons held
// unchanged through a whole round of polls as released.
uint16_t WaitForRelease(Pc& pc) {
  uint16_t mask = 0;
  uint16_t down = pc.MouseStatusNow().buttons;
  while (down != 0) {
    for (int poll = 0; poll < kHoldPolls; ++poll) {
      mask |= down;
      down = pc.MouseStatusNow().buttons;
    }
    if (mask == down) break;
  }
  return mask;
}

}  // namespace

void MouseInit(Pc& pc, ScreenState& state) {
  const bool first_call = !state.MouseInitialised;
  // The platform has no interrupt table: an installed driver is what the
  // console reports.
  if (first_call && !pc.mouse.installed()) {
    state.MousePresent = 0;
    state.MouseInitialised = true;
    return;
  }
  if (!first_call && state.MousePresent == 0) return;
  const int buttons = pc.mouse.Reset();
  if (first_call) {
    if (buttons != 0) state.MousePresent = static_cast<int16_t>(buttons);
    state.MouseInitialised = true;
  }
}

void MouseShow(Pc& pc, ScreenState& state) {
  if (state.PointerShown != 0 || state.MousePresent == 0) return;
  pc.mouse.Show();
  state.PointerShown = 1;
}

void MouseHide(Pc& pc, ScreenState& state) {
  if (state.MousePresent <= 0 || state.PointerShown <= 0) return;
  pc.mouse.Hide();
  state.PointerShown = 0;
}

MouseClick MouseButtons(Pc& pc, ScreenState& state) {
  MouseClick click;
  if (state.MousePresent == 0) return click;
  if (state.ClickArmed) {
    click.mask = static_cast<int16_t>(WaitForRelease(pc));
    click.left = (click.mask & kMouseLeft) != 0;
    click.right = (click.mask & kMouseRight) != 0;
    click.middle = (click.mask & kMouseMiddle) != 0;
    // All buttons up as this click's reports left them. A report read now
    // would be taken by this check alone: a press that came as the poll
    // ends, seen down here and up at the next poll, would be no click.
    state.ClickArmed = pc.mouse.Current().buttons == 0;
    return click;
  }
  if (pc.MouseStatusNow().buttons == 0) state.ClickArmed = true;
  return click;
}

void MousePosition(Pc& pc, const ScreenState& state, int16_t& x, int16_t& y) {
  if (state.MousePresent == 0) return;
  const MouseStatus status = pc.mouse.Current();
  x = static_cast<int16_t>(status.x);
  y = static_cast<int16_t>(status.y);
}

void MouseSetPosition(Pc& pc, const ScreenState& state, int16_t x, int16_t y) {
  if (state.MousePresent != 0) pc.mouse.SetPosition(x, y);
}

}  // namespace qel
