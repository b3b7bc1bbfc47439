#pragma once
// Numbers read as items (INPUT # into a numeric variable) from the small
// configuration files of the screen library: COLOR.DAT and NAME.PAL.

#include <string_view>

#include "common/text_reader.h"

namespace qel {

// A decimal number with an optional sign, fraction and exponent, blanks
// around it ignored. False for anything else, including inf and nan.
bool ParseNumber(std::string_view item, double& value);

// Reads the next item as a number. False, with value unchanged, when the
// file has ended or the item is not a number; the item is used up either way.
bool ReadNumberItem(TextReader& reader, double& value);

}  // namespace qel
