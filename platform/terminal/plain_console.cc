#include "platform/terminal/plain_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/terminal/cp437.h"
#include "platform/dos/descriptor_io.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_output.h"

namespace qel {
namespace {

// Finds the cursor position report ESC [ row ; col R asked for; returns the
// row and the bytes around it (keys typed ahead), or 0 when none is
// complete yet.
int ParseCursorReport(const std::string& input, std::string& other) {
  TerminalInputDecoder decoder;
  decoder.AwaitCursorReport();
  decoder.Feed(input);
  InputEvent event;
  while (decoder.Next(event)) {
    if (event.kind != InputKind::kReply || event.reply.back() != 'R') continue;
    const long row = std::strtol(event.reply.c_str() + 2, nullptr, 10);
    if (row <= 0 || row > 10000) continue;
    other = input;
    other.erase(other.find(event.reply), event.reply.size());
    return static_cast<int>(row);
  }
  return 0;
}

// Gives keys that arrived with the report back to the terminal's input,
// where the next program finds them. Kernels that forbid it lose them.
void PushBackInput(int fd, const std::string& bytes) {
  for (char c : bytes) {
    if (ioctl(fd, TIOCSTI, &c) != 0) return;
  }
}

}  // namespace

std::optional<int> QueryCursorRow(int fd, int timeout_ms) {
  WriteAll(fd, "\x1b[6n");

  std::string input;
  std::string other;
  int row = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (row == 0 && input.size() < 4096) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    input.append(buf, static_cast<size_t>(n));
    row = ParseCursorReport(input, other);
  }
  PushBackInput(fd, row != 0 ? other : input);
  if (row == 0) return std::nullopt;
  return row;
}

void WriteAtHidden(int row, int col, int text_colour, int background, std::string_view cp437) {
  if (!isatty(STDOUT_FILENO)) return;
  std::string out = "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H\x1b[?25l";
  // Commands leave the normal screen in the terminal's own colours: the
  // sixteen of a CGA.
  const uint8_t attribute = static_cast<uint8_t>((background & 7) << 4 | (text_colour & 15));
  out += SgrOfPen(ShownCellOf(' ', attribute, Adapter::kCga, kDefaultEgaPalette).pen);
  for (unsigned char c : cp437) out += Utf8Of(c);
  WriteAll(STDOUT_FILENO, out);
}

void RestorePlainConsole() {
  if (!isatty(STDOUT_FILENO)) return;
  WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[?25h");
}

}  // namespace qel
