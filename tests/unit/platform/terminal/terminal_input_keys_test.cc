// Terminal input decoded into the BIOS keys of the US keyboard.

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/terminal/terminal_input.h"
#include "tests/support/key_printers.h"

namespace qel {
namespace {

constexpr uint8_t kS = kShiftLeft;
constexpr uint8_t kC = kShiftCtrl;
constexpr uint8_t kA = kShiftAlt;

// An extended key by its PollKey code, 255 + scan code.
BiosKey Ext(int code, uint8_t flags = 0) {
  return {0, static_cast<uint8_t>(code - 255), flags};
}
BiosKey Key(int ascii, int scan, uint8_t flags = 0) {
  return {static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan), flags};
}

std::vector<BiosKey> Drain(TerminalInputDecoder& decoder) {
  std::vector<BiosKey> keys;
  InputEvent event;
  while (decoder.Next(event)) {
    if (event.kind == InputKind::kKey || event.kind == InputKind::kPasted) keys.push_back(event.key);
  }
  return keys;
}

// Feeds the reads one by one, draining after each, then lets the Esc wait
// pass as a console does after the last read.
std::vector<BiosKey> DecodeReads(const std::vector<std::string>& reads) {
  TerminalInputDecoder decoder;
  std::vector<BiosKey> keys;
  for (const std::string& read : reads) {
    decoder.Feed(read);
    for (const BiosKey& key : Drain(decoder)) keys.push_back(key);
  }
  decoder.Timeout();
  for (const BiosKey& key : Drain(decoder)) keys.push_back(key);
  EXPECT_FALSE(decoder.Pending());
  return keys;
}

struct Case {
  std::string input;
  std::vector<BiosKey> keys;
};

void PrintTo(const Case& c, std::ostream* os) { *os << Hex(c.input); }

const Case kCases[] = {
    // Legacy xterm and tmux sequences.
    {"\033[1~", {Ext(326)}},              // Home through tmux
    {"\033[H", {Ext(326)}},               // Home from xterm
    {"\033[7~", {Ext(326)}},              // Home from rxvt
    {"\033[4~", {Ext(334)}},              // End through tmux
    {"\033[F", {Ext(334)}},               // End from xterm
    {"\033[A", {Ext(327)}},               // Up
    {"\033[B", {Ext(335)}},               // Down
    {"\033[C", {Ext(332)}},               // Right
    {"\033[D", {Ext(330)}},               // Left
    {"\033OA", {Ext(327)}},               // Up in cursor key application mode
    {"\033[5~", {Ext(328)}},              // Page Up
    {"\033[6~", {Ext(336)}},              // Page Down
    {"\033[2~", {Ext(337)}},              // Insert
    {"\033[3~", {Ext(338)}},              // Delete
    {"\033[5;5~", {Ext(387, kC)}},        // Ctrl-Page Up
    {"\033[6;5~", {Ext(373, kC)}},        // Ctrl-Page Down
    {"\033[1;5D", {Ext(370, kC)}},        // Ctrl-Left
    {"\033[1;5C", {Ext(371, kC)}},        // Ctrl-Right
    {"\033[1;5F", {Ext(372, kC)}},        // Ctrl-End
    {"\033[1;5H", {Ext(374, kC)}},        // Ctrl-Home
    {"\033[1;5A", {Ext(396, kC)}},        // Ctrl-Up, an enhanced keyboard's key
    {"\033[1;2A", {Ext(327, kS)}},        // Shift-Up is Up with Shift held
    {"\033[1;3D", {Ext(410, kA)}},        // Alt-Left
    {"\033[3;5~", {Ext(402, kC)}},        // Ctrl-Delete
    {"\033[Z", {Ext(270, kS)}},           // Shift-Tab
    {"\033OP", {Ext(314)}},               // F1
    {"\033OQ", {Ext(315)}},               // F2
    {"\033OR", {Ext(316)}},               // F3
    {"\033OS", {Ext(317)}},               // F4
    {"\033[15~", {Ext(318)}},             // F5
    {"\033[17~", {Ext(319)}},             // F6
    {"\033[18~", {Ext(320)}},             // F7
    {"\033[21~", {Ext(323)}},             // F10
    {"\033[23~", {Ext(388)}},             // F11, scan code 133
    {"\033[24~", {Ext(389)}},             // F12, scan code 134
    {"\033[11~", {Ext(314)}},             // F1 from rxvt
    {"\033[13~", {Ext(316)}},             // F3 from kitty
    {"\033[R", {Ext(316)}},               // F3 from kitty without its protocol
    {"\033[1;2R", {Ext(341, kS)}},        // Shift-F3 from xterm, no cursor report awaited
    {"\033[1;5R", {Ext(351, kC)}},        // Ctrl-F3
    {"\033[1;3R", {Ext(361, kA)}},        // Alt-F3
    {"\033[13;2~", {Ext(341, kS)}},       // Shift-F3 from kitty's protocol
    {"\033[[A", {Ext(314)}},              // F1 from the Linux console
    {"\033[[E", {Ext(318)}},              // F5 from the Linux console
    {"\033[1;2P", {Ext(339, kS)}},        // Shift-F1, scan code 84
    {"\033[1;5P", {Ext(349, kC)}},        // Ctrl-F1, scan code 94
    {"\033[1;3P", {Ext(359, kA)}},        // Alt-F1, scan code 104
    {"\033[21;3~", {Ext(368, kA)}},       // Alt-F10, scan code 113
    {"\033[23;2~", {Ext(390, kS)}},       // Shift-F11, scan code 135
    {"\033[24;3~", {Ext(395, kA)}},       // Alt-F12, scan code 140
    {"\033O2P", {Ext(339, kS)}},          // Shift-F1 from older xterms
    {"\033OM", {Key(13, 0x1C)}},          // keypad Enter in application mode
    {"\033[1;7D", {Ext(410, kA | kC)}},   // Ctrl-Alt-Left: Alt decides
    // Control codes as tmux passes them on.
    {"\r", {Key(13, 0x1C)}},              // Enter, C-m
    {"\n", {Key(13, 0x1C)}},              // keypad Enter through tmux
    {"\x7f", {Key(8, 0x0E)}},             // Backspace
    {"\b", {Key(8, 0x0E)}},               // Backspace (also C-h)
    {"\t", {Key(9, 0x0F)}},               // Tab, C-i
    {"\x05", {Key(5, 0x12, kC)}},         // Ctrl-E
    {"\x01", {Key(1, 0x1E, kC)}},         // Ctrl-A
    {"\x12", {Key(18, 0x13, kC)}},        // Ctrl-R
    {"\x1a", {Key(26, 0x2C, kC)}},        // Ctrl-Z
    {std::string(1, '\0'), {Ext(258, kC)}},  // Ctrl-2 (Ctrl-Space, Ctrl-@)
    {"\x1c", {Key(0x1C, 0x2B, kC)}},      // Ctrl-backslash
    {"\x1d", {Key(0x1D, 0x1B, kC)}},      // Ctrl-]
    {"\x1e", {Key(0x1E, 0x07, kC)}},      // Ctrl-6
    {"\x1f", {Key(0x1F, 0x0C, kC)}},      // Ctrl-minus
    // Text as the US keyboard types it.
    {"a", {Key('a', 0x1E)}},
    {"A", {Key('A', 0x1E, kS)}},          // capitals are shifted
    {"q", {Key('q', 0x10)}},
    {"7", {Key('7', 0x08)}},
    {"!", {Key('!', 0x02, kS)}},
    {"*", {Key('*', 0x09, kS)}},          // the main keyboard's, not the keypad's
    {"-", {Key('-', 0x0C)}},
    {"+", {Key('+', 0x0D, kS)}},
    {" ", {Key(' ', 0x39)}},
    {"~", {Key('~', 0x29, kS)}},
    {"\\", {Key('\\', 0x2B)}},
    {"?", {Key('?', 0x35, kS)}},
    // Alt as an ESC prefix.
    {"\033a", {Ext(285, kA)}},            // Alt-A, scan code 30
    {"\033A", {Ext(285, kA | kS)}},       // Alt-Shift-A
    {"\033q", {Ext(271, kA)}},            // Alt-Q
    {"\033z", {Ext(299, kA)}},            // Alt-Z
    {"\0331", {Ext(375, kA)}},            // Alt-1
    {"\0339", {Ext(383, kA)}},            // Alt-9
    {"\0330", {Ext(384, kA)}},            // Alt-0
    {"\033-", {Ext(385, kA)}},            // Alt-minus
    {"\033=", {Ext(386, kA)}},            // Alt-equals
    {"\033\\", {Ext(298, kA)}},           // Alt-backslash
    {"\033`", {Ext(296, kA)}},            // Alt-backquote
    {"\033/", {Ext(308, kA)}},            // Alt-slash
    {"\033\r", {Ext(283, kA)}},           // Alt-Enter
    {"\033\x7f", {Ext(269, kA)}},         // Alt-Backspace
    {"\033\x01", {Ext(285, kA | kC)}},    // Ctrl-Alt-A: Alt decides
    {"\033p", {Ext(280, kA)}},            // Alt-P, not a reply
    {"\033Px", {Ext(280, kA | kS), Key('x', 0x2D)}},  // Alt-Shift-P and x
    {"\033Ox", {Ext(279, kA | kS), Key('x', 0x2D)}},  // Alt-Shift-O and x
    {"\033 ", {Key(' ', 0x39, kA)}},      // Alt-Space types a blank
    {"\033\xc3\xa9", {}},                 // Alt-é: no key of the PC
    // What the Esc wait decides.
    {"\033", {Key(27, 0x01)}},            // Esc
    {"\033\033", {Key(27, 0x01), Key(27, 0x01)}},
    {"\033[", {Ext(281, kA)}},            // Alt-[
    {"\033O", {Ext(279, kA | kS)}},       // Alt-Shift-O
    {"\033P", {Ext(280, kA | kS)}},       // Alt-Shift-P
    {"\033]", {Ext(282, kA)}},            // Alt-]
    {"\033[1;5", {}},                     // an unfinished report is dropped
    {"\xc3", {}},                         // so is half a character
    // The kitty keyboard protocol.
    {"\033[109;5u", {Key(13, 0x32, kC)}},   // Ctrl-M, not Enter
    {"\033[105;5u", {Key(9, 0x17, kC)}},    // Ctrl-I, not Tab
    {"\033[104;5u", {Key(8, 0x23, kC)}},    // Ctrl-H, not Backspace
    {"\033[101;5u", {Key(5, 0x12, kC)}},    // Ctrl-E
    {"\033[97;3u", {Ext(285, kA)}},         // Alt-A
    {"\033[113;3u", {Ext(271, kA)}},        // Alt-Q
    {"\033[97;4u", {Ext(285, kA | kS)}},    // Alt-Shift-A
    {"\033[97;6u", {Key(1, 0x1E, kC | kS)}},  // Ctrl-Shift-A
    {"\033[27u", {Key(27, 0x01)}},          // Esc
    {"\033[13;5u", {Key(10, 0x1C, kC)}},    // Ctrl-Enter
    {"\033[13;3u", {Ext(283, kA)}},         // Alt-Enter
    {"\033[9;5u", {Ext(403, kC)}},          // Ctrl-Tab
    {"\033[9;2u", {Ext(270, kS)}},          // Shift-Tab
    {"\033[127;5u", {Key(0x7F, 0x0E, kC)}},  // Ctrl-Backspace
    {"\033[32;5u", {Key(' ', 0x39, kC)}},   // Ctrl-Space
    {"\033[49;5u", {}},                     // Ctrl-1: the BIOS gives nothing
    {"\033[50;5u", {Ext(258, kC)}},         // Ctrl-2
    {"\033[45;3u", {Ext(385, kA)}},         // Alt-minus
    {"\033[109;69u", {Key(13, 0x32, kC)}},  // Ctrl-M with Caps Lock on
    {"\033[109;5:3u", {}},                  // a key let go
    {"\033[57399u", {Key('0', 0x52)}},      // keypad 0
    {"\033[57406u", {Key('7', 0x47)}},      // keypad 7
    {"\033[57409u", {Key('.', 0x53)}},      // keypad decimal point
    {"\033[57410u", {Key('/', 0xE0)}},      // keypad /, the PC's grey /
    {"\033[57411u", {Key('*', 0x37)}},      // keypad *
    {"\033[57412u", {Key('-', 0x4A)}},      // keypad -
    {"\033[57413u", {Key('+', 0x4E)}},      // keypad +
    {"\033[57414u", {Key(13, 0xE0)}},       // keypad Enter, the PC's grey Enter
    {"\033[57414;5u", {Key(10, 0xE0, kC)}}, // Ctrl with the keypad's Enter
    {"\033[57414;3u", {Ext(421, kA)}},      // Alt with the keypad's Enter
    {"\033[57410;5u", {Ext(404, kC)}},      // Ctrl with the keypad's /
    {"\033[57410;;47u", {Key('/', 0xE0)}},  // keypad / with its text
    {"\033[57413;;43u", {Key('+', 0x4E)}},  // keypad + with its text, scan code 78
    {"\033[57412;;45u", {Key('-', 0x4A)}},  // keypad -, 74
    {"\033[57411;;42u", {Key('*', 0x37)}},  // keypad *, 55
    {"\033[57404;129;53u", {Key('5', 0x4C)}},  // keypad 5 with NumLock on, 76
    {"\033[57400;129;49u", {Key('1', 0x4F)}},  // keypad 1 with NumLock on
    // Alt and a number on the keypad: the character when Alt is let go, as
    // kitty reports it with NumLock toggled around each digit (as xdotool
    // does) or on, or with the keypad's arrows and Home (NumLock off).
    {"\033[57443;3u\033[57360;3u\033[57399;131u\033[57360;131:3u\033[57399;131:3u"
     "\033[57360;3u\033[57399;131u\033[57360;131:3u\033[57399;3:3u"
     "\033[57360;3u\033[57400;131u\033[57360;131:3u\033[57400;131:3u\033[57443;131:3u",
     {Key(1, 0)}},                                                   // Alt-001: character 1, no Alt held
    {"\033[57443;129u\033[57405;131u\033[57405;131:3u\033[57404;131u\033[57404;131:3u\033[57443;129:3u",
     {Key('A', 0)}},                                                 // Alt-65
    {"\033[57443;3u\033[57423;3u\033[57424;3u\033[57443;1:3u", {Key('G', 0)}},  // Home 7, End 1: 71
    {"\033[57443;131u\033[57401;131u\033[57404;131u\033[57404;131u\033[57443;129:3u",
     {Key(0xFF, 0)}},                                                // 255
    {"\033[57443;131u\033[57402;131u\033[57399;131u\033[57399;131u\033[57443;129:3u",
     {Key(',', 0)}},                                                 // 300 is 44 in a byte
    {"\033[57443;131u\033[57401;131u\033[57404;131u\033[57405;131u\033[57443;129:3u", {}},  // 256 is 0: none
    {"\033[57443;131u\033[57399;131u\033[57443;129:3u", {}},     // Alt-0 types nothing
    {"\033[57443;3u\033[57443;1:3u", {}},                         // Alt alone
    {"\033[57443;131u\033[57400;131u\033[97;131u\033[57443;129:3u", {Ext(285, kA)}},  // a key between: Alt-A only
    {"\033[57443;7u\033[57400;135u\033[57443;133:3u", {}},       // Ctrl-Alt with the keypad: nothing
    {"\033[57400;129;49u\033[57400;129:3u", {Key('1', 0x4F)}},    // keypad 1 let go, Alt never held
    {"\033[57417u", {Ext(330)}},            // keypad Left
    {"\033[57423;5u", {Ext(374, kC)}},      // Ctrl with the keypad's Home
    {"\033[57427u", {Ext(331)}},            // the keypad's 5 without NumLock
    {"\033[97;;97u", {Key('a', 0x1E)}},     // a with its text
    {"\033[97;2;65u", {Key('A', 0x1E, kS)}},  // Shift-A with its text
    {"\033[55;2;47u", {Key('/', 0x35)}},    // a layout's Shift-7 typing /: the text counts
    {"\033[233;;233u", {Key(0x82, 0)}},     // é with its text
    {"\033[97;131u", {Ext(285, kA)}},       // Alt-A with NumLock on
    {"\033[27;129u", {Key(27, 0x01)}},      // Esc with NumLock on
    {"\033[13u", {Key(13, 0x1C)}},          // Enter as every key is reported
    {"\033[9u", {Key(9, 0x0F)}},            // Tab
    {"\033[127u", {Key(8, 0x0E)}},          // Backspace
    {"\033[1;129R", {Ext(316)}},            // F3 from kitty with NumLock on
    {"\033[1;130R", {Ext(341, kS)}},        // Shift-F3 from kitty
    {"\033[1;133P", {Ext(349, kC)}},        // Ctrl-F1 from kitty
    {"\033[24;131~", {Ext(395, kA)}},       // Alt-F12 from kitty
    {"\033[57360u", {}},                    // Num Lock alone
    {"\033[57376u", {}},                    // F13
    {"\033[57441u", {}},                    // left Shift alone
    {"\033[233u", {Key(0x82, 0)}},          // é named by its character
    {"\033[233;3u", {}},                    // Alt-é
    // xterm's modifyOtherKeys.
    {"\033[27;5;109~", {Key(13, 0x32, kC)}},  // Ctrl-M
    {"\033[27;5;13~", {Key(10, 0x1C, kC)}},   // Ctrl-Enter
    {"\033[27;3;97~", {Ext(285, kA)}},        // Alt-A
    {"\033[27;6;65~", {Key(1, 0x1E, kC | kS)}},  // Ctrl-Shift-A named by its capital
    {"\033[27;2;13~", {Key(13, 0x1C, kS)}},   // Shift-Enter
    // UTF-8 text as CP437.
    {"\xc3\xa9", {Key(0x82, 0)}},           // é
    {"\xe2\x98\xba", {Key(0x01, 0)}},       // ☺ is byte 01, and no Ctrl-A
    {"\xe2\x95\x90", {Key(0xCD, 0)}},       // ═
    {"\xc2\xa0", {Key(0xFF, 0)}},           // no-break space
    {"\xe4\xb8\xad", {}},                   // 中: not in CP437
    {"\xf0\x9f\x98\x80x", {Key('x', 0x2D)}},  // an emoji is dropped
    // Several keys in one read.
    {"ab\033[A\r", {Key('a', 0x1E), Key('b', 0x30), Ext(327), Key(13, 0x1C)}},
    {"\033[B\033[B\033[B", {Ext(335), Ext(335), Ext(335)}},
    {"\033a\033b", {Ext(285, kA), Ext(303, kA)}},
    {"x\xc3\xa9y", {Key('x', 0x2D), Key(0x82, 0), Key('y', 0x15)}},
    // Invalid bytes.
    {"\xff", {}},
    {"\x80q", {Key('q', 0x10)}},            // a stray continuation byte
    {"\xc3(", {Key('(', 0x0A, kS)}},        // a broken character
    {"\xc0\xaf", {}},                       // an overlong /
    {"\xe0\x80\x80", {}},                   // an overlong NUL
    {"\xed\xa0\x80", {}},                   // a surrogate
    {"\xf4\x90\x80\x80", {}},               // beyond U+10FFFF
    {"\033[1\rA", {Key(13, 0x1C), Key('A', 0x1E, kS)}},  // a report broken off
    {"\033[99~", {}},                       // a key the PC lacks
    {"\033[99999999999999999999~z", {Key('z', 0x2C)}},
    {"\033[;;;;;;;;;u", {}},
    {"\033[E", {}},                         // keypad 5 without NumLock
    // Replies and reports are not typed.
    {"\033[?12;40;1R", {}},                 // cursor position with its page
    {"\033[?62;22c", {}},                   // device attributes
    {"\033[>41;379;0c", {}},
    {"\033[?1u", {}},                       // kitty's flags
    {"\033[0n", {}},
    {"\033[8;25;80t", {}},
    {"\033[?2004;1$y", {}},
    {"\033[I\033[O", {}},                   // focus in and out
    {"x\033[>0;276;0cy", {Key('x', 0x2D), Key('y', 0x15)}},
    {"\033P>|xterm(379)\033\\z", {Key('z', 0x2C)}},          // XTVERSION
    {"\033P1+r736d6d\033\\z", {Key('z', 0x2C)}},             // XTGETTCAP
    {"\033]11;rgb:0000/0000/0000\007k", {Key('k', 0x25)}},   // OSC, ended by BEL
    {"\033]11;rgb:0/0/0\033[A", {Ext(327)}},                 // OSC broken off by a key
    // Bracketed paste.
    {"\033[200~ab\r\nc\033[201~d",
     {Key('a', 0x1E), Key('b', 0x30), Key(13, 0x1C), Key('c', 0x2E), Key('d', 0x20)}},
    {"\033[200~a\n\nb\033[201~", {Key('a', 0x1E), Key(13, 0x1C), Key(13, 0x1C), Key('b', 0x30)}},
    {"\033[200~\ta\x05\033b\033[201~", {Key(9, 0x0F), Key('a', 0x1E), Key('b', 0x30)}},
    {"\033[200~\033[A\xc3\xa9\033[201~\033[A",
     {Key('[', 0x1A), Key('A', 0x1E, kS), Key(0x82, 0), Ext(327)}},
    {"\033[200~x", {Key('x', 0x2D)}},       // a paste whose end never came
    {"\033[201~", {}},
};

class DecodeKeys : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeKeys, InOneRead) {
  EXPECT_EQ(DecodeReads({GetParam().input}), GetParam().keys);
}

TEST_P(DecodeKeys, SplitAcrossTwoReadsAnywhere) {
  const std::string& input = GetParam().input;
  for (size_t cut = 1; cut < input.size(); ++cut) {
    EXPECT_EQ(DecodeReads({input.substr(0, cut), input.substr(cut)}), GetParam().keys)
        << "split after byte " << cut;
  }
}

TEST_P(DecodeKeys, ByteByByte) {
  std::vector<std::string> reads;
  for (const char c : GetParam().input) reads.emplace_back(1, c);
  EXPECT_EQ(DecodeReads(reads), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeKeys, ::testing::ValuesIn(kCases));

// Reads with the Esc wait passing between them ("" marks the wait).
struct TimedCase {
  std::vector<std::string> reads;
  std::vector<BiosKey> keys;
};

void PrintTo(const TimedCase& c, std::ostream* os) {
  for (const std::string& read : c.reads) *os << (read.empty() ? "<wait>" : Hex(read)) << " | ";
}

class DecodeWithWaits : public ::testing::TestWithParam<TimedCase> {};

TEST_P(DecodeWithWaits, WaitEndsWhatIsHeld) {
  TerminalInputDecoder decoder;
  std::vector<BiosKey> keys;
  for (const std::string& read : GetParam().reads) {
    if (read.empty()) {
      decoder.Timeout();
    } else {
      decoder.Feed(read);
    }
    for (const BiosKey& key : Drain(decoder)) keys.push_back(key);
  }
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeWithWaits,
    ::testing::ValuesIn(std::vector<TimedCase>{
        {{"\033", "a"}, {Ext(285, kA)}},                      // no wait: Alt-A
        {{"\033", "", "a"}, {Key(27, 0x01), Key('a', 0x1E)}},  // Esc, then a
        {{"\033[", "", "A"}, {Ext(281, kA), Key('A', 0x1E, kS)}},
        {{"\033[1;", "", "5D"}, {Key('5', 0x06), Key('D', 0x20, kS)}},
        {{"", "\033", "", ""}, {Key(27, 0x01)}},
        // A paste silent for the wait has ended: its Esc is a key again.
        {{"\033[200~a", "", "\033", ""}, {Key('a', 0x1E), Key(27, 0x01)}},
        // The wait with undrained bytes still decodes them in order.
        {{"x\033"}, {Key('x', 0x2D)}},
    }));

TEST(TerminalInputDecoder, TimeoutWithUndrainedBytesKeepsTheirOrder) {
  TerminalInputDecoder decoder;
  decoder.Feed("x\033");
  decoder.Timeout();
  decoder.Feed("y");
  EXPECT_EQ(Drain(decoder), (std::vector<BiosKey>{Key('x', 0x2D), Key(27, 0x01), Key('y', 0x15)}));
}

TEST(TerminalInputDecoder, PendingWhileASequenceIsUnfinished) {
  struct Step {
    std::string read;  // "" lets the Esc wait pass
    bool pending;
  };
  const Step steps[] = {
      {"a", false},    {"\033", true},  {"", false},     {"\033[1;5", true}, {"D", false},
      {"\xe2\x98", true}, {"\xba", false}, {"\033[200~ab", true}, {"\033[201~", false},
      {"\033]11;", true}, {"", false},
  };
  TerminalInputDecoder decoder;
  for (const Step& step : steps) {
    if (step.read.empty()) {
      decoder.Timeout();
    } else {
      decoder.Feed(step.read);
    }
    Drain(decoder);
    EXPECT_EQ(decoder.Pending(), step.pending) << "after " << Hex(step.read);
  }
}

TEST(TerminalInputDecoder, RepliesComeAsTheyWereSent) {
  TerminalInputDecoder decoder;
  decoder.AwaitCursorReport();
  decoder.Feed("\033[12;40R\033[?1u\033[I");
  std::vector<std::string> replies;
  InputEvent event;
  while (decoder.Next(event)) {
    ASSERT_EQ(event.kind, InputKind::kReply);
    replies.push_back(event.reply);
  }
  EXPECT_EQ(replies, (std::vector<std::string>{"\033[12;40R", "\033[?1u", "\033[I"}));
}

// CSI row;col R is a cursor report only while one is awaited: each report
// answers one query, and F3 keeps its own form meanwhile.
TEST(TerminalInputDecoder, CursorReportOnlyWhileOneIsAwaited) {
  TerminalInputDecoder decoder;
  decoder.AwaitCursorReport();
  decoder.Feed("\033[R\033[1;2R\033[1;2R");
  std::vector<std::string> replies;
  std::vector<BiosKey> keys;
  InputEvent event;
  while (decoder.Next(event)) {
    if (event.kind == InputKind::kReply) replies.push_back(event.reply);
    if (event.kind == InputKind::kKey) keys.push_back(event.key);
  }
  EXPECT_EQ(replies, std::vector<std::string>{"\033[1;2R"});
  EXPECT_EQ(keys, (std::vector<BiosKey>{Ext(316), Ext(341, kS)}));
}

// The short wait is the lone Esc's; anything begun waits long.
TEST(TerminalInputDecoder, TimeoutIsLongOnceASequenceHasBegun) {
  const std::pair<std::string, int> cases[] = {
      {"\033", kEscTimeoutMs},          {"\033P", kEscTimeoutMs},
      {"\033[", kSequenceTimeoutMs},    {"\033[1", kSequenceTimeoutMs},
      {"\033O", kSequenceTimeoutMs},    {"\033[<0;10", kSequenceTimeoutMs},
      {"\xe2\x98", kSequenceTimeoutMs}, {"\033[200~ab", kSequenceTimeoutMs},
      {"\033]11;", kSequenceTimeoutMs},
  };
  for (const auto& [held, timeout] : cases) {
    TerminalInputDecoder decoder;
    decoder.Feed(held);
    Drain(decoder);
    EXPECT_TRUE(decoder.Pending()) << Hex(held);
    EXPECT_EQ(decoder.TimeoutMs(), timeout) << Hex(held);
  }
}

TEST(KindOfReply, TellsTheKeysProtocolsAnswers) {
  EXPECT_EQ(KindOfReply("\033[?0u"), ReplyKind::kKittyFlags);
  EXPECT_EQ(KindOfReply("\033[?62;c"), ReplyKind::kDeviceAttributes);
  EXPECT_EQ(KindOfReply("\033[?64;1;2;6;9;15;16;17;18;21;22;28c"), ReplyKind::kDeviceAttributes);
  EXPECT_EQ(KindOfReply("\033[>41;379;0c"), ReplyKind::kOther);  // secondary attributes
  EXPECT_EQ(KindOfReply("\033[12;40R"), ReplyKind::kOther);
}

TEST(TerminalInputDecoder, APasteOfManyLinesComesWhole) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line\r\n";
  const std::vector<BiosKey> keys = DecodeReads({"\033[200~" + text + "\033[201~"});
  ASSERT_EQ(keys.size(), 5000u * 5);
  EXPECT_EQ(keys[3], Key('e', 0x12));
  EXPECT_EQ(keys[4], Key(13, 0x1C));
}

// Random bytes, in reads of a terminal's size and in one flood far beyond
// what the decoder holds: it ends, holds nothing after the wait and then
// decodes a key again.
TEST(TerminalInputDecoder, SurvivesAMegabyteOfRandomBytes) {
  std::mt19937 random(1);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  for (const size_t read_size : {size_t{4096}, noise.size()}) {
    TerminalInputDecoder decoder;
    for (size_t at = 0; at < noise.size(); at += read_size) {
      decoder.Feed(std::string_view(noise).substr(at, read_size));
      Drain(decoder);
    }
    decoder.Timeout();
    Drain(decoder);
    EXPECT_FALSE(decoder.Pending());
    decoder.Feed("\033[A");
    EXPECT_EQ(Drain(decoder), std::vector<BiosKey>{Ext(327)}) << "reads of " << read_size;
  }
}

TEST(TerminalInputDecoder, GarbageLongerThanAnyReportIsNotHeld) {
  TerminalInputDecoder decoder;
  decoder.Feed("\033[" + std::string(100000, '1'));
  Drain(decoder);
  decoder.Timeout();
  Drain(decoder);
  EXPECT_FALSE(decoder.Pending());
}

}  // namespace
}  // namespace qel
