/*
 * Draws a common status bar from the skin. RebuildCache lays down the parent's background, then
 * gives each part, or the whole bar when it is simple, the STATUSPANELMASK slices or a DIVIDER,
 * and writes its text cut with an ellipsis. The client area is painted on WM_ERASEBKGND and
 * WM_PRINT. The non-client border is copied from the same cache. Texts and alignments come from
 * the TStatusBar when the owner control is one.
 */
#include "skin/forms/controls/status_bar_adapter.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/graphics/bitmap.h"
#include "framework/controls/status_bar.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/controls/bit_btn_layout.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/window_relays.h"

TacStatusBarWnd::TacStatusBarWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section.empty() ? std::string("STATUSBAR") : section) {
  StatusBar = dynamic_cast<TStatusBar*>(SkinData->OwnerControl);
}

bool TacStatusBarWnd::Simple() const { return SendMessageW(Wnd, SB_ISSIMPLE, 0, 0) == TRUE; }

// No parts gives empty text and a simple bar gives the window text. Without a TStatusBar it is
// empty; a TStatusBar without panels gives its SimpleText, and an index out of range gives empty.
std::wstring TacStatusBarWnd::PanelText(int index) {
  if (SendMessageW(Wnd, SB_GETPARTS, 0, 0) == 0) return {};
  if (Simple()) return WindowTextWide(Wnd);
  if (!StatusBar) return {};
  if (StatusBar->PanelCount() == 0) return efir::text::fromAnsi(StatusBar->SimpleText());
  return index >= 0 && index < StatusBar->PanelCount() ? efir::text::fromAnsi(StatusBar->Panels(index).Text)
                                                       : std::wstring();
}

void TacStatusBarWnd::PaintDivider(const RECT& r, TBitmap& cache) {
  TsSkinManager* manager = Manager();
  const int section = SectionIndexByName(manager, "DIVIDER");
  const int mask = MaskIndexByName(manager, section, "DIVIDER", "BORDERSMASK");
  if (!SectionIndexValid(manager, section) || !MaskIndexValid(manager, mask)) return;
  // The divider is one pixel narrower than a mask state and two pixels shorter than the bar. It
  // sits against the part's right edge, from y 1.
  const int w = MaskStateWidth(manager->Masks[static_cast<size_t>(mask)]) - 1, h = WindowSize.cy - 2;
  if (w <= 0 || h <= 0) return;
  auto under = NewBitmap24(w, h);
  auto face = NewBitmap24(w, h);
  const int x = r.right - w;
  // The cache under the divider is its background, so the divider is rendered over what is already
  // there.
  BitBlt(under->Canvas().Handle(), 0, 0, w, h, cache.Canvas().Handle(), x, r.top, SRCCOPY);
  RenderSectionItem(section, "DIVIDER", BitmapSource(*under), true, 0, {0, 0, w, h}, {0, 0}, face.get(), manager, -1, -1);
  BitBlt(cache.Canvas().Handle(), x, 1, w, h, face->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TacStatusBarWnd::PaintPanel(int index, RECT r, TBitmap& cache) {
  TsCommonData& d = *SkinData;
  TsSkinManager* manager = Manager();
  const bool simple = Simple();
  RECT t = r;
  InflateRect(&t, -1, -1);
  if (SectionIndexValid(manager, d.SectionIndex)) {
    const int panelMask = MaskIndexByName(manager, d.SectionIndex, d.SkinSection(), "STATUSPANELMASK");
    if (MaskIndexValid(manager, panelMask)) {
      // A simple bar gets the slices over the whole window, not just its part.
      const RECT area = simple ? RECT{0, 0, WindowSize.cx, WindowSize.cy} : r;
      PaintSkinSlices(&cache, area, true, BitmapSource(cache), manager->Masks[static_cast<size_t>(panelMask)], 0, true,
                      manager);
    } else if (!simple && index < static_cast<int>(SendMessageW(Wnd, SB_GETPARTS, 0, 0)) - 1) {
      PaintDivider(r, cache);
    }
  }
  // The text box is the part shrunk by 1, then trimmed 1 at the bottom, 2 at the left and 4 at the
  // right. A part from 0 to 100 gives text from 3 to 95, 92 wide.
  t.bottom -= 1;
  t.left += 2;
  t.right -= 4;
  TCanvas& canvas = cache.Canvas();
  AssignWindowFont(canvas.Font(), Wnd);
  const std::wstring text = CutTextWithEllipsis(canvas, PanelText(index), t.right - t.left);
  const TAlignment alignment = !simple && StatusBar && index >= 0 && index < StatusBar->PanelCount()
                                   ? StatusBar->Panels(index).Alignment
                                   : taLeftJustify;
  WriteSkinText(canvas, text, true, t, AlignmentDrawTextFlags(alignment) | DT_SINGLELINE | DT_VCENTER, d, false);
}

void TacStatusBarWnd::RebuildCache() {
  TsCommonData& d = *SkinData;
  ReadWindowPlacement();
  if (WindowSize.cx <= 0 || WindowSize.cy <= 0) return;
  TBitmap& cache = SizedCache();
  d.BackgroundChanged = true;
  RenderWindowBackgroundCache(d, Wnd, false);
  if (Simple()) {
    // A simple bar is one panel, index -1, inside a one-pixel border.
    PaintPanel(-1, {0, 1, WindowSize.cx - 1, WindowSize.cy - 1}, cache);
  } else {
    const int parts = static_cast<int>(SendMessageW(Wnd, SB_GETPARTS, 0, 0));
    for (int i = 0; i < parts; ++i) {
      RECT r{};
      SendMessageW(Wnd, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      // Shrunk here and once more in PaintPanel.
      InflateRect(&r, -1, -1);
      PaintPanel(i, r, cache);
    }
  }
  d.BackgroundChanged = false;
}

void TacStatusBarWnd::CopyCacheTo(HDC given) {
  // With no DC given, the window DC is used, and the cache lands at the window's origin.
  HDC dc = given ? given : GetWindowDC(Wnd);
  BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
  if (!given) ReleaseDC(Wnd, dc);
}

void TacStatusBarWnd::AdapterWndProc(TMessage& message) {
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  TsCommonData& d = *SkinData;
  switch (message.Msg) {
    case WM_PAINT:
      // The bar is drawn on erase; WM_PAINT only triggers it.
      PaintOnErase();
      return;
    case WM_ERASEBKGND:
    case WM_PRINT:
      PaintGuarded([&] {
        RebuildCache();
        if (d.CacheBitmap) CopyCacheTo(reinterpret_cast<HDC>(message.WParam));
      });
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // Skipped, and not forwarded, while the skin change animates or when the owner is no
      // TStatusBar.
      if (SkinChangeAnimating || !StatusBar) return;
      PaintGuarded([&] {
        // The cache is rebuilt only when stale or missing.
        if (d.BackgroundChanged || !d.CacheBitmap) RebuildCache();
        if (!d.CacheBitmap) return;
        HDC dc = GetWindowDC(Wnd);
        CopyBorderFrame(dc, 0, 0, WindowSize.cx, WindowSize.cy, d.CacheBitmap->Canvas().Handle(), 0, 0,
                        StatusBar->BorderWidth());
        ReleaseDC(Wnd, dc);
      });
      return;
  }
  TacMainWnd::AdapterWndProc(message);
  // After a resize the bar is invalidated with erase, so the cache is rebuilt at the new size.
  if (message.Msg == WM_SIZE) RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
