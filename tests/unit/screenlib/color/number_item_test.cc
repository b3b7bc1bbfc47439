// Numbers of the configuration files: decimal numbers as std::from_chars
// reads them, blanks around them and one plus sign allowed; no hex forms,
// no inf or nan, nothing out of range.

#include "screenlib/color/private/number_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace qel {
namespace {

struct Case {
  const char* item;
  std::optional<double> number;  // nothing: not a number
};

const Case kCases[] = {
    {"2", 2},
    {" 2.5 ", 2.5},
    {"+3", 3},
    {"-0.5", -0.5},
    {".5", 0.5},
    {"-.5", -0.5},
    {"5.", 5},
    {"007", 7},
    {"-0", -0.0},
    {"1e3", 1000},
    {"1E+3", 1000},
    {"2.5e-3", 2.5e-3},
    {"0.1", 0.1},
    {"3.14159265358979323846", 3.14159265358979323846},
    {"1e-310", 1e-310},  // too small to be normal, not to be told from 0
    {"1e-400", std::nullopt},
    {"1e400", std::nullopt},
    {"0x10", std::nullopt},
    {"0X1p3", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"nan", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"1,5", std::nullopt},
    {"5x", std::nullopt},
    {"1e", std::nullopt},
    {".", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"1 2", std::nullopt},
};

TEST(NumberItem, ReadsDecimalNumbersOnly) {
  for (const Case& c : kCases) {
    double read = -99;
    EXPECT_EQ(ParseNumber(c.item, read), c.number.has_value()) << "\"" << c.item << "\"";
    if (c.number) {
      EXPECT_EQ(read, *c.number) << "\"" << c.item << "\"";
      EXPECT_EQ(std::signbit(read), std::signbit(*c.number)) << "\"" << c.item << "\"";
    }
  }
}

}  // namespace
}  // namespace qel
