#pragma once
// The colour table's defaults for each display type and the colour
// configuration operation: load or save COLOR.DAT.

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/window_state.h"

namespace qel {

// "EGA" (after loading palette 4), "CGA" or "MONO": fills ColorTable with
// that type's defaults. Any other text changes nothing.
void SetDefaultColors(Pc& pc, ScreenState& state, const std::string& video_type);

// The save step: writes ColorTable to the file whole; with `as_read`, only
// over the file read as that (Dos::Rewrite). Returns the DOS error number
// (kDosOk when written); the table stays in force either way.
int SaveColors(Dos& dos, const ColorEntries& table, const std::string& file_name,
               FileIdentity* as_read = nullptr);

// The colour configuration's modes, numbered as the programs number them.
enum class ColorMode : int16_t { kLoad = 0, kSave = 1, kColorScreen = 2 };

// The colour configuration. Its first call in a run detects the display and
// writes the type into video_type. An empty file_name becomes "COLOR.DAT".
// Load: defaults of video_type, then the file read over them. Save: defaults
// of video_type, saved to the file. Any other mode: nothing more. Returns
// the mode left behind: the colour screen after a load, else `mode`.
ColorMode ConfigureColors(Pc& pc, ScreenState& state, ColorMode mode, std::string& file_name,
                          std::string& video_type);

// As above, and the colour screen mode opens and closes a window level of
// `windows`; the one above never opens it. Returns the DOS error of a save
// from the colour screen that failed, kDosOk otherwise: the program says it
// with SaveFailure, as it says its other files' failures. That save
// replaces only the file the load read (ColorFileRead).
int ConfigureColors(Pc& pc, ScreenState& state, WindowState& windows, ColorMode mode,
                    std::string& file_name, std::string& video_type);

// "< NAME could not be saved! >", the programs' message for a file whose
// save failed.
std::string CouldNotBeSaved(std::string_view name);
// What the programs say of a save that ended with `err`: for a file
// another program changed since it was read, or one that could not be read
// (kDosFileChanged, Dos::Rewrite), "< NAME changed elsewhere or
// unreadable!  Yours is NAME.NEW >", else CouldNotBeSaved.
std::string SaveFailure(std::string_view name, int err);

}  // namespace qel
