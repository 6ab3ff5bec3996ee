/*
 * Works out a bar's geometry from its SCROLLINFO and size settings. ReadInfo fills the info from
 * the window, and ScrollBarPartSize turns negative settings into multiples of system or skin
 * sizes. ThumbGeometry places the thumb from that info, and the hit test and drag helpers build on
 * the same span, so painting, hit testing and dragging agree. The rectangle helpers cut the bars
 * and their corner out of a window rectangle, given its frame widths.
 */
#include "skin/forms/scroll/scroll_geometry.h"

#include <algorithm>

#include "skin/engine/controls/skin_constants.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

void TacScrollBar::ReadInfo(HWND wnd) {
  Info.cbSize = sizeof Info;
  Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  // On failure all five values become 0, so later geometry sees a single position rather than
  // stale numbers; cbSize and fMask stay set.
  if (!GetScrollInfo(wnd, Kind, &Info)) Info.nMin = Info.nMax = Info.nPage = Info.nPos = Info.nTrackPos = 0;
}

namespace {

// The skin's own first-arrow length, or the default one.
int SkinArrowBase(const TacScrollBar& bar, const TsSkinManager* manager) {
  // Without a manager there is no skin to read, so the default length is used.
  if (!manager) return SysScrollArrowWidth;
  const TsFixedIndexes& fixed = manager->FixedIndexes;
  const int section = bar.Horizontal() ? fixed.IdxScrollBtnLeft : fixed.IdxScrollBtnTop;
  const int mask = bar.Horizontal() ? fixed.MaskScrollBtnLeft : fixed.MaskScrollBtnTop;
  // The skin's length is used only when the section is valid, has ReservedBoolean set and has a
  // valid mask; if any of these is missing, the default is used.
  if (!SectionIndexValid(manager, section) || !manager->GeneralData[section].ReservedBoolean ||
      !MaskIndexValid(manager, mask))
    return SysScrollArrowWidth;
  const TsMaskData& m = manager->Masks[mask];
  const int own = bar.Horizontal() ? MaskStateWidth(m) : MaskStateHeight(m);
  // A picture narrower than SysScrollArrowWidth never shortens the arrow.
  return std::max(SysScrollArrowWidth, own);
}

}  // namespace

int ScrollBarPartSize(const TacScrollBar& bar, int which, bool useSkin, const TsSkinManager* manager) {
  // Any other Kind, such as SB_CTL, has no non-client geometry and gets 0.
  if (bar.Kind != SB_HORZ && bar.Kind != SB_VERT) return 0;
  if (which != 0) {
    if (bar.Thickness >= 0) return bar.Thickness;
    // With a system bar size of 17, a Thickness of -2 gives 34.
    return -bar.Thickness * GetSystemMetrics(bar.Horizontal() ? SM_CYHSCROLL : SM_CXVSCROLL);
  }
  if (bar.ArrowLength >= 0) return bar.ArrowLength;
  // The default ArrowLength of -1 gives exactly the base length; the skin's base is used only with
  // useSkin.
  return -bar.ArrowLength * (useSkin ? SkinArrowBase(bar, manager) : SysScrollArrowWidth);
}

ThumbSpan ThumbGeometry(const TacScrollBar& bar, const RECT& barRect) {
  const SCROLLINFO& si = bar.Info;
  const int arrow = PlainArrowLength(bar);
  // The track between the arrows: a 200-pixel bar with 17-pixel arrows leaves 166.
  const int free = BarLength(bar, barRect) - 2 * arrow;
  // This is the count of positions: nMin 0 and nMax 99 give 100.
  const int range1 = si.nMax - si.nMin + 1;
  ThumbSpan thumb;
  // With nPage 10, free 166 and range1 100, MulDiv rounds 16.6 to 17, which is above a
  // MinThumbSize of 10. If range1 is not positive and nPage is not 0, Size stays 0.
  if (si.nPage == 0)
    thumb.Size = arrow;
  else if (range1 > 0)
    thumb.Size = std::max(MulDiv(static_cast<int>(si.nPage), free, range1), bar.MinThumbSize);
  int offset = 0;
  if (range1 > 0) {
    // MulDiv answers -1 for a zero divisor (one position, one page): the clamp makes it 0.
    offset = MulDiv(si.nPos - si.nMin, free - thumb.Size, range1 - std::max(static_cast<int>(si.nPage), 1));
    // The clamp keeps the thumb inside the track even for an nPos outside the range.
    offset = std::max(0, std::min(offset, free - thumb.Size));
  }
  thumb.Start = BarStart(bar, barRect) + arrow + offset;
  return thumb;
}

ScrollPart HitTestScrollPart(const TacScrollBar& bar, const RECT& barRect, POINT point) {
  const int across = bar.Horizontal() ? point.y : point.x;
  const int acrossFirst = bar.Horizontal() ? barRect.top : barRect.left;
  const int acrossEnd = bar.Horizontal() ? barRect.bottom : barRect.right;
  // A point beside the bar's thickness is off the bar, even if it lies within the bar's length.
  if (across < acrossFirst || across >= acrossEnd) return spNone;
  const int at = AlongBar(bar, point), first = BarStart(bar, barRect), end = BarEnd(bar, barRect);
  const int arrow = PlainArrowLength(bar), length = end - first;
  // When both arrows do not fit, each takes half the bar: a length of 30 with 17-pixel arrows
  // gives 15.
  const int a = 2 * arrow < length ? arrow : length / 2;
  if (at >= first && at < first + a) return spFirstArrow;
  if (at >= end - a && at < end) return spSecondArrow;
  const ThumbSpan thumb = ThumbGeometry(bar, barRect);
  // This test uses the full arrow length, not a. A short bar, where length - 2 * arrow is 0 or
  // less, therefore reports only its arrows.
  if (thumb.Size >= length - 2 * arrow) return spNone;
  if (at >= thumb.Start && at < thumb.Start + thumb.Size) return spThumb;
  if (at >= first + a && at < thumb.Start) return spTrackBefore;
  if (at >= thumb.Start + thumb.Size && at < end - a) return spTrackAfter;
  return spNone;
}

int DraggedThumbStart(const TacScrollBar& bar, const RECT& trackRect, int thumbSize, int along, int grabOffset) {
  // The lower bound is applied first and the upper bound last. Example: track 17..183, thumb 17,
  // grab 5. The cursor at 100 gives 95; the cursor at 190 gives 185, which is capped to 166.
  const int start = std::max(along - grabOffset, BarStart(bar, trackRect));
  return std::min(start, BarEnd(bar, trackRect) - thumbSize);
}

int ThumbDragPosition(const TacScrollBar& bar, const RECT& trackRect, int thumbSize, int thumbStart) {
  const SCROLLINFO& si = bar.Info;
  // nMax 99 with nPage 10 gives 90; nPage 0 gives 99; the result is never below nMin.
  const int last = std::max(si.nMax - std::max(static_cast<int>(si.nPage), 1) + 1, si.nMin);
  const int span = BarLength(bar, trackRect) - thumbSize;
  const int offset = thumbStart - BarStart(bar, trackRect);
  // This is the inverse of ThumbGeometry's offset: span 149 and offset 50 give MulDiv(50, 90, 149)
  // = 30. A thumb that fills the track (span 0 or less) gives nMin.
  const int position = span > 0 ? si.nMin + MulDiv(offset, last - si.nMin, span) : si.nMin;
  // The clamp catches rounding and thumb starts outside the track.
  return std::clamp(position, si.nMin, last);
}

namespace {

// A hidden bar takes no room, so the other bar reaches the frame edge.
int ShownThickness(const TacScrollBar& bar) { return bar.Visible ? BarThickness(bar) : 0; }

}  // namespace

RECT HorzScrollBarRect(const RECT& window, const ScrollFrame& frame, const TacScrollBar& horz,
                       const TacScrollBar& vert) {
  RECT r = window;
  // The vertical bar's thickness is cut from whichever side it stands on, which leaves the corner
  // out of the horizontal bar.
  r.left += frame.LeftEdge + (frame.LeftScrollBar ? ShownThickness(vert) : 0);
  r.right -= frame.RightEdge + (frame.LeftScrollBar ? 0 : ShownThickness(vert));
  r.bottom -= frame.BottomEdge;
  // When horz is not Visible, top equals bottom: an empty rectangle lying on the bottom edge.
  r.top = r.bottom - ShownThickness(horz);
  return r;
}

RECT VertScrollBarRect(const RECT& window, const ScrollFrame& frame, const TacScrollBar& horz,
                       const TacScrollBar& vert) {
  RECT r = window;
  r.top += frame.TopEdge;
  // The vertical bar stops above the horizontal bar, leaving the corner to neither bar.
  r.bottom -= frame.BottomEdge + ShownThickness(horz);
  if (frame.LeftScrollBar) {
    r.left += frame.LeftEdge;
    r.right = r.left + ShownThickness(vert);
  } else {
    r.right -= frame.RightEdge;
    r.left = r.right - ShownThickness(vert);
  }
  return r;
}

RECT ScrollCornerRect(const RECT& window, const ScrollFrame& frame, const TacScrollBar& horz,
                      const TacScrollBar& vert) {
  const RECT h = HorzScrollBarRect(window, frame, horz, vert);
  const RECT v = VertScrollBarRect(window, frame, horz, vert);
  // The corner takes the vertical bar's columns and the horizontal bar's rows; it is empty when
  // either bar is hidden.
  return {v.left, h.top, v.right, h.bottom};
}
