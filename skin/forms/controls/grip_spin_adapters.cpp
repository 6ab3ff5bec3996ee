/*
 * Paints two small common controls wholly from the skin and leaves their behaviour to the control.
 * The grip's WM_PAINT goes through the cache painter to PaintGrip, which lays down the parent's
 * background and then the GLOBALINFO grip image in the bottom-right corner. The up-down control
 * does more on each WM_PAINT. ReadStates first works out which half the cursor is over and whether
 * MouseDown is set. MouseDown is set by button messages and cleared when the capture goes
 * elsewhere. PaintButtons then draws both halves and their arrows. Both adapters swallow erase and
 * non-client paint, so the control's own drawing never shows.
 */
#include "skin/forms/controls/grip_spin_adapters.h"

#include <algorithm>

#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/adapter_paint.h"

namespace {

// Marks the message as handled without passing it on, so the control's own erase or frame painting
// never runs.
void Swallow(TMessage& message) { message.Result = 1; }

// The default manager when it may track the mouse over an enabled window.
TsSkinManager* HotTrackingManager(HWND wnd) {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // When the window is disabled the caller gets null and leaves the manager's hot window
  // untouched.
  return manager && IsWindowEnabled(wnd) ? manager : nullptr;
}

}  // namespace

// ---- size grip

void TacSizerWnd::PaintGrip(TBitmap& cache) {
  // The parent's background fills the cache first, so whatever the grip image leaves uncovered
  // matches what lies behind the window.
  PaintParentBackground(Wnd, cache, WindowPos);
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  const int global = SectionIndexByName(manager, "GLOBALINFO");
  const int grip = MaskIndexByName(manager, global, "GLOBALINFO", "GRIPIMAGE");
  // A skin without GRIPIMAGE leaves only the background.
  if (!MaskIndexValid(manager, grip)) return;
  const TsMaskData& mask = manager->Masks[static_cast<size_t>(grip)];
  // Example: a 17x17 window and a 13x13 mask state put the glyph at (4,4); a mask larger than the
  // window is clamped to start at 0.
  const POINT corner{std::max<LONG>(0, WindowSize.cx - MaskStateWidth(mask)),
                     std::max<LONG>(0, WindowSize.cy - MaskStateHeight(mask))};
  PaintSkinGlyph(cache, manager, grip, corner, 0);
}

void TacSizerWnd::AdapterWndProc(TMessage& message) {
  // With the skin off, the control paints and answers exactly as it would unskinned.
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_PAINT:
      PaintThroughCache(message, [this](TBitmap& cache) { PaintGrip(cache); });
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return Swallow(message);
  }
  TacMainWnd::AdapterWndProc(message);
  // The base procedure runs first and its answer is then overwritten, so a skinned grip always
  // reports HTBOTTOMRIGHT; clearing the hot window ends another control's hot look once the mouse
  // reaches the grip.
  if (message.Msg == WM_NCHITTEST) {
    if (TsSkinManager* manager = HotTrackingManager(Wnd)) SetHotWindow(*manager, nullptr);
    message.Result = HTBOTTOMRIGHT;
  }
}

// ---- up-down control

bool TacSpinWnd::VerticalArrows() const { return !(GetWindowLongPtrW(Wnd, GWL_STYLE) & UDS_HORZ); }

// Example: a vertical control 15 high gives first rows 0..8 and second rows 7..15, overlapping on
// row 7; a horizontal one 16 wide gives columns 0..8 and 8..16. ButtonInset only trims the
// vertical layout.
void TacSpinWnd::ButtonRects(RECT& first, RECT& second) const {
  const int w = WindowSize.cx, h = WindowSize.cy;
  if (VerticalArrows()) {
    first = {ButtonInset, 0, w, h / 2 + h % 2};
    second = {ButtonInset, h / 2, w, h};
  } else {
    first = {0, 0, w / 2 + w % 2, h};
    second = {w / 2, 0, w, h};
  }
}

// Placement is refreshed so WindowRect matches the screen coordinates of the cursor; both states
// are reset first, so a cursor outside the window leaves both halves normal.
void TacSpinWnd::ReadStates() {
  ReadWindowPlacement();
  UpState = DownState = 0;
  POINT cursor;
  if (!GetCursorPos(&cursor) || !PtInRect(&WindowRect, cursor)) return;
  RECT first = WindowRect;
  // The cursor's half is split the same way as ButtonRects: with height 15, rows 0..7 count as up,
  // and the shared middle row 7 belongs to the up half.
  if (VerticalArrows()) first.bottom -= WindowSize.cy / 2;
  else first.right -= WindowSize.cx / 2;
  (PtInRect(&first, cursor) ? UpState : DownState) = MouseDown ? 2 : 1;
}

void TacSpinWnd::PaintButtons(TBitmap& cache) {
  TsCommonData& d = *SkinData;
  TsSkinManager* manager = Manager();
  // Writing the BUTTON fallback into the common data keeps it for later paints too.
  if (!SectionIndexValid(manager, d.SectionIndex)) d.SetSkinSection("BUTTON");
  RECT halves[2];
  ButtonRects(halves[0], halves[1]);
  CacheSourceInfo behind;
  // The parent's cache lets see-through button images blend over what lies behind the control.
  WindowParentCacheInfo(Wnd, behind);
  const TsFixedIndexes& fixed = manager->FixedIndexes;
  const bool vertical = VerticalArrows();
  // Index 0 pairs with the first rectangle from ButtonRects, so the top or left arrow goes on the
  // up or left half.
  const int glyphs[2] = {vertical ? fixed.GlyphScrollBtnTop : fixed.GlyphScrollBtnLeft,
                         vertical ? fixed.GlyphScrollBtnBottom : fixed.GlyphScrollBtnRight};
  const int states[2] = {UpState, DownState};
  for (int i = 0; i < 2; ++i) {
    const RECT& r = halves[i];
    // Each half is rendered at its place in the parent (WindowPos plus the half's offset), so the
    // background taken from behind lines up with it.
    RenderControlItem(d, behind, true, states[i], r, {WindowPos.x + r.left, WindowPos.y + r.top}, &cache, true);
    if (!MaskIndexValid(manager, glyphs[i])) continue;
    const TsMaskData& mask = manager->Masks[static_cast<size_t>(glyphs[i])];
    // Centres the glyph in its half: a 16x8 half and a 7x4 glyph put it 4 pixels in and 2 pixels
    // down.
    const POINT at{r.left + (r.right - r.left - MaskStateWidth(mask)) / 2,
                   r.top + (r.bottom - r.top - MaskStateHeight(mask)) / 2};
    PaintSkinGlyph(cache, manager, glyphs[i], at, states[i]);
  }
}

void TacSpinWnd::AdapterWndProc(TMessage& message) {
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_PAINT:
      // Every paint re-reads the hot and pressed halves and marks the background changed, so the
      // cache is re-rendered with fresh states.
      ReadStates();
      SkinData->BackgroundChanged = true;
      PaintThroughCache(message, [this](TBitmap& cache) { PaintButtons(cache); }, ButtonInset);
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return Swallow(message);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // MouseDown is set before the control handles the press, and the synchronous WM_PAINT shows
      // the pressed or released look at once.
      MouseDown = message.Msg == WM_LBUTTONDOWN;
      TacMainWnd::AdapterWndProc(message);
      SendMessageW(Wnd, WM_PAINT, 0, 0);
      return;
    // The press ends without a button up when another window takes the mouse (a modal box, a
    // menu, the program's own capture) or the system cancels it: the control stops stepping,
    // and the pressed look goes with it.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      TacMainWnd::AdapterWndProc(message);
      // Only a press that was still showing is ended, and only when the capture is no longer this
      // window's; a hidden window is not painted.
      if (MouseDown && GetCapture() != Wnd) {
        MouseDown = false;
        if (IsWindowVisible(Wnd)) SendMessageW(Wnd, WM_PAINT, 0, 0);
      }
      return;
    case WM_MOUSELEAVE:
      // The next paint reads the cursor outside and draws both halves normal.
      InvalidateRect(Wnd, nullptr, FALSE);
      break;
  }
  TacMainWnd::AdapterWndProc(message);
  if (message.Msg != WM_MOUSEMOVE) return;
  TsSkinManager* manager = HotTrackingManager(Wnd);
  if (!manager) return;
  ReadWindowPlacement();
  POINT cursor;
  // The first move inside makes this window the manager's hot window. Later moves inside repaint
  // directly, so the hot look follows the cursor from one half to the other. A move outside hands
  // off the hot window only while this window holds it.
  const bool inside = GetCursorPos(&cursor) && PtInRect(&WindowRect, cursor);
  if (inside && manager->HotWindow != Wnd) SetHotWindow(*manager, Wnd);
  else if (inside) SendMessageW(Wnd, WM_PAINT, 0, 0);
  else if (manager->HotWindow == Wnd) SetHotWindow(*manager, nullptr);
}
