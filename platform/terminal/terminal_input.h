#pragma once
// Decodes what the terminal sends into the PC's keys and mouse reports:
// text as UTF-8 (each character as its CP437 byte), the legacy xterm and
// tmux key sequences, Alt as an ESC prefix, the kitty keyboard protocol,
// xterm's modifyOtherKeys, SGR and X10 mouse reports and bracketed paste.
// Replies to the console's queries are told apart and never typed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"

namespace qel {

// What a console writes to turn the input protocols on, and off again in
// the reverse order on every way out. The keys' protocol is asked for
// first: kitty's flags (CSI ? u), then the primary device attributes
// (CSI c), which every terminal answers, so that the second answer without
// the first says the terminal lacks kitty's protocol and gets xterm's
// modifyOtherKeys instead. Kitty flags 1 (disambiguate), 2 (keys let go
// too, so that Alt's release ends a character typed as Alt and its number on
// the keypad), 8 (every key as an escape code, so that keypad keys are told
// from the main keys) and 16 (with the text the key types).
inline constexpr std::string_view kKeyProtocolQuery = "\x1b[?u\x1b[c";
inline constexpr std::string_view kKittyKeysPush = "\x1b[>27u";
inline constexpr std::string_view kKittyKeysPop = "\x1b[<u";
inline constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;2m";
inline constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4;0m";
// Clicks (1000), motion while a button is down (1002), SGR coordinates (1006).
inline constexpr std::string_view kMouseReportsOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseReportsOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
inline constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

// The silence after which a console calls Timeout while input is Pending:
// Esc and Alt+key differ only by this short wait. Once ESC [ or ESC O has
// started a sequence (or a character, a paste or a reply has started), the
// rest may come late over a slow link: it is waited for much longer.
inline constexpr int kEscTimeoutMs = 25;
inline constexpr int kSequenceTimeoutMs = 500;

enum class InputKind {
  kKey,    // a key for the BIOS buffer
  kPasted, // a key of bracketed pasted text
  kMouse,  // a mouse report
  kReply,  // the terminal answering a query or reporting focus: not typed
};

struct InputEvent {
  InputKind kind = InputKind::kKey;
  BiosKey key;        // kKey, kPasted
  MouseEvent mouse;   // kMouse
  std::string reply;  // kReply: the sequence as it came (cursor report, DA, ...)
};

// What a reply answers: kitty's flags (CSI ? flags u), the primary device
// attributes (CSI ? ... c), or anything else.
enum class ReplyKind { kOther, kKittyFlags, kDeviceAttributes };
ReplyKind KindOfReply(std::string_view reply);

// The bytes read from the terminal and not yet decoded. A decoder takes
// bytes with Get and gives lookahead back with Unget; Commit drops what a
// finished sequence used, Rewind returns to its start when it is not
// complete yet.
class ByteSource {
 public:
  // Bytes held at most; a flood beyond that is dropped.
  static constexpr size_t kCapacity = 1 << 16;

  void Append(std::string_view bytes);
  bool Get(uint8_t& byte);
  void Unget();  // Pre: the last Get returned a byte.
  void Commit() { start_ = pos_; }
  void Rewind() { pos_ = start_; }
  // What was taken since the last Commit.
  std::string_view Taken() const { return std::string_view(bytes_).substr(start_, pos_ - start_); }
  size_t TakenSize() const { return pos_ - start_; }
  bool Holding() const { return start_ < bytes_.size(); }
  // What is not committed yet.
  std::string_view Held() const { return std::string_view(bytes_).substr(start_); }

 private:
  std::string bytes_;
  size_t start_ = 0;  // the first byte not committed
  size_t pos_ = 0;    // the next byte to take; start_ <= pos_ <= size
};

// Feed each read(2) in, then drain Next. While Pending, call Timeout after
// TimeoutMs of silence and drain Next again: what the decoder held is then
// taken as complete (a lone ESC is Esc, ESC and one character is Alt with
// that key, an unfinished sequence is dropped, a paste ends).
class TerminalInputDecoder {
 public:
  void Feed(std::string_view bytes) { source_.Append(bytes); }
  // The next event; false when no complete one is waiting.
  bool Next(InputEvent& event);
  // Holds an unfinished sequence, or is inside a paste or a string reply.
  bool Pending() const { return source_.Holding() || mode_ != Mode::kKeys; }
  // The silence after which what is Pending counts as complete: kEscTimeoutMs
  // for a lone ESC (or ESC and a key), kSequenceTimeoutMs for anything begun.
  int TimeoutMs() const;
  void Timeout();
  // Mouse reports are taken relative to the screen's top-left cell, which
  // the terminal shows at (rows_above + 1, cols_left + 1).
  void SetScreenOrigin(int rows_above, int cols_left) {
    rows_above_ = rows_above;
    cols_left_ = cols_left;
  }
  // The program has asked for the cursor's position (ESC [ 6 n): the next
  // CSI row;col R is that report. Otherwise CSI R is F3 and CSI 1;m R F3
  // with modifiers m, as xterm and kitty send them.
  void AwaitCursorReport() { ++reports_awaited_; }

 private:
  enum class Mode {
    kKeys,         // keys, mouse reports and replies
    kPaste,        // between ESC[200~ and ESC[201~: text only
    kStringReply,  // inside a DCS or OSC reply, swallowed up to its end
  };
  enum class Step {
    kEvent,  // the sequence made the event
    kNone,   // the sequence was used up and makes no event
    kMore,   // the sequence is not complete yet
  };

  bool Decode(InputEvent& event);
  Step DecodeOne(InputEvent& event);
  Step DecodeKeyByte(uint8_t byte, uint8_t modifiers, InputEvent& event);
  Step DecodeUtf8(uint8_t lead, uint8_t modifiers, InputEvent& event);
  Step DecodeEscape(InputEvent& event);
  Step DecodeCsi(InputEvent& event);
  Step DecodeSs3(InputEvent& event);
  Step DecodeX10Mouse(InputEvent& event);
  Step DecodePaste(InputEvent& event);
  Step DecodeStringReply();
  // The held sequence cut short by the Esc wait.
  Step CutShort(InputEvent& event);
  Step MouseReport(int code, int col, int row, bool release, InputEvent& event);
  // A kitty key event taken for a character typed as Alt and its number on
  // the keypad: a digit gathered, or the character when Alt is let go;
  // nothing when the event is no part of one.
  std::optional<Step> AltKeypad(int code, uint8_t modifiers, int event_type, InputEvent& event);
  Step Reply(InputEvent& event);
  static Step EmitKey(const std::optional<BiosKey>& key, InputEvent& event);
  static Step Pasted(Step step, InputEvent& event);

  ByteSource source_;
  Mode mode_ = Mode::kKeys;
  bool cut_ = false;             // inside Timeout: what runs out of bytes is complete
  bool paste_after_cr_ = false;  // a paste's CR LF is one Enter
  int rows_above_ = 0;           // the screen's place on a larger terminal
  int cols_left_ = 0;
  uint16_t mouse_buttons_ = 0;   // down as the terminal reported them
  std::deque<InputEvent> ready_;  // made by Timeout, before any newer bytes
  int reports_awaited_ = 0;       // cursor reports asked for and not come
  std::optional<uint8_t> alt_number_;  // Alt held and keypad digits struck: the number so far, as a byte
};

}  // namespace qel
