// Numbers of the configuration files are read as std::from_chars reads a
// decimal number, blanks around it and one plus sign allowed.

#include "screenlib/color/private/number_item.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace qel {
namespace {

// What from_chars makes of the item without its blanks and plus sign.
bool FromChars(std::string_view item, double& value) {
  const size_t first = item.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  item = item.substr(first, item.find_last_not_of(' ') - first + 1);
  const bool plus = item.front() == '+';
  if (plus) item.remove_prefix(1);
  // One sign, then a digit or a point.
  const size_t lead = !plus && !item.empty() && item.front() == '-' ? 1 : 0;
  if (lead >= item.size() || (item[lead] != '.' && (item[lead] < '0' || item[lead] > '9'))) return false;
  double parsed = 0;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), parsed);
  if (error != std::errc() || end != item.data() + item.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

TEST(NumberItem, ReadsAsFromCharsReads) {
  for (const char* item : {"2", " 2.5 ", "+3", "-0.5", ".5", "-.5", "5.", "1e3", "1E+3", "2.5e-3", "15 ",
                           "0.1", "3.14159265358979323846", "1e-310", "1e-400", "1e400", "0x10", "0X1p3",
                           "inf", "-inf", "nan", "+-1", "--1", "1,5", "5x", "1e", ".", "", " ", "+",
                           "-", "1 2", "007", "-0"}) {
    double expected = -99;
    double read = -99;
    const bool expected_ok = FromChars(item, expected);
    EXPECT_EQ(ParseNumber(item, read), expected_ok) << "\"" << item << "\"";
    if (expected_ok) {
      EXPECT_EQ(read, expected) << "\"" << item << "\"";
    }
  }
}

}  // namespace
}  // namespace qel
