/*
 * Runs ChooseAdapter over a table of settings and checks the adapter it picks for each row. The
 * rows pin an order of precedence: qel_video first, then no_color, then colorterm, and last the
 * terminal's name in term. The settings go in through a struct, so the test sets no environment
 * variables. A row that fails is printed with its four values under their variable names.
 */
#include "platform/terminal/video_choice.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qel {
namespace {

struct Case {
  // Rows fill this by position: qel_video, no_color, colorterm, term. A null pointer means the
  // variable is not set; an empty string is a case of its own.
  VideoSettings settings;
  Adapter expected;
};

// Streaming a null char pointer is undefined, so null is replaced here. An empty string prints as
// nothing after the equals sign, which keeps it apart from an unset one.
const char* Show(const char* value) { return value != nullptr ? value : "(unset)"; }

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << "QEL_VIDEO=" << Show(c.settings.qel_video) << " NO_COLOR=" << Show(c.settings.no_color)
             << " COLORTERM=" << Show(c.settings.colorterm) << " TERM=" << Show(c.settings.term);
}

TEST(ChooseAdapter, FollowsTheSettingThenTheTerminal) {
  // Some rows matter as pairs: "rxvt" alone gives kCga but kEga once COLORTERM is "24bit", so
  // COLORTERM must be looked at before the name.
  const Case cases[] = {
      // The setting forces, in any case; a value it does not know is unset.
      {{"EGA", nullptr, nullptr, "dumb"}, Adapter::kEga},
      {{"cga", nullptr, "truecolor", "xterm-256color"}, Adapter::kCga},
      {{"Mono", nullptr, "truecolor", "xterm-256color"}, Adapter::kMono},
      {{"EGA", "1", nullptr, "linux"}, Adapter::kEga},
      {{"VGA", nullptr, nullptr, "linux"}, Adapter::kCga},
      {{"", nullptr, nullptr, "xterm"}, Adapter::kEga},
      // NO_COLOR, when not empty, beats what the terminal could do.
      {{nullptr, "1", "truecolor", "xterm-256color"}, Adapter::kMono},
      {{nullptr, "", nullptr, "xterm-256color"}, Adapter::kEga},
      // 24-bit colour said by COLORTERM.
      {{nullptr, nullptr, "truecolor", "linux"}, Adapter::kEga},
      {{nullptr, nullptr, "24bit", "rxvt"}, Adapter::kEga},
      {{nullptr, nullptr, "yes", "linux"}, Adapter::kCga},
      // 24-bit colour known from the terminal's name.
      {{nullptr, nullptr, nullptr, "xterm"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "xterm-256color"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "screen"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "tmux-256color"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "rxvt-unicode-256color"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "xterm-direct"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "alacritty"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "xterm-kitty"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "foot"}, Adapter::kEga},
      {{nullptr, nullptr, nullptr, "wezterm"}, Adapter::kEga},
      // 8 or 16 colours.
      {{nullptr, nullptr, nullptr, "linux"}, Adapter::kCga},
      {{nullptr, nullptr, nullptr, "rxvt"}, Adapter::kCga},
      {{nullptr, nullptr, nullptr, "ansi"}, Adapter::kCga},
      // No colour at all.
      {{nullptr, nullptr, nullptr, nullptr}, Adapter::kMono},
      {{nullptr, nullptr, nullptr, ""}, Adapter::kMono},
      {{nullptr, nullptr, nullptr, "dumb"}, Adapter::kMono},
      {{nullptr, nullptr, nullptr, "vt52"}, Adapter::kMono},
      {{nullptr, nullptr, nullptr, "vt100"}, Adapter::kMono},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseAdapter(c.settings), c.expected) << c;
}

}  // namespace
}  // namespace qel
