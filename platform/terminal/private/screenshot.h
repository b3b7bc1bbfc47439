#pragma once
// The shown screen saved as files, when SIGUSR1 asks: the page as 4000
// bytes (character and attribute of each cell, as page memory holds them)
// in PROGRAM-NNN.BIN and the 16 palette registers in PROGRAM-NNN.PAL, NNN
// the first number from 001 not taken, in the directory QEL_SCREENSHOTS
// names (the current directory when unset). scripts/screenshot.sh makes a
// picture of them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/devices/video.h"

namespace qel {

struct Screenshot {
  PageMemory page;
  std::array<uint8_t, 16> palette;
};

// QEL_SCREENSHOTS, or "." when it is unset or empty.
std::string ScreenshotDirectory();

// Writes the two files into dir; returns the .BIN file's path, "" when it
// could not be written.
std::string SaveScreenshot(const std::string& dir, std::string_view program, const Screenshot& shot);

}  // namespace qel
