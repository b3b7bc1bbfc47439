#pragma once
// Dialling a scanner line through the Hayes modem on COM2: "ATDT " and the
// line's digits go out, the user is asked to press a key once the handset
// is up, and "ATH" hangs the modem up while the call goes on.

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

struct MenuRun;

// "ATDT " followed by the digits among the line's first 25 characters.
std::string DialCommand(std::string_view line);

// Dials the line, with the prompt on prompt_row over the scanner's
// instruction line. False when COM2 could not be opened or written; the
// port is closed either way.
bool DialLine(MenuRun& run, int16_t prompt_row, std::string_view line);

}  // namespace qel
