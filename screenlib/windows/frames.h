#pragma once
// Boxed windows from a 14-character box set (BoxSingle, BoxDouble), with a
// centred title on the top border, an optional interior fill and an
// optional drop shadow; and the same window grown from its centre in paced
// steps. Rows and columns are 1-based; colours are entries of ColorTable.
// Drawing goes through the text output of the output page and leaves the
// cursor hidden.
//
// Every row of a frame from column left to right is right - left + 1 cells;
// its inner width is w = right - left - 3. The border and the blank column
// inside each side are in the border entry, the w fill columns in the
// interior entry.

#include <cstdint>
#include <string_view>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"
#include "screenlib/windows/rect.h"
#include "screenlib/windows/window_state.h"

namespace qel {

// The interior entry that leaves the inside of a frame as it was: entry 0
// (System return) is never a window's fill.
inline constexpr Color kLeaveInside = Color::kSystemReturn;

// How a frame is drawn. The box set is read by position 1-14.
struct FrameStyle {
  std::string_view box = BoxDouble;
  bool shadow = false;
  Color border = Color::kFrames;
  Color interior = Color::kWindowText;
};

// A frame as it was drawn, after its rectangle and style were made fit.
struct DrawnFrame {
  Rect frame;
  FrameStyle style;
};

// Made fit, and returned: a box set shorter than 14 characters becomes
// BoxSingle; left and top below 1 become 1; right and bottom of 0 or past
// the screen become ScreenWidth and ScreenHeight. A title longer than w is
// cut to w characters. Interior kLeaveInside leaves the inside untouched.
// With a shadow, attribute 8 is shaded on page 0 beside and below the frame
// (to the right for a frame starting in the left half of the screen, to the
// left otherwise), cut at the screen edges. Ends with the cursor at
// (top + 1, left + 2).
DrawnFrame DrawFrame(Pc& pc, ScreenState& state, std::string_view title, const Rect& frame,
                     const FrameStyle& style);

// As DrawFrame, grown from a 3 x 5 rectangle at the centre by a row and two
// columns a side per step, each step at least 0.1 s (Pace) after the last.
// Returns DrawFrame's fitting, and besides a border of entry 0 as
// Color::kFrames and an interior of kLeaveInside as Color::kWindowText.
// With more than one display page the steps are drawn alternately on pages
// 0 and 1 while the other is shown, so that no half-drawn step is seen;
// page 0 is the output and shown page at the end, holding the final frame
// and its shadow.
DrawnFrame ExplodeFrame(Pc& pc, ScreenState& state, TimingState& timing, std::string_view title,
                        const Rect& frame, const FrameStyle& style);

// The growing of ExplodeFrame on the rectangle as given: no fitting, no
// default entries, a short box set used as it is (missing positions are
// blanks). The last step is the final frame, on page 0; then a shadow of
// attribute 8 always goes to the right and below, cut only at the screen
// edges, whatever the style's shadow. The cursor stays where the last step
// left it.
void ExplodeFramePaged(Pc& pc, ScreenState& state, TimingState& timing, std::string_view title,
                       const Rect& frame, const FrameStyle& style);

// The banner kinds: the banner alone; with the main frame below it; with
// the main frame and the template rows in ScreenLines 1-4.
enum class BannerKind : int16_t { kTitleOnly, kWithMainFrame, kWithTemplateRows };

// The banner across the top of a full screen: a frame of rows top to
// top + 2 (DrawFrame, fitting top, left, right and the box set) holding,
// in entry 7 (Highlight color), ScreenLines[0] centred on the screen's
// columns 1 to right - left + 1, today's weekday and date (such as
// "Sunday  20DEC26") from column left + 4 and the time of day at column
// right - 12. Records TodayDay, TodayMonth and TodayYear. With a main frame
// it follows from top + 2 down to bottom (fitted too), its top row made a
// divider with the junctions at row 3; with template rows ScreenLines 1-4
// become full-width template rows of the box set (top, middle, bottom,
// divider). Returns the frame as fitted; the banner alone keeps bottom as
// given.
DrawnFrame DrawBanner(Pc& pc, ScreenState& state, WindowState& windows, BannerKind kind, const Rect& frame,
                      const FrameStyle& style);

}  // namespace qel
