/*
 * Turns the colour table into lines of printed numbers, and reads such numbers back over a table
 * that already holds values, so each item can fail on its own.
 */
#include "screenlib/color/private/color_file.h"

#include <utility>

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "screenlib/color/private/number_item.h"
#include "screenlib/runtime/rounding.h"

namespace qel {

namespace {

// A number as PRINT # writes it: its sign place, its digits, one blank.
std::string PrintedNumber(double value) {
  const int whole = RoundHalfEven(value);
  return (whole < 0 ? "-" : " ") + std::to_string(whole < 0 ? -whole : whole) + " ";
}

void ReadColorCode(TextReader& reader, double& code) {
  double value = 0;
  // These are the values that round to 0-15 half to even: -0.5 gives 0, while 15.5 would give 16.
  // A refused item is still used up, so later ones stay in step.
  if (ReadNumberItem(reader, value) && value >= -0.5 && value < 15.5) code = RoundHalfEven(value);
}

}  // namespace

std::string ColorFileBytes(const ColorEntries& table) {
  TextWriter writer;
  for (const ColorEntry& entry : table) {
    writer.Line(PrintedNumber(entry.text) + "," + PrintedNumber(entry.background));
  }
  return writer.bytes();
}

void ReadColorFile(std::string bytes, ColorEntries& table) {
  TextReader reader(std::move(bytes));
  for (ColorEntry& entry : table) {
    ReadColorCode(reader, entry.text);
    ReadColorCode(reader, entry.background);
  }
}

}  // namespace qel
