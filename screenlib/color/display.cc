#include "screenlib/color/display.h"

#include <utility>

#include "platform/dos/file_lock.h"
#include "platform/machine/diagnostic_log.h"

#include "screenlib/color/private/color_file.h"
#include "screenlib/color/private/color_screen.h"
#include "screenlib/color/palette.h"
#include "screenlib/color/private/video_detect.h"

namespace qel {

namespace {

constexpr int16_t kDefaultsPalette = 4;
constexpr int16_t kUnusedPromptPlace = 20;  // palette 4 asks nothing

void LoadColors(Pc& pc, ScreenState& state, const std::string& file_name) {
  std::string bytes;
  int err = kDosOk;
  {
    // A program writing it now is waited for; the path found for that is
    // the one read (a missing file is looked for once).
    FileLock lock;
    std::string host;
    pc.dos.LockToRead(file_name, lock, kLockWaitMs, &host);
    err = host.empty() ? pc.dos.ReadWhole(file_name, bytes, &state.ColorFileRead)
                       : ReadHostFileWhole(host, bytes, &state.ColorFileRead);
  }
  // A missing or unreadable file leaves the defaults, without a message;
  // one that is there but cannot be read goes to the log.
  if (err == kDosOk) ReadColorFile(std::move(bytes), state.ColorTable);
  if (err != kDosFileNotFound) LogFileFailure("load", file_name, err);
}

}  // namespace

void SetDefaultColors(Pc& pc, ScreenState& state, const std::string& video_type) {
  if (video_type == "EGA") {
    SetPalette(pc, state, kDefaultsPalette, kUnusedPromptPlace, kUnusedPromptPlace);
    state.ColorTable = ColorSet(&ColorDefaults::ega);
  } else if (video_type == "CGA") {
    state.ColorTable = ColorSet(&ColorDefaults::cga);
  } else if (video_type == "MONO") {
    state.ColorTable = ColorSet(&ColorDefaults::mono);
  }
}

int SaveColors(Dos& dos, const ColorEntries& table, const std::string& file_name, FileIdentity* as_read) {
  const int err = as_read != nullptr ? dos.Rewrite(file_name, ColorFileBytes(table), *as_read)
                                     : dos.WriteWhole(file_name, ColorFileBytes(table));
  LogFileFailure("save", file_name, err);
  return err;
}

ColorMode ConfigureColors(Pc& pc, ScreenState& state, ColorMode mode, std::string& file_name,
                          std::string& video_type) {
  if (!state.VideoDetected) {
    DetectVideo(pc, state);
    state.VideoDetected = true;
    video_type = state.VideoType;
  }
  if (file_name.empty()) file_name = kColorFileName;
  switch (mode) {
    case ColorMode::kLoad:
      SetDefaultColors(pc, state, video_type);
      LoadColors(pc, state, file_name);
      return ColorMode::kColorScreen;
    case ColorMode::kSave:
      SetDefaultColors(pc, state, video_type);
      // A file that cannot be written leaves the table in force for the run.
      SaveColors(pc.dos, state.ColorTable, file_name);
      break;
    default:
      break;
  }
  return mode;
}

int ConfigureColors(Pc& pc, ScreenState& state, WindowState& windows, ColorMode mode,
                    std::string& file_name, std::string& video_type) {
  // A load leaves the colour screen mode behind: the screen opens only when
  // asked for.
  ConfigureColors(pc, state, mode, file_name, video_type);
  return mode == ColorMode::kColorScreen ? ColorScreen(pc, state, windows, file_name, video_type) : kDosOk;
}

std::string CouldNotBeSaved(std::string_view name) { return "< " + std::string(name) + " could not be saved! >"; }

std::string SaveFailure(std::string_view name, int err) {
  if (err != kDosFileChanged) return CouldNotBeSaved(name);
  return "< " + std::string(name) + " changed elsewhere or unreadable!  Yours is " + std::string(name) + ".NEW >";
}

}  // namespace qel
