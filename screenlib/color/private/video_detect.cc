#include "screenlib/color/private/video_detect.h"

#include "screenlib/color/palette.h"

namespace qel {

namespace {

constexpr int kColorTextMode = 3;

// The first page the adapter refuses to show.
int CountPages(Pc& pc) {
  int page = 1;
  while (page < kMaxPages && pc.video.SetPages(0, page)) ++page;
  return page;
}

}  // namespace

void DetectVideo(Pc& pc, ScreenState& state) {
  state.ColorSwitch = true;
  if (pc.video.mode() == kColorTextMode) {
    state.VideoType = LoadPaletteTable(pc, state.PaletteTable) ? "EGA" : "CGA";
  } else {
    state.VideoType = "MONO";
    state.ColorSwitch = false;
  }
  state.PageCount = CountPages(pc);
  pc.video.SetPages(0, 0);
}

}  // namespace qel
