#include "screenlib/windows/frames.h"

#include <algorithm>
#include <cstdlib>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/dates/dates.h"
#include "screenlib/runtime/rounding.h"
#include "screenlib/windows/private/screen_area.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/dates/timing.h"

namespace qel {

namespace {

constexpr int kBoxSetLength = 14;
constexpr int16_t kWeekdayAsInTable = 2;  // "Sunday"
constexpr double kStepSeconds = 0.1;

// Position 1-14 of the box set; a position the set lacks is a blank.
char BoxChar(std::string_view box, int position) {
  return static_cast<size_t>(position) <= box.size() ? box[position - 1] : ' ';
}

std::string Run(int count, char c) { return std::string(static_cast<size_t>(std::max(count, 0)), c); }

// A border row of `width` cells from three positions in a row of the set:
// a corner or junction, the run of the next position, the one after.
std::string BorderRow(std::string_view box, int first, int width) {
  return BoxChar(box, first) + Run(width - 2, BoxChar(box, first + 1)) + BoxChar(box, first + 2);
}

std::string LeftEdge(std::string_view box) { return {BoxChar(box, 4), BoxChar(box, 5)}; }
std::string RightEdge(std::string_view box) { return {BoxChar(box, 7), BoxChar(box, 8)}; }

// The frame's rows and its title, without shadow; the title is cut to the
// inner width.
void DrawBox(Pc& pc, const ScreenState& state, std::string_view title, const Rect& r,
             const FrameStyle& style) {
  const std::string_view box = style.box;
  const Color border = style.border;
  const int width = r.right - r.left + 1;
  const int w = width - 4;
  const std::string left_edge = LeftEdge(box);
  const std::string right_edge = RightEdge(box);
  const std::string fill = Run(w, BoxChar(box, 6));

  SelectColor(pc, state, border);
  HideCursorAt(pc, r.top, r.left);
  pc.video.Write(BorderRow(box, 1, width));

  if (!title.empty()) {
    const std::string_view shown = title.substr(0, static_cast<size_t>(std::max(w, 0)));
    const int length = static_cast<int>(shown.size());
    HideCursorAt(pc, r.top, r.left + 2 + std::max((w - length) / 2, 0));
    pc.video.Write(shown);
  }

  for (int row = r.top + 1; row <= r.bottom - 1; ++row) {
    SelectColor(pc, state, border);
    HideCursorAt(pc, row, r.left);
    pc.video.Write(left_edge);
    if (style.interior != kLeaveInside) {
      SelectColor(pc, state, style.interior);
      pc.video.Write(fill);
    } else {
      HideCursorAt(pc, row, r.left + w + 2);
    }
    SelectColor(pc, state, border);
    pc.video.Write(right_edge);
  }

  SelectColor(pc, state, border);
  HideCursorAt(pc, r.bottom, r.left);
  pc.video.Write(BorderRow(box, 9, width));
}

// The box set and the rectangle made fit to draw. Row 25 needs no
// release: output there never scrolls the screen.
DrawnFrame FitFrame(const ScreenState& state, const Rect& frame, const FrameStyle& style) {
  DrawnFrame fitted{frame, style};
  Rect& r = fitted.frame;
  if (style.box.size() < kBoxSetLength) fitted.style.box = BoxSingle;
  if (r.left < 1) r.left = 1;
  if (r.top < 1) r.top = 1;
  if (r.right == 0 || r.right > state.ScreenWidth) r.right = state.ScreenWidth;
  if (r.bottom == 0 || r.bottom > state.ScreenHeight) r.bottom = state.ScreenHeight;
  return fitted;
}

void DrawShadow(Pc& pc, const ScreenState& state, const Rect& r) {
  const int width = state.ScreenWidth;
  const bool below = r.bottom + 1 <= state.ScreenHeight;
  int side = 2;
  if (r.left <= width / 2) {
    while (side > 0 && r.right + side > width) --side;
    if (side > 0) ShadeRect(pc, r.top + 1, r.right + 1, r.bottom, r.right + side, kShadowAttribute);
    if (below) ShadeRect(pc, r.bottom + 1, r.left + 2, r.bottom + 1, r.right + side, kShadowAttribute);
  } else {
    while (side > 0 && r.left - side < 0) --side;
    if (side > 0) ShadeRect(pc, r.top + 1, r.left - side, r.bottom, r.left - 1, kShadowAttribute);
    if (below) ShadeRect(pc, r.bottom + 1, r.left - 2, r.bottom + 1, r.right - 2, kShadowAttribute);
  }
}

// The pause before each step, with no interval shown.
void PaceStep(Pc& pc, const ScreenState& state, TimingState& timing) {
  int16_t counter = 0;
  Pace(pc, timing, state.ScreenWidth, kStepSeconds, counter);
}

// The growing steps shared by both animations; ends with page 0 the output
// and shown page after the last pause, the last step drawn on page 0.
void GrowFrame(Pc& pc, const ScreenState& state, TimingState& timing, std::string_view title,
               const Rect& target, const FrameStyle& style) {
  Rect step{};
  step.top = static_cast<int16_t>(RoundHalfEven(target.top + (target.bottom - target.top) / 2.0 - 1));
  step.bottom = static_cast<int16_t>(step.top + 2);
  step.left = static_cast<int16_t>(RoundHalfEven(target.left + (target.right - target.left) / 2.0 - 2));
  step.right = static_cast<int16_t>(step.left + 4);

  // Page 1 starts as a copy of the screen, so that it can be shown while
  // page 0 receives the first step.
  const bool flipping = state.PageCount > 1 && pc.video.CopyPage(0, 1);
  int draw_page = flipping ? 1 : 0;
  for (;;) {
    if (flipping) draw_page = 1 - draw_page;
    pc.video.SetPages(draw_page, flipping ? 1 - draw_page : 0);
    PaceStep(pc, state, timing);
    DrawBox(pc, state, title, step, style);
    // Each edge moves out by its step; one that passes its target stays on
    // it and counts.
    int clamped = 0;
    const auto grow = [&clamped](int16_t& edge, int16_t limit, int by) {
      edge = static_cast<int16_t>(edge + by);
      if (by < 0 ? edge < limit : edge > limit) {
        edge = limit;
        ++clamped;
      }
    };
    grow(step.top, target.top, -1);
    grow(step.bottom, target.bottom, 1);
    grow(step.left, target.left, -2);
    grow(step.right, target.right, 2);
    if (clamped == 4 && draw_page == 0) break;
  }

  pc.video.SetPages(0, 0);
  PaceStep(pc, state, timing);
}

}  // namespace

DrawnFrame DrawFrame(Pc& pc, ScreenState& state, std::string_view title, const Rect& frame,
                     const FrameStyle& style) {
  const DrawnFrame fitted = FitFrame(state, frame, style);
  const Rect& r = fitted.frame;
  DrawBox(pc, state, title, r, fitted.style);
  if (fitted.style.shadow) DrawShadow(pc, state, r);
  HideCursorAt(pc, r.top + 1, r.left + 2);
  return fitted;
}

DrawnFrame ExplodeFrame(Pc& pc, ScreenState& state, TimingState& timing, std::string_view title,
                        const Rect& frame, const FrameStyle& style) {
  DrawnFrame fitted = FitFrame(state, frame, style);
  if (fitted.style.border == Color::kSystemReturn) fitted.style.border = Color::kFrames;
  if (fitted.style.interior == kLeaveInside) fitted.style.interior = Color::kWindowText;
  GrowFrame(pc, state, timing, title, fitted.frame, fitted.style);
  return DrawFrame(pc, state, title, fitted.frame, fitted.style);
}

void ExplodeFramePaged(Pc& pc, ScreenState& state, TimingState& timing, std::string_view title,
                       const Rect& frame, const FrameStyle& style) {
  GrowFrame(pc, state, timing, title, frame, style);
  ShadeRect(pc, frame.top + 1, frame.right + 1, frame.bottom, frame.right + 2, kShadowAttribute);
  ShadeRect(pc, frame.bottom + 1, frame.left + 2, frame.bottom + 1, frame.right + 2, kShadowAttribute);
}

DrawnFrame DrawBanner(Pc& pc, ScreenState& state, WindowState& windows, BannerKind kind, const Rect& frame,
                      const FrameStyle& style) {
  // The banner's bottom row counts from the top as given.
  const Rect banner{frame.top, frame.left, static_cast<int16_t>(frame.top + 2), frame.right};
  DrawnFrame drawn = DrawFrame(pc, state, "", banner, style);
  drawn.frame.bottom = frame.bottom;
  const int16_t top = drawn.frame.top;
  const int16_t left = drawn.frame.left;
  const int16_t right = drawn.frame.right;
  const std::string_view box = drawn.style.box;

  std::string date;
  TodayAs(pc.clock, date, kTodayDDMMMYY);
  std::string weekday_date;
  std::string weekday;
  int16_t day_count = 0;
  WeekdayName(pc.clock, weekday_date, weekday, day_count, kWeekdayAsInTable);
  const LocalTime now = pc.clock.Now();
  windows.TodayDay = static_cast<int16_t>(std::atoi(date.c_str()));  // the number at its start
  windows.TodayMonth = static_cast<int16_t>(now.month);
  windows.TodayYear = static_cast<int16_t>(now.year);

  SelectColor(pc, state, Color::kHighlight);
  const std::string& title = windows.ScreenLines[0];
  const int width = right - left + 1;
  HideCursorAt(pc, top + 1, RoundHalfEven((width - static_cast<int>(title.size())) / 2.0 + 1));
  pc.video.Write(title);
  HideCursorAt(pc, top + 1, left + 4);
  pc.video.Write(weekday + "  " + date);
  HideCursorAt(pc, top + 1, right - 12);
  pc.video.Write(ClockText(static_cast<double>(now.micros_since_midnight / 1'000'000)));

  if (kind != BannerKind::kTitleOnly) {
    const Rect main_frame{static_cast<int16_t>(top + 2), left, frame.bottom, right};
    drawn.frame.bottom = DrawFrame(pc, state, "", main_frame, drawn.style).frame.bottom;
    // The shared row becomes a divider; row 3 is where banners from row 1
    // end.
    constexpr int kDividerRow = 3;
    SelectColor(pc, state, drawn.style.border);
    HideCursorAt(pc, kDividerRow, left);
    pc.video.Write(std::string(1, BoxChar(box, 12)));
    HideCursorAt(pc, kDividerRow, right);
    pc.video.Write(std::string(1, BoxChar(box, 14)));
  }

  if (kind == BannerKind::kWithTemplateRows) {
    windows.ScreenLines[1] = BorderRow(box, 1, width);
    windows.ScreenLines[2] = LeftEdge(box) + Run(width - 4, BoxChar(box, 6)) + RightEdge(box);
    windows.ScreenLines[3] = BorderRow(box, 9, width);
    windows.ScreenLines[4] = BorderRow(box, 12, width);
  }
  return drawn;
}

}  // namespace qel
