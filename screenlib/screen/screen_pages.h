#pragma once
// The calendar's pair of display pages: it composes a full screen on the
// draw page while the show page is shown, then shows it in one step.

#include <cstdint>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

struct CalendarPages {
  int16_t DrawPage = 0;  // receives the drawing: 1 when the adapter has a second page, else 0
  int16_t ShowPage = 0;  // shown meanwhile
};

// Tries to make page 1 the output page while page 0 is shown: a single-page
// adapter refuses, and then both pages are 0; otherwise DrawPage is 1.
// Leaves the output page as the try left it.
void ProbePages(Pc& pc, CalendarPages& pages);

// After the colour screen: "MONO" gives pages 0 and 0, any other type 1 and 0.
void PagesForVideoType(const ScreenState& state, CalendarPages& pages);

// Output to DrawPage while ShowPage is shown.
void BeginComposing(Pc& pc, const CalendarPages& pages);

// Unless the type is "MONO", page 1 is copied onto page 0 in one step; page
// 0 becomes the output and shown page.
void ShowComposed(Pc& pc, const ScreenState& state);

}  // namespace qel
