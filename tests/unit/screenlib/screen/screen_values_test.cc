#include "screenlib/screen/screen_values.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/cp437.h"

namespace qel {
namespace {

// The shared character constants as the screens show them.
TEST(ScreenValues, CharacterConstantsAndBoxSets) {
  EXPECT_EQ(Letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(HexDigits, "0123456789ABCDEF");
  EXPECT_EQ(Digits, "0123456789");
  const auto shown = [](std::string_view cp437) {
    std::string utf8;
    for (const char c : cp437) utf8 += Utf8Of(static_cast<uint8_t>(c));
    return utf8;
  };
  EXPECT_EQ(shown(BoxSingle), "┌─┐│   │└─┘├─┤");
  EXPECT_EQ(shown(BoxDouble), "╔═╗║   ║╚═╝╠═╣");
}

}  // namespace
}  // namespace qel
