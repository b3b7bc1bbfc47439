// floor, round and llround made without the maths library give what the
// library gives, halves, signs and the ends of the exact range included.

#include "platform/runtime/whole_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qel {
namespace {

TEST(WholeNumbers, AreTheMathsLibrarys) {
  for (const double value : {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                             0.9999999999999999, -0.9999999999999999, 1e-300, -1e-300, 3.7, -3.7, 86399.99995,
                             4503599627370495.5, -4503599627370495.5, 4503599627370496.0, 9007199254740993.0,
                             -9007199254740993.0, 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FloorOf(value), std::floor(value)) << value;
    EXPECT_EQ(std::signbit(FloorOf(value)), std::signbit(std::floor(value))) << value;
    EXPECT_EQ(RoundHalfAway(value), std::round(value)) << value;
    EXPECT_EQ(std::signbit(RoundHalfAway(value)), std::signbit(std::round(value))) << value;
    if (std::fabs(value) < 9e18) {
      EXPECT_EQ(RoundToInteger(value), std::llround(value)) << value;
    }
  }
  EXPECT_TRUE(std::isnan(FloorOf(std::nan(""))));
  EXPECT_TRUE(std::isnan(RoundHalfAway(std::nan(""))));
}

}  // namespace
}  // namespace qel
