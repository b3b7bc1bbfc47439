#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/terminal/cp437.h"
#include "platform/devices/video.h"

namespace qel {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Longer control sequences are garbage: they are dropped, never held.
constexpr size_t kMaxSequence = 128;
// Numbers in sequences stop growing here; no key or cell is that large.
constexpr int kMaxNumber = 1'000'000;

constexpr KeyStroke Plain(uint8_t scan) { return {scan, 0}; }

// The modifier parameter of xterm and kitty: 1 + Shift 1, Alt 2, Ctrl 4;
// Super, Hyper, Meta and the lock keys have no shift flag of the PC.
uint8_t ModifiersOf(int param) {
  const int bits = param > 1 ? param - 1 : 0;
  return static_cast<uint8_t>(((bits & 1) ? kShiftLeft : 0) | ((bits & 2) ? kShiftAlt : 0) |
                              ((bits & 4) ? kShiftCtrl : 0));
}

// The keys of CSI number ~, the VT220 and rxvt forms together.
constexpr std::array<uint8_t, 25> kTildeKeys = {
    0,               // 0
    kScanHome,       // 1 Find: Home through tmux
    kScanInsert,     // 2
    kScanDelete,     // 3
    kScanEnd,        // 4 Select: End through tmux
    kScanPageUp,     // 5
    kScanPageDown,   // 6
    kScanHome,       // 7 Home from rxvt
    kScanEnd,        // 8 End from rxvt
    0,               // 9
    0,               // 10
    kScanF1,         // 11 F1
    kScanF1 + 1,     // 12 F2
    kScanF1 + 2,     // 13 F3
    kScanF1 + 3,     // 14 F4
    kScanF1 + 4,     // 15 F5
    0,               // 16
    kScanF1 + 5,     // 17 F6
    kScanF1 + 6,     // 18 F7
    kScanF1 + 7,     // 19 F8
    kScanF1 + 8,     // 20 F9
    kScanF1 + 9,     // 21 F10
    0,               // 22
    kScanF11,        // 23 F11
    kScanF12,        // 24 F12
};

// The keys of CSI 1;m letter and SS3 letter.
uint8_t ScanOfFinal(uint8_t final_byte) {
  switch (final_byte) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': return kScanF1;
    case 'Q': return kScanF1 + 1;
    case 'R': return kScanF1 + 2;
    case 'S': return kScanF1 + 3;
    default: return 0;
  }
}

// The kitty keyboard protocol's keypad keys, KP_0 (57399) to KP_BEGIN.
// ascii and scan: the keypad's character with NumLock on; ascii alone:
// typed as that character; scan alone: that key.
struct PadKey {
  uint8_t ascii;
  uint8_t scan;
};
constexpr char32_t kKittyPadFirst = 57399;
constexpr PadKey kKittyPad[] = {
    {'0', kScanInsert},    // KP_0
    {'1', kScanEnd},       // KP_1
    {'2', kScanDown},      // KP_2
    {'3', kScanPageDown},  // KP_3
    {'4', kScanLeft},      // KP_4
    {'5', kScanPad5},      // KP_5
    {'6', kScanRight},     // KP_6
    {'7', kScanHome},      // KP_7
    {'8', kScanUp},        // KP_8
    {'9', kScanPageUp},    // KP_9
    {'.', kScanDelete},    // KP_DECIMAL
    {0, 0},                // KP_DIVIDE, the grey / of the PC: below
    {0, kScanPadStar},     // KP_MULTIPLY
    {0, kScanPadMinus},    // KP_SUBTRACT
    {0, kScanPadPlus},     // KP_ADD
    {0, 0},                // KP_ENTER, the grey Enter of the PC: below
    {'=', 0},              // KP_EQUAL
    {',', 0},              // KP_SEPARATOR
    {0, kScanLeft},        // KP_LEFT
    {0, kScanRight},       // KP_RIGHT
    {0, kScanUp},          // KP_UP
    {0, kScanDown},        // KP_DOWN
    {0, kScanPageUp},      // KP_PAGE_UP
    {0, kScanPageDown},    // KP_PAGE_DOWN
    {0, kScanHome},        // KP_HOME
    {0, kScanEnd},         // KP_END
    {0, kScanInsert},      // KP_INSERT
    {0, kScanDelete},      // KP_DELETE
    {0, kScanPad5},        // KP_BEGIN: the 5 without NumLock
};
constexpr char32_t kKittyPadDivide = kKittyPadFirst + 11;
constexpr char32_t kKittyPadEnter = kKittyPadFirst + 15;
static_assert(std::size(kKittyPad) == 29, "KP_0 to KP_BEGIN");

// The digit a keypad key stands for in Alt and its number, by the PC scan
// code it has with NumLock on or off (Home is 7, Up 8, ...); -1 for none.
int KeypadDigitOfScan(uint8_t scan) {
  constexpr int8_t kDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};  // scan codes 47h-52h
  if (scan < kScanHome || scan > kScanInsert) return -1;
  return kDigits[scan - kScanHome];
}
int KittyKeypadDigit(int code) {
  const char32_t point = static_cast<char32_t>(code);
  if (point < kKittyPadFirst || point >= kKittyPadFirst + std::size(kKittyPad)) return -1;
  return KeypadDigitOfScan(kKittyPad[point - kKittyPadFirst].scan);
}

// Kitty's codes of the lock keys and the modifier keys struck alone.
constexpr int kKittyCapsLock = 57358;
constexpr int kKittyNumLock = 57360;
constexpr int kKittyLeftShift = 57441;
constexpr int kKittyLeftAlt = 57443;
constexpr int kKittyRightAlt = 57449;
constexpr int kKittyIsoLevel5Shift = 57454;
bool IsKittyModifierKey(int code) {
  return (code >= kKittyCapsLock && code <= kKittyNumLock) ||
         (code >= kKittyLeftShift && code <= kKittyIsoLevel5Shift);
}

// Kitty's own codes for keys without a character lie in this block.
constexpr char32_t kKittyKeysFirst = 57344;
constexpr char32_t kKittyKeysLast = 63743;

// A typed character that is not ASCII: its CP437 byte with scan code 0, as
// the BIOS gives a character typed as Alt and its number on the keypad.
// With Ctrl or Alt it is no key of the PC.
std::optional<BiosKey> KeyForText(char32_t code_point, uint8_t modifiers) {
  if (modifiers & (kShiftCtrl | kShiftAlt)) return std::nullopt;
  const std::optional<uint8_t> byte = Cp437FromUnicode(code_point);
  if (!byte) return std::nullopt;
  return BiosKey{*byte, 0, modifiers};
}

// A key as kitty (CSI code;m u) and modifyOtherKeys (CSI 27;m;code ~) name
// it: by the Unicode character of the unshifted key, or kitty's own code.
std::optional<BiosKey> KeyForCode(int code, uint8_t modifiers) {
  switch (code) {
    case 0x1B: return BiosKeyForStroke({kScanEsc, modifiers});
    case 0x0D: return BiosKeyForStroke({kScanEnter, modifiers});
    case 0x09: return BiosKeyForStroke({kScanTab, modifiers});
    case 0x08:
    case 0x7F: return BiosKeyForStroke({kScanBackspace, modifiers});
    default: break;
  }
  if (code >= 0x20 && code < 0x7F) {
    std::optional<KeyStroke> stroke = StrokeForAscii(static_cast<uint8_t>(code));
    if (!stroke) return std::nullopt;
    stroke->modifiers |= modifiers;
    return BiosKeyForStroke(*stroke);
  }
  const char32_t point = static_cast<char32_t>(code);
  if (point == kKittyPadDivide) return BiosKeyForGreyKey(GreyKey::kPadSlash, modifiers);
  if (point == kKittyPadEnter) return BiosKeyForGreyKey(GreyKey::kPadEnter, modifiers);
  if (point >= kKittyPadFirst && point < kKittyPadFirst + std::size(kKittyPad)) {
    const PadKey& pad = kKittyPad[point - kKittyPadFirst];
    if (pad.ascii == 0) return BiosKeyForStroke({pad.scan, modifiers});
    if (pad.scan == 0) return KeyForCode(pad.ascii, modifiers);
    if (modifiers & (kShiftCtrl | kShiftAlt)) return std::nullopt;
    return BiosKey{pad.ascii, pad.scan, modifiers};
  }
  // Control codes, F13 and above, media keys, lock and modifier keys alone.
  if (code < 0x20 || (point >= kKittyKeysFirst && point <= kKittyKeysLast)) return std::nullopt;
  return KeyForText(point, modifiers);
}

// The numbers of a control sequence: fields split by ';', each with at
// most one sub-field after ':' kept (kitty's event type). A '-' makes a
// field negative, as a mouse report beyond the window's edge may say.
struct CsiParams {
  static constexpr int kFields = 4;
  int value[kFields] = {};  // never negative
  int sub[kFields] = {};
  bool negative[kFields] = {};

  void Take(uint8_t byte) {
    any = true;
    if (byte == ';') {
      ++field_;
      sub_index_ = 0;
    } else if (byte == ':') {
      ++sub_index_;
    } else if (field_ >= kFields || sub_index_ >= 2) {
      return;
    } else if (byte == '-') {
      negative[field_] = true;
    } else if (byte >= '0' && byte <= '9') {
      int& number = sub_index_ == 0 ? value[field_] : sub[field_];
      number = std::min(kMaxNumber, number * 10 + (byte - '0'));
    }
  }
  int Signed(int field) const { return negative[field] ? -value[field] : value[field]; }
  bool any = false;  // a parameter byte came

 private:
  int field_ = 0;
  int sub_index_ = 0;
};

constexpr int kKittyRelease = 3;  // event type of a key let go

}  // namespace

ReplyKind KindOfReply(std::string_view reply) {
  if (reply.size() < 4 || reply.substr(0, 3) != "\x1b[?") return ReplyKind::kOther;
  if (reply.back() == 'u') return ReplyKind::kKittyFlags;
  if (reply.back() == 'c') return ReplyKind::kDeviceAttributes;
  return ReplyKind::kOther;
}

void ByteSource::Append(std::string_view bytes) {
  bytes_.erase(0, start_);
  pos_ -= start_;
  start_ = 0;
  const size_t room = kCapacity - std::min(kCapacity, bytes_.size());
  bytes_.append(bytes.substr(0, room));
}

bool ByteSource::Get(uint8_t& byte) {
  if (pos_ >= bytes_.size()) return false;
  byte = static_cast<uint8_t>(bytes_[pos_++]);
  return true;
}

void ByteSource::Unget() { --pos_; }

bool TerminalInputDecoder::Next(InputEvent& event) {
  if (!ready_.empty()) {
    event = std::move(ready_.front());
    ready_.pop_front();
    return true;
  }
  return Decode(event);
}

void TerminalInputDecoder::Timeout() {
  cut_ = true;
  InputEvent event;
  while (Decode(event)) ready_.push_back(event);
  cut_ = false;
  // A paste or a string reply silent for that long has ended.
  mode_ = Mode::kKeys;
  paste_after_cr_ = false;
}

int TerminalInputDecoder::TimeoutMs() const {
  if (mode_ != Mode::kKeys) return kSequenceTimeoutMs;
  const std::string_view held = source_.Held();
  if (held.empty()) return kEscTimeoutMs;
  if (held[0] != kEsc) return kSequenceTimeoutMs;  // a character begun
  const bool begun = held.size() >= 2 && (held[1] == '[' || held[1] == 'O');
  return begun ? kSequenceTimeoutMs : kEscTimeoutMs;
}

bool TerminalInputDecoder::Decode(InputEvent& event) {
  for (;;) {
    Step step = DecodeOne(event);
    if (step == Step::kMore) {
      source_.Rewind();
      if (!cut_ || !source_.Holding()) return false;
      step = CutShort(event);
    }
    source_.Commit();
    if (step == Step::kEvent) return true;
  }
}

TerminalInputDecoder::Step TerminalInputDecoder::DecodeOne(InputEvent& event) {
  if (mode_ == Mode::kPaste) return DecodePaste(event);
  if (mode_ == Mode::kStringReply) return DecodeStringReply();
  uint8_t byte;
  if (!source_.Get(byte)) return Step::kMore;
  if (byte == kEsc) return DecodeEscape(event);
  return DecodeKeyByte(byte, 0, event);
}

TerminalInputDecoder::Step TerminalInputDecoder::EmitKey(const std::optional<BiosKey>& key,
                                                         InputEvent& event) {
  if (!key) return Step::kNone;
  event.kind = InputKind::kKey;
  event.key = *key;
  return Step::kEvent;
}

// Pre: byte is not ESC.
TerminalInputDecoder::Step TerminalInputDecoder::DecodeKeyByte(uint8_t byte, uint8_t modifiers,
                                                               InputEvent& event) {
  if (byte >= 0x80) return DecodeUtf8(byte, modifiers, event);
  std::optional<KeyStroke> stroke;
  if (byte == 0x7F) {
    stroke = Plain(kScanBackspace);  // terminals send DEL for Backspace
  } else if (byte == 0x0A) {
    stroke = Plain(kScanEnter);  // the keypad's Enter through tmux
  } else {
    stroke = StrokeForAscii(byte);
  }
  if (!stroke) return Step::kNone;
  stroke->modifiers |= modifiers;
  return EmitKey(BiosKeyForStroke(*stroke), event);
}

TerminalInputDecoder::Step TerminalInputDecoder::DecodeUtf8(uint8_t lead, uint8_t modifiers,
                                                            InputEvent& event) {
  int length = 0;
  char32_t code_point = 0;
  // The range of the second byte; it rules out overlong forms, surrogates
  // and code points above 10FFFFh.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Step::kNone;  // not the start of a character
  }
  for (int i = 1; i < length; ++i) {
    uint8_t byte;
    if (!source_.Get(byte)) return Step::kMore;
    if (byte < low || byte > high) {
      source_.Unget();  // the broken start is dropped; this byte starts afresh
      return Step::kNone;
    }
    low = 0x80;
    high = 0xBF;
    code_point = code_point << 6 | (byte & 0x3F);
  }
  return EmitKey(KeyForText(code_point, modifiers), event);
}

// Pre: ESC has been read.
TerminalInputDecoder::Step TerminalInputDecoder::DecodeEscape(InputEvent& event) {
  uint8_t byte;
  if (!source_.Get(byte)) return Step::kMore;
  switch (byte) {
    case '[': return DecodeCsi(event);
    case 'O': return DecodeSs3(event);
    case kEsc:
      // Esc pressed twice (tmux sends a quick second Esc this way): the
      // first is Esc, the second starts afresh.
      source_.Unget();
      return EmitKey(BiosKeyForStroke(Plain(kScanEsc)), event);
    case 'P':
    case ']': {
      // DCS replies (ESC P > |, ESC P 1 $ r) and OSC replies (ESC ] 11 ;)
      // begin so; Alt-P and Alt-] followed by such a byte at once do not.
      uint8_t next;
      if (!source_.Get(next)) return Step::kMore;
      source_.Unget();
      const bool digit = next >= '0' && next <= '9';
      if (digit || (byte == 'P' && next == '>')) {
        mode_ = Mode::kStringReply;
        return Step::kNone;
      }
      break;
    }
    default: break;
  }
  return DecodeKeyByte(byte, kShiftAlt, event);
}

// Pre: ESC [ has been read.
TerminalInputDecoder::Step TerminalInputDecoder::DecodeCsi(InputEvent& event) {
  uint8_t byte;
  if (!source_.Get(byte)) return Step::kMore;
  if (byte == 'M') return DecodeX10Mouse(event);
  if (byte == '[') {
    // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (!source_.Get(byte)) return Step::kMore;
    if (byte < 'A' || byte > 'E') return Step::kNone;
    return EmitKey(BiosKeyForStroke(Plain(static_cast<uint8_t>(kScanF1 + (byte - 'A')))), event);
  }
  uint8_t prefix = 0;  // a private marker: < (SGR mouse), = > ? (replies)
  if (byte >= '<' && byte <= '?') {
    prefix = byte;
  } else {
    source_.Unget();
  }
  CsiParams params;
  bool intermediate = false;
  for (;;) {
    if (!source_.Get(byte)) return Step::kMore;
    if (source_.TakenSize() > kMaxSequence) return Step::kNone;
    if ((byte >= 0x30 && byte <= 0x3F) || (byte == '-' && prefix == '<')) {
      params.Take(byte);
    } else if (byte >= 0x20 && byte <= 0x2F) {
      intermediate = true;
    } else if (byte >= 0x40 && byte <= 0x7E) {
      break;
    } else {
      source_.Unget();  // no sequence: the byte that broke it starts afresh
      return Step::kNone;
    }
  }
  const uint8_t final_byte = byte;
  if (prefix == '<' && !intermediate && (final_byte == 'M' || final_byte == 'm')) {
    return MouseReport(params.value[0], params.Signed(1), params.Signed(2), final_byte == 'm', event);
  }
  if (prefix != 0 || intermediate) return Reply(event);
  const uint8_t modifiers = ModifiersOf(params.value[1]);
  if (final_byte == 'u') {
    if (const std::optional<Step> step = AltKeypad(params.value[0], modifiers, params.sub[1], event)) return *step;
  }
  if (params.sub[1] == kKittyRelease) return Step::kNone;
  switch (final_byte) {
    case '~': {
      const int number = params.value[0];
      if (number == 200) {
        mode_ = Mode::kPaste;
        paste_after_cr_ = false;
        return Step::kNone;
      }
      if (number == 27) return EmitKey(KeyForCode(params.value[2], modifiers), event);
      if (number >= static_cast<int>(kTildeKeys.size()) || kTildeKeys[number] == 0) return Step::kNone;
      return EmitKey(BiosKeyForStroke({kTildeKeys[number], modifiers}), event);
    }
    case 'u': {
      // With kitty's flag 16 the third field is the text the key types, as
      // the user's layout makes it: taken when no Ctrl or Alt is held and
      // the key is no key of kitty's own (the keypad's).
      const int code = params.value[0];
      const int text = params.value[2];
      const bool own = static_cast<char32_t>(code) >= kKittyKeysFirst;
      if (text != 0 && !own && !(modifiers & (kShiftCtrl | kShiftAlt))) return EmitKey(KeyForCode(text, 0), event);
      return EmitKey(KeyForCode(code, modifiers), event);
    }
    case 'Z': return EmitKey(BiosKeyForStroke({kScanTab, static_cast<uint8_t>(modifiers | kShiftLeft)}), event);
    case 'R':
      if (reports_awaited_ > 0 && params.any) {
        --reports_awaited_;
        return Reply(event);  // the cursor's position
      }
      break;  // F3
    case 'c':  // device attributes
    case 'n':  // device status
    case 't':  // window size
    case 'I':  // focus in
    case 'O':  // focus out
      return Reply(event);
    default: break;
  }
  const uint8_t scan = ScanOfFinal(final_byte);
  if (scan == 0) return Step::kNone;
  return EmitKey(BiosKeyForStroke({scan, modifiers}), event);
}

// The BIOS gathers the digits struck on the keypad while Alt is held, a
// byte's worth, and types that character when Alt is let go (none for 0);
// another key struck meanwhile ends the number unused.
std::optional<TerminalInputDecoder::Step> TerminalInputDecoder::AltKeypad(int code, uint8_t modifiers,
                                                                          int event_type, InputEvent& event) {
  if (event_type == kKittyRelease) {
    if ((code != kKittyLeftAlt && code != kKittyRightAlt) || !alt_number_) return std::nullopt;
    const uint8_t typed = *alt_number_;
    alt_number_.reset();
    if (typed == 0) return Step::kNone;
    return EmitKey(BiosKey{typed, 0, 0}, event);
  }
  const int digit = KittyKeypadDigit(code);
  if (digit >= 0 && (modifiers & kShiftAlt) && !(modifiers & kShiftCtrl)) {
    alt_number_ = static_cast<uint8_t>(alt_number_.value_or(0) * 10 + digit);
    return Step::kNone;
  }
  if (!IsKittyModifierKey(code)) alt_number_.reset();
  return std::nullopt;
}

// Pre: ESC O has been read.
TerminalInputDecoder::Step TerminalInputDecoder::DecodeSs3(InputEvent& event) {
  uint8_t byte;
  if (!source_.Get(byte)) return Step::kMore;
  // Older xterms put the modifier here: ESC O 2 P for Shift-F1.
  int modifier_param = 0;
  bool digits = false;
  while (byte >= '0' && byte <= '9') {
    digits = true;
    modifier_param = std::min(kMaxNumber, modifier_param * 10 + (byte - '0'));
    if (!source_.Get(byte)) return Step::kMore;
    if (source_.TakenSize() > kMaxSequence) return Step::kNone;
  }
  const uint8_t modifiers = ModifiersOf(modifier_param);
  if (byte == 'M') return EmitKey(BiosKeyForStroke({kScanEnter, modifiers}), event);
  if (const uint8_t scan = ScanOfFinal(byte); scan != 0) {
    return EmitKey(BiosKeyForStroke({scan, modifiers}), event);
  }
  if (digits) return Step::kNone;
  source_.Unget();  // Alt-O, and the next key starts afresh
  return DecodeKeyByte('O', kShiftAlt, event);
}

// Pre: ESC [ M has been read. Three bytes follow, each 32 + a number.
TerminalInputDecoder::Step TerminalInputDecoder::DecodeX10Mouse(InputEvent& event) {
  uint8_t report[3];
  for (uint8_t& byte : report) {
    if (!source_.Get(byte)) return Step::kMore;
  }
  return MouseReport(report[0] - 32, report[1] - 32, report[2] - 32, false, event);
}

TerminalInputDecoder::Step TerminalInputDecoder::MouseReport(int code, int col, int row, bool release,
                                                             InputEvent& event) {
  constexpr int kWheelOrMore = 64 | 128;  // the wheel, and buttons 8-11
  if (code < 0 || (code & kWheelOrMore)) return Step::kNone;
  constexpr uint16_t kButtonOf[] = {kMouseLeft, kMouseMiddle, kMouseRight, 0};
  const int low = code & 3;
  const uint16_t button = kButtonOf[low];
  if (release) {
    mouse_buttons_ &= static_cast<uint16_t>(low == 3 ? 0 : ~button);
  } else if (low == 3) {
    mouse_buttons_ = 0;  // an X10 release, or motion with no button down
  } else {
    mouse_buttons_ |= button;  // a press, or motion (code + 32) with it down
  }
  event.kind = InputKind::kMouse;
  event.mouse = {std::clamp(row - rows_above_, 1, kRows), std::clamp(col - cols_left_, 1, kColumns), mouse_buttons_};
  return Step::kEvent;
}

TerminalInputDecoder::Step TerminalInputDecoder::Reply(InputEvent& event) {
  event.kind = InputKind::kReply;
  event.reply.assign(source_.Taken());
  return Step::kEvent;
}

TerminalInputDecoder::Step TerminalInputDecoder::DecodePaste(InputEvent& event) {
  uint8_t byte;
  if (!source_.Get(byte)) return Step::kMore;
  const bool after_cr = paste_after_cr_;
  paste_after_cr_ = false;
  if (byte == kEsc) {
    constexpr std::string_view kPasteEnd = "[201~";
    for (const char want : kPasteEnd) {
      uint8_t next;
      if (!source_.Get(next)) return Step::kMore;
      if (next != static_cast<uint8_t>(want)) {
        // An ESC inside pasted text is dropped; what follows is text.
        source_.Rewind();
        source_.Get(byte);
        return Step::kNone;
      }
    }
    mode_ = Mode::kKeys;
    return Step::kNone;
  }
  if (byte == '\r' || byte == '\n') {
    if (byte == '\n' && after_cr) return Step::kNone;  // CR LF is one line end
    paste_after_cr_ = byte == '\r';
    return Pasted(EmitKey(BiosKeyForStroke(Plain(kScanEnter)), event), event);
  }
  if (byte == '\t') return Pasted(EmitKey(BiosKeyForStroke(Plain(kScanTab)), event), event);
  // A paste is text: its control codes are no commands.
  if (byte < 0x20 || byte == 0x7F) return Step::kNone;
  return Pasted(DecodeKeyByte(byte, 0, event), event);
}

TerminalInputDecoder::Step TerminalInputDecoder::Pasted(Step step, InputEvent& event) {
  if (step == Step::kEvent) event.kind = InputKind::kPasted;
  return step;
}

TerminalInputDecoder::Step TerminalInputDecoder::DecodeStringReply() {
  uint8_t byte;
  if (!source_.Get(byte)) return Step::kMore;
  if (byte == 0x07) {  // BEL ends an OSC reply
    mode_ = Mode::kKeys;
  } else if (byte == kEsc) {
    uint8_t next;
    if (!source_.Get(next)) return Step::kMore;
    mode_ = Mode::kKeys;
    if (next != '\\') source_.Rewind();  // not ST: the ESC starts afresh
  }
  return Step::kNone;
}

TerminalInputDecoder::Step TerminalInputDecoder::CutShort(InputEvent& event) {
  uint8_t first = 0;
  uint8_t second = 0;
  uint8_t more = 0;
  source_.Get(first);
  const bool two = source_.Get(second);
  const bool longer = source_.Get(more);
  while (source_.Get(more)) {
  }
  if (mode_ != Mode::kKeys || first != kEsc || longer) return Step::kNone;
  if (!two) return EmitKey(BiosKeyForStroke(Plain(kScanEsc)), event);
  if (second >= 0x80) return Step::kNone;  // Alt with the start of a character
  // ESC [, ESC O, ESC P, ESC ]: Alt with that key.
  return DecodeKeyByte(second, kShiftAlt, event);
}

}  // namespace qel
