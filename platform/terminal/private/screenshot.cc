/*
 * Saves a screen as a numbered pair of files, keeping no counter: each call probes the directory
 * from 1 up, so a deleted shot's number is used again.
 */
#include "platform/terminal/private/screenshot.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/machine/settings.h"

namespace qel {
namespace {

constexpr int kMaxNumber = 999;

}  // namespace

std::string ScreenshotDirectory() {
  const char* dir = Setting("QEL_SCREENSHOTS");
  return dir != nullptr && *dir != '\0' ? dir : ".";
}

std::string SaveScreenshot(const std::string& dir, std::string_view program, const Screenshot& shot) {
  for (int number = 1; number <= kMaxNumber; ++number) {
    // The longest suffix, "-999", takes five of the eight bytes with its terminator.
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "-%03d", number);
    const std::string stem = dir + "/" + std::string(program) + suffix;
    // Only the .BIN marks a number as taken; a .PAL left alone by a failed save does not.
    if (access((stem + ".BIN").c_str(), F_OK) == 0) continue;
    const std::string_view page(reinterpret_cast<const char*>(shot.page.data()), shot.page.size());
    const std::string_view palette(reinterpret_cast<const char*>(shot.palette.data()), shot.palette.size());
    // The palette first: a .BIN found complete has its .PAL beside it.
    if (WriteHostFileWhole(stem + ".PAL", palette) != kDosOk) return std::string();
    if (WriteHostFileWhole(stem + ".BIN", page) != kDosOk) return std::string();
    return stem + ".BIN";
  }
  // All 999 numbers are taken: the same empty result as a failed write.
  return std::string();
}

}  // namespace qel
