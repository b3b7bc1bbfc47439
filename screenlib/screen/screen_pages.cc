#include "screenlib/screen/screen_pages.h"

namespace qel {

void ProbePages(Pc& pc, CalendarPages& pages) {
  const bool two_pages = pc.video.SetPages(1, 0);
  pages.DrawPage = two_pages ? 1 : 0;
  pages.ShowPage = 0;
}

void PagesForVideoType(const ScreenState& state, CalendarPages& pages) {
  pages.DrawPage = state.VideoType == "MONO" ? 0 : 1;
  pages.ShowPage = 0;
}

// A type chosen on the colour screen may name pages the adapter lacks; the
// adapter then refuses and output stays on page 0.
void BeginComposing(Pc& pc, const CalendarPages& pages) {
  pc.video.SetPages(pages.DrawPage, pages.ShowPage);
}

void ShowComposed(Pc& pc, const ScreenState& state) {
  if (state.VideoType != "MONO") pc.video.CopyPage(1, 0);
  pc.video.SetPages(0, 0);
}

}  // namespace qel
