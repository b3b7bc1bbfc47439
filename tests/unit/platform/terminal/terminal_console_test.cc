// The terminal console on a pseudo-terminal of this process: what it writes
// is read back from the master side, up to a marker the test writes after
// it, so each step's bytes are known exactly without waiting for silence.

#include "platform/terminal/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/pc.h"
#include "platform/sound/speaker.h"
#include "tests/support/pty_reader.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

using testing_support::ReadUntil;

constexpr std::string_view kMarker = "<<end of output>>";
constexpr LocalTime kStart{2026, 12, 20, 10LL * 3600 * 1'000'000};

// The text of terminal output without its control sequences.
std::string Glyphs(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      for (i += 2; i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E); ++i) {
      }
    }
  }
  return text;
}

bool Cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG); }
bool Raw(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_iflag & (ICRNL | IXON)) && t.c_cc[VMIN] == 0;
}

class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    // The console's own clock moves only when a test says, so a loaded
    // machine cannot make a held frame due early.
    console_ = TerminalConsole::Open(slave_, slave_, [this] { return kConsoleEpochMicros + offset_micros_; });
    ASSERT_NE(console_, nullptr);
    ASSERT_EQ(Output(), SessionEnterBytes());
    video_.SetCursorVisible(false);
  }

  void TearDown() override {
    console_.reset();
    close(slave_);
    close(master_);
  }

  // What the console wrote since the last call.
  std::string Output() {
    if (write(slave_, kMarker.data(), kMarker.size()) != static_cast<ssize_t>(kMarker.size())) return "(no marker)";
    std::string got;
    if (!ReadUntil(master_, got, kMarker)) return got + "(marker not read back)";
    return got.substr(0, got.size() - kMarker.size());
  }

  termios Mode() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

  // The time the console sees moves on; the real time does not.
  void Later(int64_t micros) { offset_micros_ += micros; }

  // Types bytes on the terminal and pumps until the console has read them.
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    console_->Rest(system_clock_, 10'000'000);
    console_->Pump(keyboard_, mouse_);
  }

  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
    raise(SIGWINCH);  // the pty is no controlling terminal here: no signal comes by itself
  }

  std::string Present() {
    console_->Present(video_, mouse_);
    return Output();
  }

  // The PC's page sent before a wait that is no rest, its bytes read.
  void PresentedNow(Pc& pc) {
    pc.PresentNow();
    reference_.Render(ScreenOf(pc.video, std::nullopt));
    Output();
  }

  std::optional<CellPos> Pointer() const {
    if (!mouse_.pointer_shown()) return std::nullopt;
    return CellPos{mouse_.pointer_row(), mouse_.pointer_col()};
  }

  int master_ = -1;
  int slave_ = -1;
  static constexpr int64_t kConsoleEpochMicros = 1'000'000'000;
  int64_t offset_micros_ = 0;
  std::unique_ptr<TerminalConsole> console_;
  SystemClock system_clock_;
  Video video_{Adapter::kEga};
  Keyboard keyboard_;
  Mouse mouse_;
  TerminalOutput reference_;  // what the console's frames should be, byte for byte
};

TEST_F(TerminalConsoleTest, OpenPutsTheTerminalInRawModeAndDestructionRestoresIt) {
  EXPECT_TRUE(Raw(Mode()));
  console_.reset();
  EXPECT_EQ(Output(), SessionLeaveBytes());
  EXPECT_TRUE(Cooked(Mode()));
}

TEST_F(TerminalConsoleTest, OneCellChangeWritesOnlyThatCell) {
  PutText(video_, 2, 3, 0x1E, "Menu");
  EXPECT_EQ(Present(), reference_.Render(ScreenOf(video_, std::nullopt)));

  Later(kFrameSpacingMicros);
  PutText(video_, 5, 10, 0x4F, "X");
  const std::string change = Present();
  EXPECT_EQ(change, reference_.Render(ScreenOf(video_, std::nullopt)));
  EXPECT_NE(change.find("\x1b[5;10H"), std::string::npos) << change;
  EXPECT_EQ(Glyphs(change), "X") << change;

  Later(kFrameSpacingMicros);
  EXPECT_EQ(Present(), "") << "nothing changed";
  PutText(video_, 5, 10, 0x4F, "X");  // written again, the same
  EXPECT_EQ(Present(), "");
}

TEST_F(TerminalConsoleTest, FrameWithinASixtiethIsHeldUntilRestSendsIt) {
  VirtualClock clock(kStart);
  Present();
  reference_.Render(ScreenOf(video_, std::nullopt));

  Later(kFrameSpacingMicros / 4);
  PutText(video_, 1, 1, 0x07, "A");
  EXPECT_EQ(Present(), "");
  Later(kFrameSpacingMicros / 4);
  PutText(video_, 1, 2, 0x07, "B");
  EXPECT_EQ(Present(), "");
  console_->Rest(clock, 0);
  EXPECT_EQ(Output(), "") << "not due yet";

  Later(kFrameSpacingMicros - 2 * (kFrameSpacingMicros / 4));
  console_->Rest(clock, 0);
  EXPECT_EQ(Output(), reference_.Render(ScreenOf(video_, std::nullopt))) << "both changes in one frame";
}

// A virtual PC on the console, silent, on a virtual clock.
struct PcOn {
  explicit PcOn(Console& console) : pc(clock, console, speaker, dos, Adapter::kEga) {
    pc.video.SetCursorVisible(false);
  }
  const testing_support::KeepWorkingDirectory cwd;  // a Dos moves to its C: root
  VirtualClock clock{kStart};
  const std::unique_ptr<SoundSink> silence = SoundSinkFromSetting("off");
  Speaker speaker{*silence, clock};
  Dos dos{nullptr};
  Pc pc;
};

// A tone the program waits for, or a file it reads, is no rest: what it drew
// first goes out before, however soon after the last frame.
TEST_F(TerminalConsoleTest, WhatWasDrawnBeforeAToneIsShownWhileItPlays) {
  PcOn on(*console_);
  Pc& pc = on.pc;
  PutText(pc.video, 14, 1, 0x4E, "< Not usable date! >");
  PresentedNow(pc);

  Later(kFrameSpacingMicros / 4);
  PutText(pc.video, 14, 1, 0x07, "                    ");  // the row blanked before the alarm
  EXPECT_EQ(Present(), "") << "a frame so soon after the last waits for its turn";
  pc.speaker.Play(1000, 2);
  EXPECT_EQ(Output(), reference_.Render(ScreenOf(pc.video, std::nullopt)));
}

// What is drawn after a file read is its result, no frame of an animation:
// the calendar's month display after its file was read goes out at the key
// wait's rest, however soon after the Please wait! rows.
TEST_F(TerminalConsoleTest, TheRestAfterAFileReadPresentsAtOnce) {
  PcOn on(*console_);
  Pc& pc = on.pc;
  PutText(pc.video, 23, 1, 0x3F, "Please wait!");
  PresentedNow(pc);

  Later(kFrameSpacingMicros / 4);
  PutText(pc.video, 3, 1, 0x1E, "December 2026");
  BiosKey key;
  EXPECT_FALSE(pc.TakeKey(key));
  EXPECT_FALSE(pc.TakeKey(key)) << "the second miss rests";
  EXPECT_EQ(Output(), reference_.Render(ScreenOf(pc.video, std::nullopt)));

  Later(kFrameSpacingMicros / 4);
  PutText(pc.video, 3, 1, 0x1E, "January 2027 ");
  EXPECT_FALSE(pc.TakeKey(key));
  EXPECT_FALSE(pc.TakeKey(key));
  EXPECT_EQ(Output(), "") << "a frame drawn with no wait between is spaced again";
}

TEST_F(TerminalConsoleTest, RestOnAVirtualClockLetsItsTimePass) {
  VirtualClock clock(kStart);
  console_->Rest(clock, 40'000);
  EXPECT_EQ(clock.Now().micros_since_midnight, kStart.micros_since_midnight + 40'000);
}

TEST_F(TerminalConsoleTest, CursorAndPointerAreShownAsThePageAndTheMouseSay) {
  video_.SetCursorVisible(true);
  video_.SetCursorShape(5, 7);
  video_.SetCursor(7, 12);
  mouse_.set_installed(true);
  mouse_.Reset();
  mouse_.Show();
  EXPECT_EQ(Present(), reference_.Render(ScreenOf(video_, Pointer())));

  Later(kFrameSpacingMicros);
  mouse_.SetPosition(8 * 9, 8 * 4);  // row 5, column 10
  EXPECT_EQ(Present(), reference_.Render(ScreenOf(video_, Pointer())));

  Later(kFrameSpacingMicros);
  mouse_.Hide();
  EXPECT_EQ(Present(), reference_.Render(ScreenOf(video_, std::nullopt)));
}

TEST_F(TerminalConsoleTest, TypedBytesBecomeKeysAndMouseReports) {
  const auto started = SteadyMicros();
  Type("\x1bOPa\x1b[109;5u");
  EXPECT_LT(SteadyMicros() - started, 5'000'000) << "the rest woke on the input";
  BiosKey key;
  ASSERT_TRUE(keyboard_.Take(key));
  EXPECT_EQ(key, (BiosKey{0, kScanF1, 0}));
  ASSERT_TRUE(keyboard_.Take(key));
  EXPECT_EQ(key.ascii, 'a');
  ASSERT_TRUE(keyboard_.Take(key));
  EXPECT_EQ(key, (BiosKey{0x0D, 0x32, kShiftCtrl})) << "Ctrl-M apart from Enter";
  EXPECT_FALSE(keyboard_.Take(key));

  Type("\x1b[<0;10;5M\x1b[<0;10;5m");
  mouse_.set_installed(true);
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 72, 32}));
  EXPECT_EQ(mouse_.Status(), (MouseStatus{0, 72, 32}));
}

// The promises made to users, in milliseconds as the README gives them:
// a lone Esc acts within 30 ms; a sequence split by a slow link is still one
// key when its end comes 450 ms after its start, and is dropped, never
// typed, when it has not ended 500 ms after its last byte.
TEST_F(TerminalConsoleTest, LoneEscIsEscWithin30Ms) {
  Type("\x1b");
  BiosKey key;
  EXPECT_FALSE(keyboard_.Take(key)) << "it may still be Alt or a sequence";

  Later(30'000);
  console_->Pump(keyboard_, mouse_);
  ASSERT_TRUE(keyboard_.Take(key)) << "still held 30 ms on";
  EXPECT_EQ(key, (BiosKey{0x1B, kScanEsc, 0}));
}

TEST_F(TerminalConsoleTest, SplitSequenceIsOneKeyWhenItsEndComes450MsLater) {
  Type("\x1b[1");
  Later(450'000);
  console_->Pump(keyboard_, mouse_);
  BiosKey key;
  EXPECT_FALSE(keyboard_.Take(key)) << "the tail may still come";
  Type("1~");
  ASSERT_TRUE(keyboard_.Take(key));
  EXPECT_EQ(key, (BiosKey{0, kScanF1, 0}));
  EXPECT_FALSE(keyboard_.Take(key));
}

TEST_F(TerminalConsoleTest, SequenceNotEnded500MsAfterItsLastByteIsDropped) {
  Type("\x1b[<0;10");
  Later(500'000);
  console_->Pump(keyboard_, mouse_);
  Type("x");
  BiosKey key;
  ASSERT_TRUE(keyboard_.Take(key));
  EXPECT_EQ(key.ascii, 'x') << "the broken report's bytes were dropped";
  EXPECT_FALSE(keyboard_.Take(key));
  EXPECT_FALSE(mouse_.HasEvents());
}

// A rest ends where the decoder must decide on the bytes it holds, long
// before its own end. The console's clock is moved past every wait of the
// decoder first: it stands still during the rest, so a rest before the
// decoder's deadline would never end.
TEST_F(TerminalConsoleTest, RestEndsWhenHeldBytesAreDue) {
  for (const std::string_view held : {"\x1b", "\x1b[<0;10"}) {
    Type(held);
    Later(5'000'000);
    const auto started = SteadyMicros();
    console_->Rest(system_clock_, 10'000'000);
    EXPECT_LT(SteadyMicros() - started, 5'000'000) << "a rest ends when the wait is up";
    console_->Pump(keyboard_, mouse_);
    BiosKey key;
    while (keyboard_.Take(key)) {
    }
  }
}

// More keys at once than the buffer holds are a flood, not typing: taken
// as pasted, so no screen waiting for commands sees them, and so is its
// tail while bytes keep coming; a key typed after it is typed again.
TEST_F(TerminalConsoleTest, AFloodIsTakenAsPasted) {
  Type(std::string(100, 'a') + "\x1b[<0;10;5M");
  BiosKey key;
  EXPECT_FALSE(keyboard_.Take(key));
  EXPECT_FALSE(mouse_.HasEvents());
  Later(40'000);
  Type("b");
  EXPECT_FALSE(keyboard_.Take(key)) << "the flood's tail";
  Later(40'000);
  Type("b");
  EXPECT_FALSE(keyboard_.Take(key)) << "the tail goes on while bytes keep coming";
  Later(60'000);
  Type("c");
  ASSERT_TRUE(keyboard_.Take(key)) << "a key typed once the flood has stopped";
  EXPECT_EQ(key.ascii, 'c');

  const TextWanted wanted(keyboard_);
  Type(std::string(20, 'd'));
  std::string typed;
  while (keyboard_.Take(key)) typed += static_cast<char>(key.ascii);
  EXPECT_EQ(typed, std::string(20, 'd')) << "a text prompt takes it whole";
}

TEST_F(TerminalConsoleTest, SmallTerminalAsksForRoomDropsInputAndResizeRepaintsAll) {
  PutText(video_, 3, 3, 0x1F, "Calendar");
  Present();
  mouse_.set_installed(true);

  struct Size {
    int columns;
    int rows;
  };
  for (const Size& small : {Size{70, 20}, Size{79, 24}, Size{80, 23}}) {
    SCOPED_TRACE(testing::Message() << small.columns << "x" << small.rows);
    Later(kFrameSpacingMicros);
    Resize(small.columns, small.rows);
    TerminalOutput room;
    EXPECT_EQ(Present(), room.RenderRoomRequest(small.columns, small.rows));
    Later(kFrameSpacingMicros);
    PutText(video_, 4, 3, 0x1F, "hidden for now");
    EXPECT_EQ(Present(), "") << "the room request stays";
    Type("L\x1b[<0;10;5M\x1b[<0;10;5m");
    BiosKey key;
    EXPECT_FALSE(keyboard_.Take(key)) << "a key typed on the hidden screen would act unseen";
    EXPECT_EQ(mouse_.Status(), (MouseStatus{0, 0, 0})) << "so would a click";

    Resize(kColumns, kRows);
    TerminalOutput fresh;
    EXPECT_EQ(Present(), fresh.Render(ScreenOf(video_, std::nullopt)));
    Type("L");
    ASSERT_TRUE(keyboard_.Take(key));
    EXPECT_EQ(key.ascii, 'L');
  }

  Later(kFrameSpacingMicros);
  Resize(100, 40);
  TerminalOutput bigger;
  bigger.Place(100, 40, ShownCellOf(' ', 0x00, Adapter::kEga, kDefaultEgaPalette).pen);
  EXPECT_EQ(Present(), bigger.Render(ScreenOf(video_, std::nullopt))) << "a resize repaints everything";
}

TEST_F(TerminalConsoleTest, LargerTerminalCentresTheScreenAndMapsClicksToIt) {
  Resize(100, 30);
  PutText(video_, 1, 1, 0x1F, "corner");
  const std::string frame = Present();
  EXPECT_NE(frame.find("\x1b[3;11H"), std::string::npos) << "cell 1,1 is drawn at 3,11: " << frame;

  Type("\x1b[<0;11;3M\x1b[<0;11;3m\x1b[<0;90;27M\x1b[<0;90;27m\x1b[<0;1;1M\x1b[<0;1;1m");
  mouse_.set_installed(true);
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 0, 0})) << "the screen's top-left cell";
  EXPECT_EQ(mouse_.Status(), (MouseStatus{0, 0, 0}));
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 79 * 8, 24 * 8})) << "its bottom-right cell";
  EXPECT_EQ(mouse_.Status(), (MouseStatus{0, 79 * 8, 24 * 8}));
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 0, 0})) << "the margin is held to the screen's edge";
}

// The default size of most terminals: rows 2-25 shown on its rows 1-24
// (row 1 is the banner frame's top edge), clicks taken a row down; rows
// 1-24 while row 1 holds more than that edge; the whole screen back at 25
// rows, with no restart.
TEST_F(TerminalConsoleTest, TerminalOfTwentyFourRowsShowsRowsTwoToTwentyFive) {
  const std::string edge = "\xC9" + std::string(78, '\xCD') + "\xBB";
  PutText(video_, 1, 1, 0x1B, edge);
  PutText(video_, 2, 1, 0x1B, "\xBA  Monday");
  PutText(video_, 25, 7, 0x07, "QelMenu Version 5.9");
  Present();
  mouse_.set_installed(true);
  const Pen black = ShownCellOf(' ', 0x00, Adapter::kEga, kDefaultEgaPalette).pen;

  Later(kFrameSpacingMicros);
  Resize(kColumns, kFewestRows);
  TerminalOutput rows_two_on;
  rows_two_on.Place(kColumns, kFewestRows, black);
  const std::string frame = Present();
  EXPECT_EQ(frame, rows_two_on.Render(ScreenOf(video_, std::nullopt)));
  EXPECT_EQ(Glyphs(frame).find("\u2554"), std::string::npos) << "no top edge: " << Glyphs(frame);
  const size_t last_row = frame.find("\x1b[24H");
  EXPECT_TRUE(last_row != std::string::npos && Glyphs(frame.substr(last_row)).find("QelMenu") != std::string::npos)
      << "row 25 on the last row: " << frame;
  Type("\x1b[<0;5;1M\x1b[<0;5;1m\x1b[<0;5;24M\x1b[<0;5;24m");
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 4 * 8, 1 * 8})) << "the top row is row 2";
  EXPECT_EQ(mouse_.Status(), (MouseStatus{0, 4 * 8, 1 * 8}));
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 4 * 8, 24 * 8})) << "the bottom row is row 25";

  Later(kFrameSpacingMicros);
  PutText(video_, 1, 10, 0x70, "     Press <Space> to restore screen for QelMenu:     ");
  TerminalOutput rows_one_on;
  rows_one_on.Place(kColumns, kFewestRows, black, true);
  EXPECT_EQ(Present(), rows_one_on.Render(ScreenOf(video_, std::nullopt))) << "row 1 shown, repainted whole";
  Type("\x1b[<0;5;1M\x1b[<0;5;1m");
  mouse_.Status();
  EXPECT_EQ(mouse_.Status(), (MouseStatus{kMouseLeft, 4 * 8, 0})) << "the top row is row 1 now";

  Later(kFrameSpacingMicros);
  PutText(video_, 1, 1, 0x1B, edge);
  rows_two_on.Forget();
  EXPECT_EQ(Present(), rows_two_on.Render(ScreenOf(video_, std::nullopt))) << "back to rows 2-25";

  Later(kFrameSpacingMicros);
  Resize(kColumns, kRows);
  TerminalOutput whole;
  EXPECT_EQ(Present(), whole.Render(ScreenOf(video_, std::nullopt))) << "at 25 rows the whole screen";
}

TEST_F(TerminalConsoleTest, ReleaseHandsOverACookedTerminalAndReclaimRepaints) {
  PutText(video_, 10, 10, 0x2E, "before the child");
  Present();

  console_->Release();
  EXPECT_EQ(Output(), SessionLeaveBytes());
  EXPECT_TRUE(Cooked(Mode()));

  console_->Reclaim();
  TerminalOutput fresh;
  EXPECT_EQ(Output(), SessionEnterBytes() + fresh.Render(ScreenOf(video_, std::nullopt)));
  EXPECT_TRUE(Raw(Mode()));
}

// Kitty's flags answered before the device attributes: its protocol is
// pushed, popped on the way out and pushed again on the way back; a
// terminal that answers only the attributes gets modifyOtherKeys.
TEST_F(TerminalConsoleTest, TheKeysProtocolIsTheOneTheTerminalAnswers) {
  Type("\x1b[?0u\x1b[?62;c");
  EXPECT_EQ(Output(), kKittyKeysPush);
  Type("\x1b[?62;c");
  EXPECT_EQ(Output(), "") << "chosen once";
  console_->Release();
  EXPECT_EQ(Output(), SessionLeaveBytes(KeyProtocol::kKitty));
  console_->Reclaim();
  EXPECT_EQ(Output().substr(0, SessionEnterBytes(KeyProtocol::kKitty).size()), SessionEnterBytes(KeyProtocol::kKitty));
  console_.reset();
  EXPECT_EQ(Output(), SessionLeaveBytes(KeyProtocol::kKitty));

  console_ = TerminalConsole::Open(slave_, slave_, [this] { return kConsoleEpochMicros + offset_micros_; });
  ASSERT_NE(console_, nullptr);
  EXPECT_EQ(Output(), SessionEnterBytes());
  Type("\x1b[?64;1;2;6;22c");
  EXPECT_EQ(Output(), kModifyOtherKeysOn);
  console_.reset();
  EXPECT_EQ(Output(), SessionLeaveBytes(KeyProtocol::kModifyOtherKeys));
}

TEST_F(TerminalConsoleTest, OnlyOneSessionAtATime) {
  errno = 0;
  EXPECT_EQ(TerminalConsole::Open(slave_, slave_), nullptr);
  EXPECT_EQ(errno, EBUSY);
}

TEST(TerminalConsoleOpen, FailsWithoutATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(TerminalConsole::Open(fds[0], fds[1]), nullptr);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace qel
