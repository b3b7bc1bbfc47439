#include "screenlib/input/typematic.h"

#include <string>

#include "screenlib/input/prompts.h"

namespace qel {

namespace {

constexpr double kSettleSeconds = 0.5;
constexpr int16_t kMessageRow = 24;
constexpr double kAlarmOn = 2.0;
constexpr int16_t kStandardRate = 0x2C;
constexpr char kSorryText[] = "< Sorry!  Unable to use non-standard keyboard! >";

}  // namespace

void SetTypematic(Pc& pc, ScreenState& state, TimingState& timing, int16_t& rate) {
  BiosKey waiting;
  while (pc.TakeKey(waiting)) {
  }
  WaitSeconds(pc, timing, kSettleSeconds);
  // The virtual PC has no keyboard controller: the write of command F3h to
  // port 60h fails, and the steps after it are not reached.
  FlashMessage(pc, state, timing,
               {.message = kSorryText, .row = kMessageRow, .width = state.ScreenWidth, .alarm = kAlarmOn});
  rate = kStandardRate;
}

}  // namespace qel
