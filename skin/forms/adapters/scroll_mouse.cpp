// The skinned bars' mouse: hover, presses with auto-repeat, the thumb drag and the release.
// One bar in the program is hovered or pressed at a time (ScrollState).
#include "skin/forms/scroll/scroll_engine.h"
#include "skin/forms/adapters/scroll_wnd.h"
#include "framework/core/messages.h"

namespace {

// These parts scroll by a step or a page on press and repeat while held; the thumb drags instead.
bool PressablePart(ScrollPart part) {
  return part == spFirstArrow || part == spSecondArrow || part == spTrackBefore || part == spTrackAfter;
}

}  // namespace

// Maps a screen point to a hit code for the skinned bars. A disabled bar answers HTNOWHERE, and
// the corner answers HTBOTTOMRIGHT only where a size grip is allowed. The -1 result (no bars made,
// or nothing of ours hit) leaves the test to the window.
LRESULT TacScrollWnd::ScrollHitTest(POINT screen) const {
  if (!HorzBar || !VertBar) return -1;
  for (const TacScrollBar* bar : {HorzBar.get(), VertBar.get()}) {
    if (!bar->Visible) continue;
    const RECT r = BarRect(*bar);
    if (PtInRect(&r, screen)) return BarEnabled(*bar) ? (bar->Horizontal() ? HTHSCROLL : HTVSCROLL) : HTNOWHERE;
  }
  if (HorzBar->Visible && VertBar->Visible) {
    RECT window;
    GetWindowRect(Wnd, &window);
    const RECT corner = ScrollCornerRect(window, Frame(), *HorzBar, *VertBar);
    if (PtInRect(&corner, screen) && SizeGripAllowed(corner)) return HTBOTTOMRIGHT;
  }
  return -1;
}

void TacScrollWnd::HoverBars(int hitCode) {
  // A press elsewhere keeps the one state until its release.
  if (ScrollState.PressedPart != spNone && ScrollState.HotWnd != Wnd) return;
  ScrollState.HotWnd = Wnd;
  // Only a bar starts hover tracking; other codes just claim the hot window.
  if (hitCode != HTHSCROLL && hitCode != HTVSCROLL) return;
  const int kind = hitCode == HTHSCROLL ? SB_HORZ : SB_VERT;
  if (ScrollState.HoverBar == kind) return;
  ScrollState.LastHoverPart = ScrollState.HoverPart = spNone;
  ScrollState.HoverRect = BarRect(*Bar(kind));
  ScrollState.HoverBar = kind;
  // From here HoverTick follows the part under the cursor, and it ends the hover once the cursor
  // leaves HoverRect.
  ScrollState.HoverTimer = SetTimer(Wnd, kScrollHoverTimer, kScrollHoverMs, nullptr);
  PaintScrollBars(nullptr, -1);
}

void TacScrollWnd::HoverTick() {
  if (ThumbTracking) return;
  POINT cursor;
  GetCursorPos(&cursor);
  TacScrollBar* bar = Bar(ScrollState.HoverBar);
  if (bar && ScrollState.HotWnd == Wnd && PtInRect(&ScrollState.HoverRect, cursor)) {
    bar->ReadInfo(Wnd);
    ScrollState.HoverPart = HitTestScrollPart(*bar, ScrollState.HoverRect, cursor);
    if (ScrollState.HoverPart != ScrollState.LastHoverPart) {
      // A held part of this bar keeps its pressed look while the hover moves.
      const bool pressedHere = ScrollState.TrackedBar == bar->Kind;
      PaintScrollBar(*bar, nullptr, -1, pressedHere ? ScrollState.ShownPart : spNone);
    }
    ScrollState.LastHoverPart = ScrollState.HoverPart;
    return;
  }
  // The hover ends when the cursor is outside the rect recorded at hover start, or another window
  // is hot; both bars then repaint plain.
  KillTimer(Wnd, kScrollHoverTimer);
  ScrollState.HoverTimer = 0;
  ScrollState.HoverBar = -1;
  ScrollState.HoverPart = ScrollState.LastHoverPart = spNone;
  PaintScrollBars(nullptr, -1);
}

void TacScrollWnd::PressBar(TMessage& message) {
  const POINT point = PointOf(message.LParam);
  // WParam holds the hit code from ScrollHitTest, so here it is one of the two bar codes.
  const int kind = message.WParam == HTHSCROLL ? SB_HORZ : SB_VERT;
  TacScrollBar& bar = *Bar(kind);
  bar.ReadInfo(Wnd);
  const RECT barRect = BarRect(bar);
  ScrollState.HotWnd = Wnd;
  ScrollState.Msg = kind == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  ScrollState.TrackedBar = kind;
  ScrollState.PressedPart = HitTestScrollPart(bar, barRect, point);
  const bool enabled = BarEnabled(bar);
  if (PressablePart(ScrollState.PressedPart) && enabled) {
    ScrollState.ShownPart = ScrollState.PressedPart;
    PaintScrollBar(bar, nullptr, -1, ScrollState.PressedPart);
    // One step goes at once, and the first repeat comes after kScrollFirstRepeatMs; the part
    // itself is passed as the scroll code.
    SendScrollMessage(Wnd, ScrollState.Msg, ScrollState.PressedPart, 0);
    ScrollState.ShownPart = ScrollState.PressedPart;
    ScrollState.RepeatTimer = SetTimer(Wnd, kScrollFirstRepeatTimer, kScrollFirstRepeatMs, nullptr);
  } else if (ScrollState.PressedPart == spThumb && enabled) {
    const ThumbSpan thumb = ThumbGeometry(bar, barRect);
    ScrollState.DragThumbSize = thumb.Size;
    ScrollState.DragThumbStart = thumb.Start;
    ScrollState.DragTrackRect = barRect;
    ThumbTracking = true;
    bar.Info.nTrackPos = bar.Info.nPos;
    // This is where in the thumb it was grabbed. A press at 130 on a thumb starting at 120 gives
    // 10, so the drag keeps that spot under the cursor.
    ScrollState.DragGrabOffset = AlongBar(bar, point) - thumb.Start;
    ScrollState.ThumbTrackPos = bar.Info.nPos;
    ScrollState.ShownPart = spThumb;
    PaintScrollBar(bar, nullptr, thumb.Start - BarStart(bar, barRect), spThumb);
  } else if (ScrollState.PressedPart == spNone) {
    // A press that hit no part of the bar is handed on as a plain button down, and a double click
    // becomes one too.
    message.Msg = WM_NCLBUTTONDOWN;
    ForwardToReplacedWndProc(message);
  }
  // Any part that was hit takes the capture, disabled ones included, so the button's release comes
  // back to this window.
  if (ScrollState.PressedPart != spNone) SetCapture(Wnd);
  message.Result = 0;
}

// The first tick swaps the long first delay for the repeat timer. Each tick then scrolls one more
// step, but only while the cursor is still over the pressed part.
void TacScrollWnd::RepeatTick(bool first) {
  if (first) {
    KillTimer(Wnd, kScrollFirstRepeatTimer);
    ScrollState.RepeatTimer = SetTimer(Wnd, kScrollRepeatTimer, kScrollRepeatMs, nullptr);
  }
  POINT cursor;
  GetCursorPos(&cursor);
  TrackPress(cursor);
  if (ScrollState.HotWnd == Wnd && ScrollState.ShownPart != spNone) Scroll(ScrollState.ShownPart, 0);
}

// True when this window owns the press or drag; false lets the mouse move go on to the window.
bool TacScrollWnd::TrackPress(POINT screen) {
  if (ScrollState.HotWnd != Wnd) return false;
  if (ThumbTracking) {
    DragThumbTo(screen);
    return true;
  }
  if (ScrollState.PressedPart == spNone) return false;
  TacScrollBar* bar = Bar(ScrollState.TrackedBar);
  if (!bar) return false;
  bar->ReadInfo(Wnd);
  const ScrollPart under = HitTestScrollPart(*bar, BarRect(*bar), screen);
  // The part shows as pressed only while the cursor is over the part that was pressed; it is
  // repainted only when that changes.
  const ScrollPart shown = under == ScrollState.PressedPart ? ScrollState.PressedPart : spNone;
  if (shown != ScrollState.ShownPart) {
    ScrollState.ShownPart = shown;
    PaintScrollBar(*bar, nullptr, -1, shown);
  }
  return true;
}

// Maps the cursor to a thumb place and a scroll position within the track as it was at the press:
// the saved rect minus one plain arrow length at each end.
void TacScrollWnd::DragThumbTo(POINT screen) {
  TacScrollBar* bar = Bar(ScrollState.TrackedBar);
  if (!bar) return;
  const RECT& whole = ScrollState.DragTrackRect;
  const int arrow = PlainArrowLength(*bar);
  const RECT track = bar->Horizontal() ? RECT{whole.left + arrow, whole.top, whole.right - arrow, whole.bottom}
                                       : RECT{whole.left, whole.top + arrow, whole.right, whole.bottom - arrow};
  const int start =
      DraggedThumbStart(*bar, track, ScrollState.DragThumbSize, AlongBar(*bar, screen), ScrollState.DragGrabOffset);
  bar->ReadInfo(Wnd);
  const int position = ThumbDragPosition(*bar, track, ScrollState.DragThumbSize, start);
  if (position != ScrollState.ThumbTrackPos) {
    bar->Info.nTrackPos = position;
    Scroll(SB_THUMBTRACK, position);
    ScrollState.ThumbTrackPos = position;
  }
  // After the window scrolled: its own bar, drawn as the position changed, goes under ours.
  PaintScrollBar(*bar, nullptr, start - BarStart(*bar, whole), spThumb);
}

// Ends a press or drag on this window. Returns false when there is none, leaving the up message to
// the window.
bool TacScrollWnd::ReleasePress(TMessage& message) {
  if (ScrollState.HotWnd != Wnd || ScrollState.PressedPart == spNone) return false;
  const ScrollPart part = ScrollState.PressedPart;
  // Cleared first: giving the capture back comes here again through WM_CAPTURECHANGED.
  ScrollState.PressedPart = ScrollState.ShownPart = spNone;
  // A window that keeps its capture on release also keeps the up message; otherwise the up message
  // is passed on to it last.
  const bool keepCapture = KeepsCaptureOnRelease();
  if (!keepCapture && GetCapture() == Wnd) ReleaseCapture();
  if (PressablePart(part)) {
    KillTimer(Wnd, kScrollFirstRepeatTimer);
    KillTimer(Wnd, kScrollRepeatTimer);
  }
  const bool wasDrag = ThumbTracking;
  if (ThumbTracking) {
    // The last tracked position is committed before ThumbTracking clears, which lets
    // PaintScrollBar draw with -1 again.
    Scroll(SB_THUMBPOSITION, ScrollState.ThumbTrackPos);
    ThumbTracking = false;
  }
  if (PressablePart(part) || part == spThumb) Scroll(SB_ENDSCROLL, wasDrag ? ScrollState.ThumbTrackPos : 0);
  const int kind = ScrollState.TrackedBar;
  ScrollState.TrackedBar = -1;
  ScrollState.RepeatTimer = 0;
  ScrollState.Msg = 0;
  if (TacScrollBar* bar = Bar(kind)) PaintScrollBar(*bar, nullptr, -1, spNone);
  if (!keepCapture) ForwardToReplacedWndProc(message);
  return true;
}
