#pragma once
// EditCommands (Alt with an entry's key): the entry's three commands edited
// one after the other under the menu, then saved with the select file, and
// the display editor opened on the entry's row.

namespace qel {

struct MenuRun;

// A digit key also carries a symbol: the entry of the symbol on the digit's
// key (1 "!" 37, ... 8 "*" 0, 9 "(" 44, 0 ")" 45); for any entry that is no
// digit's, the entry itself.
int ShiftedDigitEntry(int entry);

// Pre: 0 <= entry < kEntryCount.
void EditCommands(MenuRun& run, int entry);

}  // namespace qel
