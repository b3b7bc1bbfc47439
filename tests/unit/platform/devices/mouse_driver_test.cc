// The int 33h driver made on mouse events.

#include <gtest/gtest.h>

#include "platform/devices/mouse.h"
#include "tests/support/mouse_printers.h"

namespace qel {
namespace {

Mouse InstalledMouse() {
  Mouse mouse;
  mouse.set_installed(true);
  mouse.Reset();
  return mouse;
}

TEST(MouseDriver, ResetTellsTheButtonsOrNoMouse) {
  Mouse none;
  EXPECT_EQ(none.Reset(), 0);
  Mouse mouse;
  mouse.set_installed(true);
  EXPECT_EQ(mouse.Reset(), 3);
}

TEST(MouseDriver, ResetHidesAndCentresThePointer) {
  Mouse mouse = InstalledMouse();
  mouse.Show();
  mouse.SetPosition(0, 0);
  mouse.Reset();
  EXPECT_FALSE(mouse.pointer_shown());
  EXPECT_EQ(mouse.Status(), (MouseStatus{0, 320, 96}));
}

TEST(MouseDriver, ShowAndHide) {
  Mouse mouse = InstalledMouse();
  mouse.Show();
  mouse.Show();
  EXPECT_TRUE(mouse.pointer_shown());
  mouse.Hide();
  EXPECT_FALSE(mouse.pointer_shown());
  Mouse none;
  none.Show();
  EXPECT_FALSE(none.pointer_shown());
}

// A press and its release that came in one read are seen by two status
// calls, as a polling program would have seen the button down and up.
TEST(MouseDriver, EachStatusAppliesOneEvent) {
  Mouse mouse = InstalledMouse();
  mouse.Push({5, 10, kMouseLeft});
  mouse.Push({5, 10, 0});
  EXPECT_EQ(mouse.Status(), (MouseStatus{kMouseLeft, 72, 32}));
  EXPECT_TRUE(mouse.HasEvents());
  EXPECT_EQ(mouse.Status(), (MouseStatus{0, 72, 32}));
  EXPECT_FALSE(mouse.HasEvents());
  EXPECT_EQ(mouse.Status(), (MouseStatus{0, 72, 32}));
  EXPECT_EQ(mouse.pointer_row(), 5);
  EXPECT_EQ(mouse.pointer_col(), 10);
}

TEST(MouseDriver, MotionJoinsTheReportBeforeIt) {
  Mouse mouse = InstalledMouse();
  mouse.Push({5, 10, kMouseLeft});
  mouse.Push({5, 11, kMouseLeft});
  mouse.Push({6, 12, kMouseLeft});
  mouse.Push({6, 12, 0});
  mouse.Push({7, 20, 0});
  EXPECT_EQ(mouse.Status(), (MouseStatus{kMouseLeft, 88, 40}));
  EXPECT_EQ(mouse.Status(), (MouseStatus{0, 152, 48}));
  EXPECT_FALSE(mouse.HasEvents());
}

TEST(MouseDriver, AFloodKeepsTheLatestState) {
  Mouse mouse = InstalledMouse();
  const int pushed = static_cast<int>(Mouse::kQueueCapacity) * 4 + 1;
  for (int i = 0; i < pushed; ++i) {
    mouse.Push({1 + i % 25, 1 + i % 80, static_cast<uint16_t>(i % 2 == 0 ? kMouseLeft : 0)});
  }
  size_t calls = 0;
  MouseStatus status;
  while (mouse.HasEvents()) {
    status = mouse.Status();
    ++calls;
  }
  EXPECT_LE(calls, Mouse::kQueueCapacity);
  const int last = pushed - 1;
  EXPECT_EQ(status, (MouseStatus{kMouseLeft, (last % 80) * 8, (last % 25) * 8}));
}

TEST(MouseDriver, SetPositionKeepsThePointerOnTheScreenAndOnACell) {
  struct Case {
    int x, y;
    int want_x, want_y;
  };
  const Case cases[] = {
      {416, 168, 416, 168}, {13, 17, 8, 16}, {1000, 500, 632, 192}, {-5, -1, 0, 0},
  };
  Mouse mouse = InstalledMouse();
  for (const Case& c : cases) {
    mouse.SetPosition(c.x, c.y);
    EXPECT_EQ(mouse.Status(), (MouseStatus{0, c.want_x, c.want_y})) << c.x << "," << c.y;
  }
  EXPECT_EQ(mouse.pointer_row(), 1);
  EXPECT_EQ(mouse.pointer_col(), 1);
}

TEST(MouseDriver, NoMouseReportsNothing) {
  Mouse none;
  none.Push({5, 10, kMouseLeft});
  EXPECT_EQ(none.Status(), MouseStatus{});
}

// A button held through a reset is still down after it.
TEST(MouseDriver, ResetDropsWaitingEventsButNotAHeldButton) {
  Mouse mouse = InstalledMouse();
  mouse.Push({5, 10, kMouseLeft});
  mouse.Reset();
  EXPECT_FALSE(mouse.HasEvents());
  EXPECT_EQ(mouse.Status().buttons, kMouseLeft);
}

}  // namespace
}  // namespace qel
