/*
 * Keeps a window's scroll bars skinned by taking their room and drawing them itself. Attach builds
 * the horizontal and vertical bar records from the window style and measures the frame. Each
 * WM_NCCALCSIZE then lets the window compute its frame with the scroll style bits masked off, and
 * carves the bars' room from what is left. WM_NCPAINT copies bar and corner images over that room.
 * Non-client mouse messages go to the press, hover and drag code, which shares one program-wide
 * ScrollState keyed by HotWnd, and Scrolling brackets the scroll messages the adapter sends.
 */
#include "skin/forms/adapters/scroll_wnd.h"

#include <utility>

#include "framework/controls/controls.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "framework/core/messages.h"
#include "skin/forms/scroll/scroll_engine.h"
#include "skin/forms/scroll/scroll_paint.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

// Converts a screen rect to window-relative coordinates: a window at (100,50) and a bar at
// (380,60,400,300) give (280,10,300,250).
RECT ToWindow(const RECT& screen, const RECT& window) {
  return {screen.left - window.left, screen.top - window.top, screen.right - window.left, screen.bottom - window.top};
}

// The window's background behind its own non-client area.
CacheSourceInfo WindowBackground(HWND wnd, std::optional<POINT> origin) {
  BackgroundInfo info;
  QueryParentWindowBackground(info, wnd, false);
  CacheSourceInfo source;
  BackgroundInfoToCacheInfo(info, source);
  // The origin moves the picture only when the background has a bitmap.
  if (origin && source.Bitmap) {
    source.X = origin->x;
    source.Y = origin->y;
  }
  return source;
}

// A window DC taken when the caller gave none, released with the holder.
class WindowDC {
 public:
  // A DC fetched here is released by the destructor; a DC that was given is left to its caller.
  WindowDC(HWND wnd, HDC given) : wnd_(wnd), dc_(given ? given : GetWindowDC(wnd)), own_(!given) {}
  ~WindowDC() {
    if (own_ && dc_) ReleaseDC(wnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  bool own_;
};

}  // namespace

TacScrollWnd::TacScrollWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section) {}

TacScrollWnd::~TacScrollWnd() {
  // Only the window holding the shared state resets it; another window's hover or press stays.
  if (ScrollState.HotWnd == Wnd) ScrollState = {};
}

void TacScrollWnd::Attach(bool repaintFrame) {
  const LONG_PTR style = GetWindowLongPtrW(Wnd, GWL_STYLE);
  for (int kind : {SB_HORZ, SB_VERT}) {
    auto bar = std::make_unique<TacScrollBar>();
    bar->Owner = this;
    bar->Kind = kind;
    // Flags 8 marks a bar the style asks for; LayoutScrollBars sets it the same way.
    bar->Flags = (style & (kind == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) ? 8 : 0;
    bar->ReadInfo(Wnd);
    (kind == SB_HORZ ? HorzBar : VertBar) = std::move(bar);
  }
  LeftScrollBar = (GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  StyleMasked = false;
  TacMainWnd::Attach(repaintFrame);
  // The frame's widths are read now: attached while the skin is announced but not yet marked
  // active (its set again after a removal), the window recomputes its frame without us and
  // would keep no edge to paint, showing the system's frame under the skin.
  if (!Detached) {
    RECT r;
    GetWindowRect(Wnd, &r);
    // With WPARAM FALSE, LParam is the window's own rect in screen coordinates. Only the edge
    // differences and the bars' visibility are kept from it.
    TMessage measure{WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r), 0};
    LayoutScrollBars(measure);
  }
  // Passing 3 sets both bars.
  SetMinThumbSize(Wnd, 3, DefaultMinThumbSize);
  if (repaintFrame && !Detached) RefreshWindowFrame(Wnd, true);
}

void TacScrollWnd::Detach(bool frameChanged) {
  // Timers and capture belong to this window only while it holds ScrollState.
  if (!Detached && ScrollState.HotWnd == Wnd) {
    for (UINT_PTR id : {kScrollHoverTimer, kScrollFirstRepeatTimer, kScrollRepeatTimer}) KillTimer(Wnd, id);
    if (GetCapture() == Wnd) ReleaseCapture();  // the window hears the end of the scroll
    ScrollState = {};
  }
  TacMainWnd::Detach(frameChanged);
}

TacScrollBar* TacScrollWnd::Bar(int kind) const {
  // Null for any other kind, such as the -1 that ScrollState keeps when no bar is hovered or
  // tracked.
  return kind == SB_HORZ ? HorzBar.get() : kind == SB_VERT ? VertBar.get() : nullptr;
}

RECT TacScrollWnd::BarRect(const TacScrollBar& bar) const {
  RECT window;
  GetWindowRect(Wnd, &window);
  // In screen coordinates, from the window rect, Frame() and both bar records.
  return bar.Horizontal() ? HorzScrollBarRect(window, Frame(), *HorzBar, *VertBar)
                          : VertScrollBarRect(window, Frame(), *HorzBar, *VertBar);
}

bool TacScrollWnd::BarEnabled(const TacScrollBar& bar) const {
  // A disabled owner control disables both bars. Otherwise the system's bar state decides, or the
  // style bit when that query fails.
  if (auto* control = dynamic_cast<TControl*>(SkinData->OwnerControl); control && !control->Enabled()) return false;
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  if (GetScrollBarInfo(Wnd, bar.Horizontal() ? OBJID_HSCROLL : OBJID_VSCROLL, &info))
    return !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  return GetWindowLongPtrW(Wnd, GWL_STYLE) & (bar.Horizontal() ? WS_HSCROLL : WS_VSCROLL);
}

bool TacScrollWnd::SizeGripAllowed(const RECT& corner) const {
  // A top-level window may show a grip. A child may show one only when its parent is top-level and
  // the corner, widened by this window's frame edges, touches the parent client's bottom and right
  // side (left with a left scroll bar). For example, corner.right 500 with RightEdge 2 fits a
  // client right of 502.
  HWND parent = GetParent(Wnd);
  if (!parent) return true;
  if (GetParent(parent)) return false;
  RECT client;
  GetClientRect(parent, &client);
  MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const bool sideFits = LeftScrollBar ? corner.left - LeftEdge == client.left : corner.right + RightEdge == client.right;
  return sideFits && corner.bottom + BottomEdge == client.bottom;
}

void TacScrollWnd::ForwardWithoutSystemBars(TMessage& message) {
  const LONG_PTR style = GetWindowLongPtrW(Wnd, GWL_STYLE);
  const LONG_PTR bars = WS_HSCROLL | WS_VSCROLL;
  if (!(style & bars)) {
    ForwardToReplacedWndProc(message);
    return;
  }
  // StyleMasked makes the WM_STYLECHANGED from the two style writes be swallowed. MaskedBars lets
  // a WM_NCCALCSIZE raised inside still see the bars, and the old flag is restored for nested
  // calls.
  const bool wasMasked = std::exchange(StyleMasked, true);
  MaskedBars = style & bars;
  SetWindowLongPtrW(Wnd, GWL_STYLE, style & ~bars);
  ForwardToReplacedWndProc(message);
  // The saved style goes back whole, the bar bits included.
  SetWindowLongPtrW(Wnd, GWL_STYLE, style);
  MaskedBars = 0;
  StyleMasked = wasMasked;
}

void TacScrollWnd::LayoutScrollBars(TMessage& message) {
  // This is the first RECT in both forms of WM_NCCALCSIZE: the window rect on entry, and the
  // client area on return.
  auto* r = reinterpret_cast<RECT*>(message.LParam);
  const RECT before = *r;
  // The bits taken out around the window's own handling of another message still count.
  const LONG_PTR style = GetWindowLongPtrW(Wnd, GWL_STYLE) | MaskedBars;
  // Without the bits the window reserves no room for standard bars; ours take it below.
  ForwardWithoutSystemBars(message);
  // These are the frame widths the window itself reserves; for example, a 2-pixel border gives 2
  // on every side.
  LeftEdge = r->left - before.left;
  RightEdge = before.right - r->right;
  TopEdge = r->top - before.top;
  BottomEdge = before.bottom - r->bottom;
  if (!HorzBar || !VertBar) return;
  HorzBar->Flags = style & WS_HSCROLL ? 8 : 0;
  const int horzThickness = BarThickness(*HorzBar);
  // A bar shows only where the client is at least as large as its thickness. A thickness of 17
  // with a 12-pixel-high client hides the horizontal bar and leaves its room to the client.
  HorzBar->Visible = HorzBar->Flags && r->bottom - r->top >= horzThickness;
  if (HorzBar->Visible) r->bottom -= horzThickness;
  VertBar->Flags = style & WS_VSCROLL ? 8 : 0;
  const int vertThickness = BarThickness(*VertBar);
  VertBar->Visible = VertBar->Flags && r->right - r->left >= vertThickness;
  // The horizontal bar takes its room first; the vertical bar goes left or right by LeftScrollBar.
  if (VertBar->Visible) (LeftScrollBar ? r->left += vertThickness : r->right -= vertThickness);
}

// Returns 1 when the bar is drawn. A thumbPos of -1 draws the thumb at the bar's own position; any
// other value draws it at that offset from the bar's start.
int TacScrollWnd::PaintScrollBar(TacScrollBar& bar, HDC dc, int thumbPos, ScrollPart pressed) {
  TsSkinManager* manager = Manager();
  // A dragged thumb is drawn by the drag alone, at the place it holds.
  if ((ThumbTracking && thumbPos == -1) || !bar.Visible || !manager) return 0;
  // The vertical bar is held back while a scroll message the adapter sent is running.
  if (!bar.Horizontal() && Scrolling) return 0;
  bar.ReadInfo(Wnd);
  RECT window;
  GetWindowRect(Wnd, &window);
  const RECT r = ToWindow(BarRect(bar), window);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;
  const bool hot = ScrollState.HotWnd == Wnd;
  // A window that is not hot shows no pressed part.
  if (!hot) pressed = spNone;
  const bool hovered = hot && ScrollState.HoverBar == bar.Kind;
  ScrollBarLook look;
  look.Enabled = BarEnabled(bar);
  // 2 means pressed, 1 means hovered over an enabled bar, and 0 means plain; the thumb follows the
  // same scheme.
  look.FirstArrow = pressed == spFirstArrow ? 2 : hovered && ScrollState.HoverPart == spFirstArrow && look.Enabled;
  look.SecondArrow = pressed == spSecondArrow ? 2 : hovered && ScrollState.HoverPart == spSecondArrow && look.Enabled;
  look.Thumb = pressed == spThumb ? 2 : hovered && ScrollState.HoverPart == spThumb && look.Enabled;
  look.Pressed = pressed;
  look.ThumbStart = thumbPos;
  // Drawn off screen, then copied to the bar's place in one BitBlt.
  auto image = NewBitmap24(w, h);
  if (!PaintScrollBarImage(*image, bar, look, manager, BarBackground(), {r.left, r.top})) return 0;
  WindowDC target(Wnd, dc);
  BitBlt(target.Get(), r.left, r.top, w, h, image->Canvas().Handle(), 0, 0, SRCCOPY);
  return 1;
}

int TacScrollWnd::PaintScrollBars(HDC dc, int thumbPos) {
  if (!HorzBar || !VertBar || Detached || !IsWindowVisible(Wnd)) return 0;
  TsCommonData& d = *SkinData;
  // Updating is refreshed here; while it holds, nothing is painted.
  d.Updating = d.IsUpdating();
  if (d.Updating) return 0;
  // A changed background is rebuilt first through the SKC_PREPARECACHE command.
  if (d.BackgroundChanged) SendSkinCommandToWindow(Wnd, SKC_PREPARECACHE);
  WindowDC target(Wnd, dc);
  // Only the tracked bar shows a pressed part.
  auto pressedOn = [](const TacScrollBar& bar) {
    return ScrollState.TrackedBar == bar.Kind ? ScrollState.ShownPart : spNone;
  };
  int result = 0;
  if (HorzBar->Visible) result |= PaintScrollBar(*HorzBar, target.Get(), thumbPos, pressedOn(*HorzBar));
  if (VertBar->Visible) result |= PaintScrollBar(*VertBar, target.Get(), thumbPos, pressedOn(*VertBar));
  // The square between two visible bars gets the corner image, with a grip where SizeGripAllowed.
  if (HorzBar->Visible && VertBar->Visible) {
    RECT window;
    GetWindowRect(Wnd, &window);
    const RECT screen = ScrollCornerRect(window, Frame(), *HorzBar, *VertBar);
    const RECT corner = ToWindow(screen, window);
    const int w = corner.right - corner.left, h = corner.bottom - corner.top;
    if (w > 0 && h > 0) {
      auto image = NewBitmap24(w, h);
      PaintScrollCornerImage(*image, Manager(), BarBackground(), {corner.left, corner.top},
                             SizeGripAllowed(screen));
      BitBlt(target.Get(), corner.left, corner.top, w, h, image->Canvas().Handle(), 0, 0, SRCCOPY);
    }
  }
  return result;
}

CacheSourceInfo TacScrollWnd::BarBackground() const { return WindowBackground(Wnd, BarBackgroundOrigin()); }

// Rereads both bars' positions. The repaint is skipped while a skin change is animating, and the
// whole refresh is skipped while the skin data is updating.
void TacScrollWnd::RefreshScrollBars(bool repaint) {
  if (!HorzBar || !VertBar || SkinData->Updating) return;
  HorzBar->ReadInfo(Wnd);
  VertBar->ReadInfo(Wnd);
  if (repaint && !SkinChangeAnimating) PaintScrollBars(nullptr, -1);
}

void TacScrollWnd::Scroll(int code, int pos) {
  // Scrolling lets the handlers reached from inside the sent message skip their repaints.
  Scrolling = true;
  SendScrollMessage(Wnd, ScrollState.Msg, code, pos);
  Scrolling = false;
}

// True when the command is handled here; false sends it on to TacMainWnd.
bool TacScrollWnd::HandleScrollSkinCommand(TMessage& message) {
  switch (SkinSubCommand(message.WParam)) {
    case SKC_SETUPDATING:
      // Not consumed, so TacMainWnd sees the updating change too.
      SkinData->SetUpdating(message.LParam == 1);
      return false;
    case SKC_REFRESH:
      // The window's own procedure hears a refresh too: it repaints what it draws itself.
      if (message.LParam != reinterpret_cast<LPARAM>(Manager())) return false;
      // Children first, then the indexes and a background-rebuild mark; updating ends before the
      // window hears the refresh.
      RelaySkinMessageToChildren(dynamic_cast<TWinControl*>(SkinData->OwnerControl), Wnd, message);
      UpdateSkinIndexes(*SkinData);
      SkinData->BackgroundChanged = true;
      SkinData->SetUpdating(false);
      ForwardToReplacedWndProc(message);
      return true;
    case SKC_PARENTUPDATED:
      // Repaints the whole window, frame and children included, once the parent's update is over.
      if (SkinData->ParentUpdateEnded())
        RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      ForwardToReplacedWndProc(message);
      return true;
    case SKC_GETBGINFO: {
      // The window's own answer comes first: a form's provider knows its client offset and
      // frame, which the bars' skin data alone does not.
      auto& info = *reinterpret_cast<BackgroundInfo*>(message.LParam);
      ForwardToReplacedWndProc(message);
      if (info.Kind == BG_NONE) SkinData->FillBackgroundInfo(info, false, Wnd);
      return true;
    }
    default:
      return false;
  }
}

void TacScrollWnd::HandleTimer(TMessage& message) {
  // The three scroll timers drive hover and repeat. A bar refresh follows every timer unless a
  // scroll or a drag is running.
  switch (message.WParam) {
    case kScrollHoverTimer: HoverTick(); break;
    case kScrollFirstRepeatTimer: RepeatTick(true); break;
    case kScrollRepeatTimer: RepeatTick(false); break;
    default: ForwardToReplacedWndProc(message);  // the window's own timer, once
  }
  if (!Scrolling && !ThumbTracking) RefreshScrollBars(true);
}

bool TacScrollWnd::HandleScrollMessage(TMessage& message) {
  // For non-client mouse messages WParam is the hit code; true means the adapter consumed the
  // message.
  const bool onBar = message.WParam == HTHSCROLL || message.WParam == HTVSCROLL;
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      LayoutScrollBars(message);
      return true;
    case WM_NCHITTEST: {
      const LRESULT code = ScrollHitTest(PointOf(message.LParam));
      if (code < 0) return false;
      message.Result = code;
      return true;
    }
    case WM_NCPAINT: return NcPaintMessage(message);
    case WM_NCMOUSEMOVE:
      HoverBars(static_cast<int>(message.WParam));
      // Over a bar the window's default handling would light the system's bar and, when
      // the mouse leaves it, draw that bar whole over ours.
      message.Result = 0;
      return onBar;
    case WM_NCMOUSELEAVE:
      ForwardToReplacedWndProc(message);
      if (!Scrolling && !ThumbTracking) RefreshScrollBars(true);
      return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A press off the bars keeps the window's default handling.
      if (!onBar) return false;
      PressBar(message);
      return true;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
      // Right and middle buttons on a bar are swallowed; elsewhere they go on.
      message.Result = 0;
      return onBar;
    case WM_MOUSEMOVE: return TrackPressMessage(message);
    case WM_LBUTTONUP:
      return ReleasePress(message);
    case WM_CAPTURECHANGED:
      CaptureChanged(reinterpret_cast<HWND>(message.LParam));
      // Returns false so that TacMainWnd sees the capture change too.
      return false;
    case WM_TIMER:
      HandleTimer(message);
      return true;
    case WM_STYLECHANGED: return StyleChangedMessage(message);
    case WM_SYSCOMMAND:
      // A vertical-scroll system command aimed at the vertical bar is consumed without forwarding.
      return (message.WParam & 0xFFF0) == SC_VSCROLL && (message.WParam & 0xF) == HTVSCROLL;
    case CM_REAPPLYWINDOWSIZE: return ReapplyWindowSize(message);
    case WM_MOUSEWHEEL:
    case CM_MOUSEWHEEL:
    case CM_FOCUSCHANGED:
      // Wheel and focus changes can scroll the window, so the bars are reread and repainted
      // afterwards.
      ForwardToReplacedWndProc(message);
      if (!Scrolling) RefreshScrollBars(true);
      return true;
    default:
      return false;
  }
}

bool TacScrollWnd::NcPaintMessage(TMessage& message) {
  // A hidden window's frame paint goes on to TacMainWnd.
  if (!IsWindowVisible(Wnd)) return false;
  // The window's handler paints its own frame (its border, which ours leaves alone) but not
  // the system's bars: the screen may be refreshed before ours are painted over them.
  if (OwnFramePaintMayDrawSystemBars()) ForwardWithoutSystemBars(message);
  else ForwardToReplacedWndProc(message);
  SkinData->Updating = SkinData->IsUpdating();
  if (!SkinData->Updating && !Scrolling) PaintScrollBars(nullptr, -1);
  return true;
}

bool TacScrollWnd::TrackPressMessage(TMessage& message) {
  POINT p = PointOf(message.LParam);
  // Mouse coordinates are client-relative, while the bar rects are in screen coordinates.
  ClientToScreen(Wnd, &p);
  if (!TrackPress(p)) return false;
  message.Result = 0;
  return true;
}

void TacScrollWnd::CaptureChanged(HWND newCapture) {
  // A press whose capture another window took ends here, or its repeat would run on.
  if (ScrollState.HotWnd == Wnd && ScrollState.PressedPart != spNone && newCapture != Wnd &&
      !KeepsCaptureOnRelease()) {
    // A synthetic up message; ReleasePress forwards it to the window unless the capture is kept.
    TMessage up{WM_LBUTTONUP, 0, 0, 0};
    ReleasePress(up);
  }
}

bool TacScrollWnd::StyleChangedMessage(TMessage& message) {
  // A style change made by ForwardWithoutSystemBars is swallowed, keeping the masking from
  // reaching the window's handlers.
  if (StyleMasked) {
    message.Result = 0;
    return true;
  }
  // Tracks the left-scroll-bar ex style; false lets TacMainWnd see the change as well.
  if (message.WParam == static_cast<WPARAM>(GWL_EXSTYLE))
    LeftScrollBar = reinterpret_cast<const STYLESTRUCT*>(message.LParam)->styleNew & WS_EX_LEFTSCROLLBAR;
  return false;
}

bool TacScrollWnd::ReapplyWindowSize(TMessage& message) {
  // With no saved size, the message is left to TacMainWnd.
  if (!WindowSize.cx) return false;
  ForwardToReplacedWndProc(message);
  // SWP_FRAMECHANGED makes the window send WM_NCCALCSIZE, so the bars are laid out again at the
  // saved size.
  SetWindowPos(Wnd, nullptr, 0, 0, WindowSize.cx, WindowSize.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                   SWP_NOSENDCHANGING);
  return true;
}

void TacScrollWnd::AdapterWndProc(TMessage& message) {
  // Destroy messages, a detached adapter or no active skin go straight to TacMainWnd.
  if (Detached || message.Msg == WM_DESTROY || message.Msg == WM_NCDESTROY || !SkinActive() ||
      !SkinActiveFor(SkinData, false)) {
    TacMainWnd::AdapterWndProc(message);
    return;
  }
  const bool handled = message.Msg == SM_ALPHACMD ? HandleScrollSkinCommand(message) : HandleScrollMessage(message);
  if (!handled) TacMainWnd::AdapterWndProc(message);
}

TacScrollBar* ScrollBarOfWindow(HWND wnd, int kind) {
  // Null when the window has no scroll adapter or kind names no bar.
  auto* adapter = dynamic_cast<TacScrollWnd*>(AdapterOfWindow(wnd));
  return adapter ? adapter->Bar(kind) : nullptr;
}

// A which of 0 is the horizontal bar, 1 the vertical bar and 3 both; returns false when the window
// has no scroll adapter.
bool SetMinThumbSize(HWND wnd, int which, int size) {
  auto* adapter = dynamic_cast<TacScrollWnd*>(AdapterOfWindow(wnd));
  if (!adapter) return false;
  if ((which == 0 || which == 3) && adapter->HorzBar) adapter->HorzBar->MinThumbSize = size;
  if ((which == 1 || which == 3) && adapter->VertBar) adapter->VertBar->MinThumbSize = size;
  return true;
}

void UnhookScrollWndAdapter(bool freeIt, bool frameChanged, std::unique_ptr<TacScrollWnd>& adapter) {
  if (!adapter) return;
  // Only an adapter with an owner control is detached and loses its bar records; freeIt then
  // destroys it.
  if (adapter->SkinData->OwnerControl) {
    adapter->Detach(frameChanged);
    adapter->HorzBar.reset();
    adapter->VertBar.reset();
  }
  if (freeIt) adapter.reset();
}

void SetFlatScrollBars(HWND wnd, bool on) {
  // Only a comctl32 that is already loaded is used; the flat scroll bar calls are looked up by
  // name and skipped when missing.
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  if (!comctl) return;
  using FlatSB = BOOL(WINAPI*)(HWND);
  using UnFlatSB = HRESULT(WINAPI*)(HWND);
  if (on) {
    if (auto init = reinterpret_cast<FlatSB>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitializeFlatSB"))))
      init(wnd);
  } else if (auto uninit = reinterpret_cast<UnFlatSB>(
                 reinterpret_cast<void*>(GetProcAddress(comctl, "UninitializeFlatSB")))) {
    uninit(wnd);
  }
}
