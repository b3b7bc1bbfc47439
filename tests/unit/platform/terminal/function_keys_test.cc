// Every function and cursor key sequence the decoder knows, plain and with
// Shift, Ctrl and Alt, against the PC's key codes (255 + scan code) as the
// BIOS of an enhanced keyboard gives them, typed from its code chart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/terminal/terminal_input.h"
#include "tests/support/key_printers.h"

namespace qel {
namespace {

// Decodes input as one read and returns the keys in order, dropping events of other kinds. Timeout
// comes before the events are drained, so that a sequence still waiting for more bytes is settled
// and cannot be missed. The decoder is new for each call, so nothing carries over between
// sequences.
std::vector<BiosKey> KeysOf(const std::string& input) {
  TerminalInputDecoder decoder;
  decoder.Feed(input);
  decoder.Timeout();
  std::vector<BiosKey> keys;
  InputEvent event;
  while (decoder.Next(event)) {
    if (event.kind == InputKind::kKey) keys.push_back(event.key);
  }
  return keys;
}

// Turns a code of the table back into its scan code: F1 is 314, so 314 - 255 = 59. Codes must lie
// between 255 and 510 to fit the byte; the largest here, 418, gives 163.
BiosKey Ext(int code, uint8_t flags) { return {0, static_cast<uint8_t>(code - 255), flags}; }

struct FunctionKey {
  const char* name;
  std::vector<std::string> plain;  // the sequences terminals send for the key alone
  std::string modified;            // with "%" where the modifier parameter goes; "" for none
  // Expected codes, each 255 + scan code, for the key alone and with each modifier.
  int code, shift, ctrl, alt;
};

void PrintTo(const FunctionKey& key, std::ostream* os) { *os << key.name; }

// Rows with no plain sequences add another modified form of a key listed elsewhere, so their codes
// must match that key's row.
const FunctionKey kKeys[] = {
    {"F1", {"\033OP", "\033[11~", "\033[[A"}, "\033[1;%P", 314, 339, 349, 359},
    {"F2", {"\033OQ", "\033[12~", "\033[[B"}, "\033[1;%Q", 315, 340, 350, 360},
    {"F3", {"\033OR", "\033[13~", "\033[[C"}, "\033[13;%~", 316, 341, 351, 361},
    {"F4", {"\033OS", "\033[14~", "\033[[D"}, "\033[1;%S", 317, 342, 352, 362},
    {"F5", {"\033[15~", "\033[[E"}, "\033[15;%~", 318, 343, 353, 363},
    {"F6", {"\033[17~"}, "\033[17;%~", 319, 344, 354, 364},
    {"F7", {"\033[18~"}, "\033[18;%~", 320, 345, 355, 365},
    {"F8", {"\033[19~"}, "\033[19;%~", 321, 346, 356, 366},
    {"F9", {"\033[20~"}, "\033[20;%~", 322, 347, 357, 367},
    {"F10", {"\033[21~"}, "\033[21;%~", 323, 348, 358, 368},
    {"F11", {"\033[23~"}, "\033[23;%~", 388, 390, 392, 394},
    {"F12", {"\033[24~"}, "\033[24;%~", 389, 391, 393, 395},
    {"F1 of older xterms", {}, "\033O%P", 314, 339, 349, 359},
    {"F3 of older xterms", {}, "\033O%R", 316, 341, 351, 361},
    // Shift leaves the cursor keys' codes as they are.
    {"Home", {"\033[H", "\033OH", "\033[1~", "\033[7~"}, "\033[1;%H", 326, 326, 374, 406},
    {"Home by number", {}, "\033[1;%~", 326, 326, 374, 406},
    {"Home of rxvt", {}, "\033[7;%~", 326, 326, 374, 406},
    {"Up", {"\033[A", "\033OA"}, "\033[1;%A", 327, 327, 396, 407},
    {"Page Up", {"\033[5~"}, "\033[5;%~", 328, 328, 387, 408},
    {"Left", {"\033[D", "\033OD"}, "\033[1;%D", 330, 330, 370, 410},
    {"Right", {"\033[C", "\033OC"}, "\033[1;%C", 332, 332, 371, 412},
    {"End", {"\033[F", "\033OF", "\033[4~", "\033[8~"}, "\033[1;%F", 334, 334, 372, 414},
    {"End by number", {}, "\033[4;%~", 334, 334, 372, 414},
    {"End of rxvt", {}, "\033[8;%~", 334, 334, 372, 414},
    {"Down", {"\033[B", "\033OB"}, "\033[1;%B", 335, 335, 400, 415},
    {"Page Down", {"\033[6~"}, "\033[6;%~", 336, 336, 373, 416},
    {"Insert", {"\033[2~"}, "\033[2;%~", 337, 337, 401, 417},
    {"Delete", {"\033[3~"}, "\033[3;%~", 338, 338, 402, 418},
};

// The form must hold a "%": without one, find gives npos and replace throws. For F5 and parameter
// 5, "[15;%~" becomes "[15;5~" after the ESC.
std::string WithModifier(std::string form, int parameter) {
  return form.replace(form.find('%'), 1, std::to_string(parameter));
}

class FunctionKeys : public ::testing::TestWithParam<FunctionKey> {};

TEST_P(FunctionKeys, DecodeToThePcCodes) {
  const FunctionKey& key = GetParam();
  for (const std::string& plain : key.plain) {
    // Comparing whole vectors also catches a sequence that falls apart into several keys.
    EXPECT_EQ(KeysOf(plain), std::vector<BiosKey>{Ext(key.code, 0)}) << Hex(plain);
  }
  if (key.modified.empty()) return;
  struct Modifier {
    int parameter;  // xterm's 1 + Shift 1, Alt 2, Ctrl 4
    uint8_t flags;
    int code;
  };
  // Parameter 1 means no modifier and must give the plain code without flags. For F5, parameter 5
  // is 1 + Ctrl 4 and must give 353, scan code 98.
  const Modifier modifiers[] = {
      {1, 0, key.code},
      {2, kShiftLeft, key.shift},
      {5, kShiftCtrl, key.ctrl},
      {3, kShiftAlt, key.alt},
  };
  for (const Modifier& m : modifiers) {
    const std::string input = WithModifier(key.modified, m.parameter);
    EXPECT_EQ(KeysOf(input), std::vector<BiosKey>{Ext(m.code, m.flags)}) << Hex(input);
  }
}

// The rows' names hold spaces, which GoogleTest does not allow in test names, so the index names
// the test and PrintTo shows the key.
INSTANTIATE_TEST_SUITE_P(Table, FunctionKeys, ::testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<FunctionKey>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace qel
