#pragma once
// Which adapter the virtual PC has on this terminal: what its colours can
// show. 24-bit colour makes an EGA (the palette registers become real RGB),
// 16 colours a CGA (no programmable palette), no colour a monochrome
// adapter.

#include "platform/devices/video.h"

namespace qel {

// The settings the choice is made from; nullptr for one that is unset.
struct VideoSettings {
  const char* qel_video = nullptr;  // QEL_VIDEO
  const char* no_color = nullptr;   // NO_COLOR
  const char* colorterm = nullptr;  // COLORTERM
  const char* term = nullptr;       // TERM
};

// The first rule that applies, in this order:
// 1. QEL_VIDEO = EGA, CGA or MONO (any case) forces that adapter; any other
//    value is taken as unset.
// 2. NO_COLOR set and not empty (the user wants no colour): MONO.
// 3. COLORTERM = truecolor or 24bit: EGA.
// 4. TERM unset, empty, "dumb" or a VT terminal ("vt52", "vt100", ...): MONO.
// 5. TERM holding "256color" or "direct", or naming a terminal that passes
//    24-bit colour (xterm*, tmux*, screen*, alacritty*, kitty*, foot*,
//    wezterm*, contour*): EGA. tmux passes 38;2 colours on and keeps them
//    in capture-pane.
// 6. Any other TERM ("linux", "rxvt", "ansi", ...) has 8 or 16 colours: CGA.
Adapter ChooseAdapter(const VideoSettings& settings);

// ChooseAdapter with the settings of this process's environment.
Adapter AdapterForThisTerminal();

}  // namespace qel
