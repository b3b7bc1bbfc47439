#pragma once
// COLOR.DAT, the colour configuration both programs share: 11 lines, one
// per colour entry, text colour and background as " 7 , 0 " (sign place,
// digits, blank, comma, sign place, digits, blank), CR LF.

#include <string>

#include "screenlib/color/color_tables.h"

namespace qel {

inline constexpr char kColorFileName[] = "COLOR.DAT";

// Pre: the entries hold whole numbers.
std::string ColorFileBytes(const ColorEntries& table);

// Reads the file's numbers over the table, two per entry in index order.
// An item that is missing, or is no colour code 0-15, leaves its value as
// it was; the rest are still read.
void ReadColorFile(std::string bytes, ColorEntries& table);

}  // namespace qel
