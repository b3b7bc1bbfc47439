#pragma once
// EntryIndex: the fixed entry of each selection key, and back from an entry
// to the key character(s) its label shows.

#include <array>
#include <string_view>

#include "menu/shell_state.h"

namespace qel {

// The key characters of entries 0-50; entries 46-50 have two (the unshifted
// and the shifted character of one keyboard key).
inline constexpr std::array<std::string_view, kEntryCount> kEntryKeys = {
    "*",                                                          // 0
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",  // 1-13
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",  // 14-26
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",             // 27-36
    "!",                                                          // 37
    "@",                                                          // 38
    "#",                                                          // 39
    "$",                                                          // 40
    "%",                                                          // 41
    "^",                                                          // 42
    "&",                                                          // 43
    "(",                                                          // 44
    ")",                                                          // 45
    "-_",                                                         // 46
    "+=",                                                         // 47
    "\\|",                                                        // 48
    "`~",                                                         // 49
    "?/",                                                         // 50
};
static_assert(kEntryKeys.size() == kEntryCount);

// The entry of a key character, kNoEntry for a character without one.
// Pre: letters in upper case, as the key loop gives them.
int EntryIndex(unsigned char key);

}  // namespace qel
