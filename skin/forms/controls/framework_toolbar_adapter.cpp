/*
 * Skins a framework TToolBar by putting BarPainter and ButtonPainter over its advanced custom-draw
 * events: each forwards to DrawBar or DrawButton while a skin is active, and otherwise to the
 * handler the program had. DrawBar copies the bar's part of the skin cache onto its canvas.
 * DrawButton builds each button in a 24-bit bitmap: the TOOLBUTTON face over the cached
 * background, then the caption, image, drop-down arrow and disabled look, before one blit to the
 * bar. AdapterWndProc tracks the hot and dropped-down buttons around the base's handling and
 * repaints single buttons through RepaintButton; ReleaseToolBar takes the painters off on detach,
 * let-go and destruction.
 */
#include "skin/forms/controls/framework_toolbar_adapter.h"

#include <commctrl.h>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "framework/core/messages.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/handler_over.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

constexpr UINT kButtonTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// 0 normal, 1 hot, 2 pressed, from the button and the custom-draw state flags.
int ButtonLook(const TToolButton& button, UINT state) {
  // Example: a Down button gives 2 whatever the flags; CDIS_HOT alone gives 1; no flag, or
  // CDIS_DISABLED alone, gives 0.
  if (button.Down() || button.Marked() || (state & (CDIS_SELECTED | CDIS_CHECKED))) return 2;
  return state != 0 && state != CDIS_DISABLED ? 1 : 0;
}

// A null list counts as empty.
int ImageCount(HIMAGELIST list) { return list ? ImageList_GetImageCount(list) : 0; }

}  // namespace

// The adapter's painters in the bar's events. The program's own handlers, kept in Previous,
// draw the bar whenever the skin does not (no active skin for it) and are given back when it goes.
struct TacToolBarVCLWnd::BarPainter {
  TacToolBarVCLWnd* Owner;
  TToolBar::TAdvancedCustomDrawEvent Previous;
  void operator()(TToolBar* bar, const RECT& rect, TCustomDrawStage stage, bool& defaultDraw) const {
    // The adapter draws while the skin is active or the program had no handler; DrawBar then asks
    // for default drawing itself when no skin is active.
    if (Owner->SkinActive() || !Previous) return Owner->DrawBar(bar, rect, stage, defaultDraw);
    Previous(bar, rect, stage, defaultDraw);
  }
};

struct TacToolBarVCLWnd::ButtonPainter {
  TacToolBarVCLWnd* Owner;
  TToolBar::TAdvancedCustomDrawButtonEvent Previous;
  void operator()(TToolBar* bar, TToolButton* button, UINT& state, TCustomDrawStage stage, UINT& flags,
                  bool& defaultDraw) const {
    if (Owner->SkinActive() || !Previous) return Owner->DrawButton(bar, button, state, stage, flags, defaultDraw);
    Previous(bar, button, state, stage, flags, defaultDraw);
  }
};

TacToolBarVCLWnd::TacToolBarVCLWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                   const std::string& section)
    : TacToolBarWnd(wnd, skinData, manager, section) {
  // When the owner is not a TToolBar no painters are set and ToolBar stays null, which the button
  // and notice paths check.
  ToolBar = dynamic_cast<TToolBar*>(SkinData->OwnerControl);
  if (!ToolBar) return;
  // The default section is set only for a real tool bar.
  if (section.empty()) SkinData->SetSkinSection("TOOLBAR");
  PutOver(ToolBar->OnAdvancedCustomDraw, BarPainter{this, {}});
  PutOver(ToolBar->OnAdvancedCustomDrawButton, ButtonPainter{this, {}});
}

TacToolBarVCLWnd::~TacToolBarVCLWnd() { ReleaseToolBar(); }

void TacToolBarVCLWnd::Detach(bool frameChanged) {
  // The painters come off before the base detaches, so the bar no longer calls into this adapter
  // through them.
  ReleaseToolBar();
  TacToolBarWnd::Detach(frameChanged);
}

void TacToolBarVCLWnd::LetGo() {
  ReleaseToolBar();
  TacToolBarWnd::LetGo();
}

void TacToolBarVCLWnd::ReleaseToolBar() {
  if (!ToolBar) return;
  // A handler the program set while the skin was on is the program's and stays.
  TakeOff<BarPainter>(ToolBar->OnAdvancedCustomDraw, this);
  TakeOff<ButtonPainter>(ToolBar->OnAdvancedCustomDrawButton, this);
  // Nulling ToolBar makes a second release do nothing and turns off the button paths.
  ToolBar = nullptr;
}

bool TacToolBarVCLWnd::HotTrackingAllowed() const { return ToolBar && !ToolBar->HotTrackSuppressed(); }

int TacToolBarVCLWnd::ButtonAt(POINT client) const {
  // Tests the window's button rects in order; a miss, a separator or a button beyond the
  // framework's list gives -1.
  const auto count = static_cast<int>(SendMessageW(Wnd, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    SendMessageW(Wnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    if (!PtInRect(&r, client)) continue;
    // Styles ordered below tbsSeparator count as tools.
    const bool tool = ToolBar && i < ToolBar->ButtonCount() && ToolBar->Buttons(i)->Style() < tbsSeparator;
    return tool ? i : -1;
  }
  return -1;
}

void TacToolBarVCLWnd::DrawBar(TToolBar* bar, const RECT& rect, TCustomDrawStage stage, bool& defaultDraw) {
  if (!SkinActive()) {
    defaultDraw = true;
    return;
  }
  // Default drawing is off for every stage, but only the pre-paint stage draws.
  defaultDraw = false;
  if (stage != cdPrePaint) return;
  TsCommonData& d = *SkinData;
  d.Updating = d.IsUpdating();
  if (d.Updating) return;
  PaintGuarded([&] {
    AssignWindowFont(SizedCache().Canvas().Font(), Wnd);
    // Rebuilt at every paint: what lies behind the bar changes without the bar hearing of it
    // (a form growing taller over a gradient keeps the bar's size).
    d.BackgroundChanged = true;
    PrepareToolBarCache();
    HDC dc = bar->Canvas().Handle();
    // Client coordinates on the canvas, window coordinates in the cache.
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, d.CacheBitmap->Canvas().Handle(),
           ClientRect.left + rect.left, ClientRect.top + rect.top, SRCCOPY);
    // Windowless controls on the bar are painted over the copied background, and the child windows
    // are told that their parent was updated.
    PaintGraphicControls(dc, bar, {0, 0});
    NotifyChildrenParentUpdated(bar);
    const RECT whole{0, 0, WindowSize.cx, WindowSize.cy};
    // When the client does not fill the window, the non-client border is repainted as well.
    if (!EqualRect(&ClientRect, &whole)) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
  });
}

void TacToolBarVCLWnd::DrawButton(TToolBar* bar, TToolButton* button, UINT& state, TCustomDrawStage stage,
                                  UINT& flags, bool& defaultDraw) {
  if (!SkinActive() || !ToolBar) {
    defaultDraw = true;
    return;
  }
  defaultDraw = false;
  if (stage != cdPrePaint || !button) return;
  // The hot flag comes from HotIndex, which the adapter keeps from the mouse moves it sees in
  // AdapterWndProc.
  if (HotTrackingAllowed() && button->Index() == HotIndex) state |= CDIS_HOT;
  flags |= TBCDRF_NOEDGES | TBCDRF_NOETCHEDEFFECT;
  PaintGuarded([&] {
    RECT r{};
    bar->Perform(TB_GETITEMRECT, static_cast<WPARAM>(button->Index()), reinterpret_cast<LPARAM>(&r));
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || !SkinData->CacheBitmap) return;
    TsSkinManager* manager = Manager();
    // A pressed look shifts the caption and the image one pixel down and to the right.
    const int look = ButtonLook(*button, state), shift = look == 2 ? 1 : 0;
    auto under = NewBitmap24(w, h);
    auto face = NewBitmap24(w, h);
    const POINT inCache{ClientRect.left + r.left, ClientRect.top + r.top};
    // The bare background stays in the first bitmap as source for the section painter and the
    // arrow slices; the second receives everything drawn.
    BitBlt(under->Canvas().Handle(), 0, 0, w, h, SkinData->CacheBitmap->Canvas().Handle(), inCache.x, inCache.y, SRCCOPY);
    BitBlt(face->Canvas().Handle(), 0, 0, w, h, under->Canvas().Handle(), 0, 0, SRCCOPY);
    const int section = SectionIndexByName(manager, "TOOLBUTTON");
    RenderSectionItem(section, "TOOLBUTTON", BitmapSource(*under), true, look, {0, 0, w, h}, {0, 0}, face.get(),
                      manager, -1, -1);
    TCanvas& canvas = face->Canvas();
    canvas.Font().Assign(bar->Font());
    const bool dropDown = button->Style() == tbsDropDown;
    const int arrowWidth = dropDown ? GetSystemMetrics(SM_CXVSCROLL) - 2 : 0;
    const int contentWidth = w - arrowWidth;
    HIMAGELIST images = bar->Images();
    const bool hasImages = ImageCount(images) > 0;
    const int textHeight = CanvasTextExtent(canvas, "A").cy;
    int iw = 0, ih = 0;
    if (hasImages) ImageList_GetIconSize(images, &iw, &ih);
    if (bar->ShowCaptions()) {
      RECT t;
      if (bar->List()) {
        t = {hasImages ? iw + 6 : 1, 2, contentWidth - 2, h - 2};
      } else {
        // Example, not in list mode: icons 16 high, text 13 high, button 38 high give top = (38 -
        // 16 - 16) / 2 + 16 + 3 = 22, so the text sits below the icon.
        const int top = hasImages ? (h - ih - (textHeight + 3)) / 2 + ih + 3 : (h - textHeight) / 2;
        t = {0, top, contentWidth, top + textHeight};
      }
      OffsetRect(&t, shift, shift);
      const int colours = ParentFontSectionIndex(bar, section, manager);
      WriteSectionText(canvas, button->Caption(), true, t, kButtonTextFormat, colours, look != 0, manager);
    }
    const int index = button->ImageIndex();
    if (hasImages && index >= 0 && index < ImageCount(images)) {
      // Hot images are used for hot or pressed looks when the hot list holds that index.
      HIMAGELIST list = look != 0 && index < ImageCount(bar->HotImages()) ? bar->HotImages() : images;
      // Example: a 38-wide drop-down button with 16-wide icons puts the image at x = (38 - 16) / 2
      // + 1 - 8 = 4, clear of the arrow.
      POINT at = bar->List() ? POINT{5, (h - ih) / 2}
                             : POINT{(w - iw) / 2 + 1 - (dropDown ? 8 : 0),
                                     (h - ih - (bar->ShowCaptions() ? textHeight + 3 : 0)) / 2};
      ImageList_Draw(list, index, canvas.Handle(), at.x + shift, at.y + shift, ILD_TRANSPARENT);
    }
    // The arrow is drawn only when the scroll-button-bottom glyph's mask index is valid.
    const int arrow = manager->FixedIndexes.GlyphScrollBtnBottom;
    if (dropDown && MaskIndexValid(manager, arrow)) {
      // The arrow looks pressed while its menu is dropped or the button is down.
      const int arrowLook = (button == DroppedButton || button->Down()) ? 2 : look == 1 ? 1 : 0;
      const int border = MaskIndexByName(manager, section, "TOOLBUTTON", "BORDERSMASK");
      // The arrow part gets its own slices of the TOOLBUTTON border mask, with the bare background
      // as source.
      if (MaskIndexValid(manager, border))
        PaintSkinSlices(face.get(), {contentWidth, 0, w, h}, false, BitmapSource(*under),
                        manager->Masks[static_cast<size_t>(border)], arrowLook, true, manager);
      const TsMaskData& glyph = manager->Masks[static_cast<size_t>(arrow)];
      PaintSkinGlyph(*face, manager, arrow,
                     {contentWidth + 2 + (arrowWidth - MaskStateWidth(glyph) - 3) / 2,
                      (bar->ButtonHeight() - MaskStateHeight(glyph)) / 2},
                     arrowLook);
    }
    // A disabled button is blended with what lies behind the window, taken from its parent's cache
    // at the button's position within the window.
    if (!button->Enabled()) {
      CacheSourceInfo behind;
      WindowParentCacheInfo(Wnd, behind);
      ApplyDisabledWindowLook(*face, behind, {WindowPos.x + inCache.x, WindowPos.y + inCache.y});
    }
    BitBlt(bar->Canvas().Handle(), r.left, r.top, w, h, face->Canvas().Handle(), 0, 0, SRCCOPY);
  });
}

void TacToolBarVCLWnd::RepaintButton(int index) {
  if (!ToolBar || index < 0 || index >= ToolBar->ButtonCount()) return;
  TToolButton* button = ToolBar->Buttons(index);
  if (!button->Visible()) return;
  // The state is rebuilt from the button alone, with no hot flag; DrawButton adds that from
  // HotIndex.
  UINT state = 0, flags = 0;
  if (button->Down()) state |= button->Style() == tbsCheck ? CDIS_CHECKED : CDIS_SELECTED;
  if (!button->Enabled()) state |= CDIS_DISABLED;
  bool defaultDraw = false;
  HDC dc = GetDC(Wnd);
  {
    // The bar's canvas is bound to the window DC only for this draw, before the DC is released.
    efir::CanvasBinding bound(ToolBar->Canvas(), dc);
    DrawButton(ToolBar, button, state, cdPrePaint, flags, defaultDraw);
  }
  ReleaseDC(Wnd, dc);
}

void TacToolBarVCLWnd::NoticeBefore(const TMessage& message) {
  if (message.Msg != CN_NOTIFY) return;
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  // A hot index not below the button count reported at this point is cleared.
  if (header->code == static_cast<UINT>(TBN_DELETINGBUTTON) &&
      HotIndex >= static_cast<int>(SendMessageW(Wnd, TB_BUTTONCOUNT, 0, 0)))
    HotIndex = -1;
  if (header->code == static_cast<UINT>(TBN_DROPDOWN)) {
    const auto* notice = reinterpret_cast<const NMTOOLBARW*>(message.LParam);
    const auto index = static_cast<int>(SendMessageW(Wnd, TB_COMMANDTOINDEX, static_cast<WPARAM>(notice->iItem), 0));
    // The dropped button is remembered and at once repainted with its arrow pressed.
    if (index >= 0 && index < ToolBar->ButtonCount()) {
      DroppedButton = ToolBar->Buttons(index);
      RepaintButton(index);
    }
  }
}

void TacToolBarVCLWnd::NoticeAfter(const TMessage& message) {
  // When the drop-down closes, the hot and dropped states are cleared and that button is
  // repainted.
  if (message.Msg == CN_DROPDOWNCLOSED && DroppedButton) {
    const int index = DroppedButton->Index();
    HotIndex = -1;
    DroppedButton = nullptr;
    RepaintButton(index);
  } else if (message.Msg == CM_MOUSELEAVE && HotTrackingAllowed()) {
    const int hot = HotIndex;
    HotIndex = -1;
    if (hot >= 0 && hot < ToolBar->ButtonCount() && !ToolBar->Buttons(hot)->Down()) RepaintButton(hot);
  }
}

void TacToolBarVCLWnd::AdapterWndProc(TMessage& message) {
  TsCommonData& d = *SkinData;
  const bool skinned = SkinActive();
  // Notices are read before the base, with the skin state read once on entry.
  if (skinned && ToolBar) NoticeBefore(message);
  if (message.Msg == SM_ALPHACMD) {
    const WORD command = SkinSubCommand(message.WParam);
    // A skin removal or refresh from this adapter's manager forgets the dropped button.
    if ((command == SKC_REMOVESKIN || command == SKC_REFRESH) && message.LParam == reinterpret_cast<LPARAM>(Manager()))
      DroppedButton = nullptr;
    if (command == SKC_GETBGINFO) {
      auto* info = reinterpret_cast<BackgroundInfo*>(message.LParam);
      ReadWindowPlacement();
      ClientRectInWindowCoords(Wnd, ClientRect);
      // The background info is filled in window coordinates, then shifted by the client rect's
      // offset within the window.
      d.FillBackgroundInfo(*info, false, Wnd);
      info->OffsetX += ClientRect.left;
      info->OffsetY += ClientRect.top;
      message.Result = 1;
      return;
    }
  }
  if (skinned) {
    switch (message.Msg) {
      case WM_ERASEBKGND:
        // Erasing is answered as done, since DrawBar paints the background.
        message.Result = 1;
        return;
      case WM_NCPAINT:
        if (!SkinChangeAnimating) PaintFrame();
        return;
      case WM_PRINT:
        // Without a framework bar, printing goes to the base.
        if (!ToolBar) break;
        PaintGuarded([&] {
          auto dc = reinterpret_cast<HDC>(message.WParam);
          PrepareToolBarCache();
          {
            efir::gdi::SavedState saved(dc);
            // The frame is copied with the client excluded; the client is then drawn by the
            // window's own paint, offset and clipped to the client.
            ExcludeClipRect(dc, ClientRect.left, ClientRect.top, ClientRect.right, ClientRect.bottom);
            BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, d.CacheBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
          }
          efir::gdi::SavedState saved(dc);
          OffsetViewportOrgEx(dc, ClientRect.left, ClientRect.top, nullptr);
          IntersectClipRect(dc, 0, 0, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top);
          SendMessageW(Wnd, WM_PAINT, message.WParam, 0);
        });
        return;
    }
  }
  TacMainWnd::AdapterWndProc(message);
  // Nothing more when the message came in unskinned, or when the base detached the adapter or
  // removed the skin.
  if (!skinned || Detached || !SkinActive()) return;
  if (ToolBar) NoticeAfter(message);
  switch (message.Msg) {
    case WM_SIZE:
      d.BackgroundChanged = true;
      // A resize rebuilds and repaints the whole bar background.
      RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE);
      break;
    case WM_MOUSEMOVE: {
      if (!HotTrackingAllowed()) break;
      const int index = ButtonAt(PointOf(message.LParam));
      // Moving within the same button or onto a disabled one changes nothing; moving off all
      // buttons gives -1 and unlights the old one.
      if (index == HotIndex || (index >= 0 && !ToolBar->Buttons(index)->Enabled())) break;
      const int old = HotIndex;
      HotIndex = index;
      // The old and new hot buttons are both repainted, skipping -1 and any button that is down.
      for (int i : {old, index})
        if (i >= 0 && i < ToolBar->ButtonCount() && !ToolBar->Buttons(i)->Down()) RepaintButton(i);
      break;
    }
  }
}
