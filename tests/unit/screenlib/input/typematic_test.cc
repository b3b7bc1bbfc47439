#include "screenlib/input/typematic.h"

#include <gtest/gtest.h>

#include "platform/machine/scripted_console.h"
#include "tests/unit/screenlib/input/prompt_rig.h"

namespace qel {
namespace {

TEST(SetTypematic, WithoutAKeyboardControllerFlashesItsMessageAndSetsTheStandardRate) {
  PromptRig rig;
  rig.m.console.Type("abc");  // type-ahead is dropped first, so it cannot cut the message short
  int16_t rate = 0x7F;
  const int64_t before = rig.Micros();
  SetTypematic(rig.m.pc, rig.state, rig.timing, rate);
  EXPECT_EQ(rate, 44);
  EXPECT_EQ(PageText(rig.m.pc.video, 0, 24, 16, 50),
            " < Sorry!  Unable to use non-standard keyboard! > ");
  EXPECT_EQ(rig.m.sink.tones.size(), 10u);  // the alarm
  // 0.5 s settling, the alarm, then four showings in three cycles.
  EXPECT_GE(rig.Micros() - before, 500'000 + 3 * 850'000);
  EXPECT_TRUE(rig.m.pc.keyboard.Empty());
}

}  // namespace
}  // namespace qel
