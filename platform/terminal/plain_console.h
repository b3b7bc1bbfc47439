#pragma once
// The console as a program sees it when it does not take the screen over:
// the terminal in its normal state, written with plain text. The launcher
// uses it for its one error line and to learn whether anything was written.

#include <optional>
#include <string_view>

namespace qel {

// The cursor row (1-based) as the terminal on tty_fd reports it, or nothing
// when it does not answer within timeout_ms. Pre: a quiet TerminalSession
// holds the terminal, so the answer is neither echoed nor held for a line
// end, and every way out restores the terminal.
std::optional<int> QueryCursorRow(int tty_fd, int timeout_ms);

// Writes CP437 text at (row, col) in a PC text colour (0-15) on a PC
// background (0-7), with the cursor hidden. Does nothing without a terminal.
void WriteAtHidden(int row, int col, int text_colour, int background, std::string_view cp437);

// Shows the cursor and resets the colours, for a program that ends on the
// normal screen.
void RestorePlainConsole();

}  // namespace qel
