/*
 * Skins standard push buttons, glyph buttons, check and radio boxes and group boxes. Each
 * adapter's AdapterWndProc catches the messages that change a control's look. It forwards them to
 * the replaced procedure with redrawing off, then repaints the cache through its own Paint method.
 * The hot (mouse-over) state lives in the default manager's HotWindow. Mouse moves set it, and a
 * requested leave notice clears it. Group boxes also answer the caption-height query, and after
 * the skin goes they have the parent's background painted behind them.
 */
#include "skin/forms/controls/button_adapters.h"

#include "framework/graphics/bitmap.h"
#include "framework/controls/controls.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/controls/bit_btn_layout.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/textures.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/window_relays.h"

// Set by every check box paint to the style of the box being painted.
DWORD CurrentButtonStyle = 0;

namespace {

DWORD StyleOf(HWND wnd) { return static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE)); }

bool CursorInWindow(HWND wnd) {
  POINT p;
  RECT r;
  return GetCursorPos(&p) && GetWindowRect(wnd, &r) && PtInRect(&r, p);
}

// Sets the background-changed flag so the next paint rebuilds the cache, then paints at once with
// a synchronous WM_PAINT.
void Repaint(TacMainWnd& adapter) {
  adapter.SkinData->BackgroundChanged = true;
  SendMessageW(adapter.Wnd, WM_PAINT, 0, 0);
}

// The parent's background under the window.
CacheSourceInfo Behind(HWND wnd) {
  CacheSourceInfo behind;
  WindowParentCacheInfo(wnd, behind);
  return behind;
}

HWND HotWindowOfDefault() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return manager ? manager->HotWindow : nullptr;
}

// The mouse-over window follows the cursor over an enabled window.
void TrackHotWindow(HWND wnd) {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (!manager || !IsWindowEnabled(wnd)) return;
  const bool inside = CursorInWindow(wnd);
  // HotWindow changes only when it differs from where the cursor is; a disabled window never
  // changes it.
  if (inside && manager->HotWindow != wnd) SetHotWindow(*manager, wnd);
  else if (!inside && manager->HotWindow == wnd) SetHotWindow(*manager, nullptr);
}

// A cursor that jumps off the window in one move leaves no move outside it to notice: the
// hot window asks the system to say when the mouse has left.
void TrackHotWindowLeaving(HWND wnd) {
  TrackHotWindow(wnd);
  // The leave notice is asked for only once this window has become hot.
  if (HotWindowOfDefault() != wnd) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, wnd, 0};
  TrackMouseEvent(&track);
}

void DropHotWindow(HWND wnd) {
  if (TsSkinManager* manager = TsSkinManager::DefaultManager(); manager && manager->HotWindow == wnd)
    SetHotWindow(*manager, nullptr);
}

// A move over the window makes it hot and asks for the leave notice, which drops it again.
void FollowMouseInAndOut(HWND wnd, UINT msg) {
  if (msg == WM_MOUSEMOVE) TrackHotWindowLeaving(wnd);
  else if (msg == WM_MOUSELEAVE) DropHotWindow(wnd);
}

}  // namespace

// Returns the replaced procedure's answer.
LRESULT ForwardWithoutRedraw(TacMainWnd& adapter, TMessage& message) {
  // Redrawing switched on again makes the window visible: a hidden one (its control hidden
  // while it held the keys, which leave it then) would come back shown and take them again.
  if (!IsWindowVisible(adapter.Wnd)) {
    adapter.ForwardToReplacedWndProc(message);
    return message.Result;
  }
  // With redrawing off, the standard procedure's own drawing is suppressed; the caller repaints
  // with the skin afterwards.
  SendMessageW(adapter.Wnd, WM_SETREDRAW, 0, 0);
  adapter.ForwardToReplacedWndProc(message);
  SendMessageW(adapter.Wnd, WM_SETREDRAW, 1, 0);
  return message.Result;
}

// ---- push buttons

int TacBtnWnd::ButtonState() {
  const LRESULT state = SendMessageW(Wnd, BM_GETSTATE, 0, 0);
  // The checks run in order: pushed gives 2 (and drops this button's glow), disabled gives 0,
  // focused or hot gives 1, the default button gives 1, and anything else gives 0.
  if (state & BST_PUSHED) {
    SkinData->ReleaseOwnGlow();
    return 2;
  }
  if (!IsWindowEnabled(Wnd)) return 0;
  if (GetFocus() == Wnd || HotWindowOfDefault() == Wnd) return 1;
  return (StyleOf(Wnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 1 : 0;
}

void TacBtnWnd::PaintButton(TBitmap& cache) {
  TsCommonData& d = *SkinData;
  const int w = WindowSize.cx, h = WindowSize.cy;
  const CacheSourceInfo behind = Behind(Wnd);
  const int state = ButtonState();
  // The face is drawn for the state chosen above, then the corners are let through to the parent's
  // background.
  RenderControlItem(d, behind, true, state, {0, 0, w, h}, WindowPos, &cache, true);
  RestoreAdapterCorners(d, state, *this);

  // The caption and glyph go over the face, and the disabled look goes last so that it covers
  // both.
  PaintCaption(cache);
  PaintGlyph(cache);
  if (!IsWindowEnabled(Wnd)) ApplyDisabledWindowLook(cache, behind, WindowPos);
  // Clears the flag Repaint set, as the cache now matches the button.
  d.BackgroundChanged = false;
}

namespace {

// BS_MULTILINE wraps the caption; otherwise it stays on one line.
UINT WrapFlag(HWND wnd) { return (StyleOf(wnd) & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE; }

}  // namespace

bool TacBtnWnd::Pressed() { return SendMessageW(Wnd, BM_GETSTATE, 0, 0) & BST_PUSHED; }

int TacBtnWnd::CaptionWidthLimit() {
  if (WindowText.empty()) return 0;
  const SIZE glyph = GlyphExtent();
  // Width 80 with a 16-pixel glyph leaves 80 - 2 - 18 = 62. An empty caption leaves 0.
  return std::max<int>(0, WindowSize.cx - 2 - (glyph.cx ? glyph.cx + 2 : 0));
}

SIZE TacBtnWnd::CaptionExtent(TBitmap& cache) {
  // Only measured (DT_CALCRECT), in the cache's font, within the width limit.
  const RECT r = MeasureTextOnDC(cache.Canvas().Handle(), WindowText, {0, 0, CaptionWidthLimit(), 0},
                                 DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_CENTER | WrapFlag(Wnd));
  return {r.right - r.left, r.bottom - r.top};
}

RECT TacBtnWnd::CaptionBounds(TBitmap& cache) {
  const SIZE size = CaptionExtent(cache);
  const int w = WindowSize.cx, h = WindowSize.cy;
  // Centres the caption. Width 80 and text 40 wide give dx 20 and a rect from 19 to 62, with one
  // spare pixel each side; a pushed button shifts it by (1,1).
  const int dx = (w - size.cx) / 2, dy = (h - size.cy) / 2;
  RECT r{dx - 1, dy, w - dx + 2, h - dy};
  if (Pressed()) OffsetRect(&r, 1, 1);
  return r;
}

void TacBtnWnd::PaintCaption(TBitmap& cache) {
  TsCommonData& d = *SkinData;
  TCanvas& canvas = cache.Canvas();
  AssignWindowFont(canvas.Font(), Wnd);
  RECT r = CaptionBounds(cache);
  // Any non-zero button state draws the text as active.
  WriteSkinText(canvas, WindowText, true, r, DT_CENTER | DT_EXPANDTABS | WrapFlag(Wnd), d, ButtonState() != 0);
  const TsGeneralData* section = d.Section();
  // A focus rect is drawn only on an enabled, focused button with a caption whose section has
  // ShowFocus; it sits one pixel outside the text.
  if (IsWindowEnabled(Wnd) && (SendMessageW(Wnd, BM_GETSTATE, 0, 0) & BST_FOCUS) && !WindowText.empty() &&
      section && section->ShowFocus) {
    InflateRect(&r, 1, 1);
    DrawDottedFocusRect(canvas, r);
  }
}

void TacBtnWnd::AdapterWndProc(TMessage& message) {
  // With no active skin the base handles everything.
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  TsCommonData& d = *SkinData;
  switch (message.Msg) {
    case SM_ALPHACMD:
      switch (SkinSubCommand(message.WParam)) {
        case SKC_PARENTUPDATED:
          // Acts only while Updating. Once the data no longer waits, the window, its frame and its
          // children are redrawn at once, and the message goes no further.
          if (!d.Updating) break;
          d.Updating = d.IsUpdating();
          if (!d.Updating) RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
          return;
        case SKC_MOUSEENTER:
          // Ignored (passed on) when already marked over or when another window is hot; a cursor
          // already gone swallows it.
          if (d.MouseOver || HotWindowOfDefault() != Wnd) break;
          if (!CursorInWindow(Wnd)) return;
          d.MouseOver = true;
          d.SetUpdating(false);
          Repaint(*this);
          // The glow is updated after the repaint, once the hot face is in the cache.
          d.UpdateGlow(false, Wnd);
          break;
        case SKC_MOUSELEAVE:
          if (!d.MouseOver) break;
          // Leaving drops the button's glow before the normal face is painted.
          d.ReleaseOwnGlow();
          d.MouseOver = false;
          d.SetUpdating(false);
          Repaint(*this);
          break;
      }
      break;
    case WM_MOVE:
      // A move shows a new part of the parent through a transparent face, or a hot-transparent one
      // while hot, so only then is the cache rebuilt.
      if (const TsGeneralData* s = d.Section(); s && (s->Transparency > 0 || (s->HotTransparency > 0 && d.HotState())))
        Repaint(*this);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A disabled window swallows gaining focus. Losing it clears HasFocus and goes on to the
      // base.
      if (!IsWindowEnabled(Wnd)) {
        if (message.Msg == WM_SETFOCUS) return;
        // Disabled while it held the keys: they leave all the same.
        d.HasFocus = false;
        break;
      }
      // Forwarded first so the standard procedure updates the button's state before HasFocus is
      // set and the skin face is drawn.
      ForwardWithoutRedraw(*this, message);
      d.HasFocus = message.Msg == WM_SETFOCUS;
      Repaint(*this);
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE:
    case BM_SETSTYLE:
      // On a hidden window these go the normal way, with no repaint.
      if (!IsWindowVisible(Wnd)) break;
      ForwardWithoutRedraw(*this, message);
      // The new caption is read only after the standard procedure has stored it.
      if (message.Msg == WM_SETTEXT) ReadWindowText();
      Repaint(*this);
      return;
    case WM_PAINT:
    case WM_PRINT:
      // The skin's colours and font are put on at the first paint.
      if (!LookApplied) ApplySkinLook();
      PaintThroughCache(message, [this](TBitmap& cache) { PaintButton(cache); });
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_UPDATEUISTATE:
      // Answered as done and not forwarded, so only the cached paint ever draws the button.
      message.Result = 1;
      return;
  }
  TacMainWnd::AdapterWndProc(message);
  // Hot tracking follows the base's handling of each mouse move and leave.
  FollowMouseInAndOut(Wnd, message.Msg);
}

// ---- glyph buttons

TBitBtn* TacBitBtnWnd::Owner() const { return dynamic_cast<TBitBtn*>(SkinData->OwnerControl); }

SIZE TacBitBtnWnd::GlyphExtent() {
  // A framework glyph's width is split by NumGlyphs (at least 1): a 64x16 strip of 4 gives 16x16,
  // and no graphic gives 0x0.
  if (TBitBtn* owner = Owner()) {
    if (!owner->Glyph().Graphic()) return {0, 0};
    return {owner->Glyph().Width() / std::max(1, owner->NumGlyphs()), owner->Glyph().Height()};
  }
  // A raw button's size comes from its bitmap image; with no bitmap it is 0x0.
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(Wnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  // The bitmap's own size: its "dimension" is only what someone chose to store, usually 0.
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

int TacBitBtnWnd::CaptionWidthLimit() {
  TBitBtn* owner = Owner();
  // Without a framework owner the push-button rule applies.
  if (!owner) return TacBtnWnd::CaptionWidthLimit();
  if (WindowText.empty()) return 0;
  // A negative margin centres the block: it takes no room at the edges.
  int limit = static_cast<int>(WindowSize.cx) - 2 * std::max(0, owner->Margin());
  const SIZE glyph = GlyphExtent();
  // A glyph above or below the text takes no width, and neither does a glyph of zero height.
  if ((owner->Layout() == blGlyphLeft || owner->Layout() == blGlyphRight) && glyph.cy != 0)
    limit -= glyph.cx + owner->Spacing();
  return std::max(0, limit);
}

RECT TacBitBtnWnd::CaptionBounds(TBitmap& cache) {
  TBitBtn* owner = Owner();
  const SIZE glyph = GlyphExtent();
  RECT r;
  if (owner) {
    const SIZE text = CaptionExtent(cache);
    POINT glyphPos;
    // The caption rect comes from the framework's glyph-and-text layout with the owner's layout
    // and spacing.
    CalcGlyphTextLayout({0, 0, WindowSize.cx, WindowSize.cy}, {glyph.cx, glyph.cy}, {text.cx, text.cy},
                        owner->Layout(), 2, -1, owner->Spacing(), glyphPos, r, 0);
    if (Pressed()) OffsetRect(&r, 1, 1);
  } else {
    r = TacBtnWnd::CaptionBounds(cache);
    // For a raw button the centred caption moves right by half the glyph plus one, making room for
    // the glyph at its left.
    if (glyph.cx) OffsetRect(&r, glyph.cx / 2 + 1, 0);
  }
  return r;
}

RECT TacBitBtnWnd::GlyphBounds(SIZE glyph, SIZE caption, const RECT& captionRect) {
  if (TBitBtn* owner = Owner()) {
    const BitBtnMeasures m{WindowSize.cx, WindowSize.cy, static_cast<int>(glyph.cx), static_cast<int>(glyph.cy),
                           static_cast<int>(caption.cx), static_cast<int>(caption.cy), owner->Layout(), taCenter,
                           -1, owner->Spacing(), glyph.cx != 0 && caption.cx != 0};
    // A pushed framework button's glyph is offset by 2.
    return BitBtnGlyphRect(m, Pressed() ? 2 : 0, false);
  }
  if (!glyph.cx) return {};
  const int top = (WindowSize.cy - glyph.cy) / 2 + (Pressed() ? 1 : 0);
  // The glyph ends 2 pixels left of the caption and is centred vertically (one lower when pushed):
  // caption left 30 with glyph 16 gives columns 12 to 28.
  return {captionRect.left - 2 - glyph.cx, top, captionRect.left - 2, top + glyph.cy};
}

void TacBitBtnWnd::PaintGlyph(TBitmap& cache) {
  TBitBtn* owner = Owner();
  auto* glyph = owner ? dynamic_cast<TBitmap*>(owner->Glyph().Graphic()) : nullptr;
  // Only a framework owner's bitmap glyph is drawn here.
  if (!glyph) return;
  // Changes the owner's own glyph to 24 bits when it is device-dependent.
  if (glyph->PixelFormat() == pfDevice) glyph->SetPixelFormat(pf24bit);
  const RECT at = GlyphBounds(GlyphExtent(), WindowText.empty() ? SIZE{} : CaptionExtent(cache), CaptionBounds(cache));
  // A single 32-bit glyph is drawn through a PNG to keep its alpha; strips and other formats go
  // through the state effects.
  if (owner->NumGlyphs() == 1 && glyph->PixelFormat() == pf32bit) {
    TPNGGraphic png;  // keeps the glyph's alpha
    png.Assign(*glyph);
    cache.Canvas().Draw(at.left, at.top, png);
    return;
  }
  DrawGlyphEffects(glyph, &cache, at, owner->NumGlyphs(), IsWindowEnabled(Wnd), 0, ButtonState(), 0, Pressed() ? 1 : 0);
}

// ---- check boxes and radio buttons

namespace {

bool IsRadio(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Indeterminate takes BOXGRAYED even for a radio button. Otherwise the radio or box mask is picked
// by the checked state, looked up in GLOBALINFO.
int GlyphMask(TsSkinManager* manager, HWND wnd, DWORD style) {
  const LRESULT check = SendMessageW(wnd, BM_GETCHECK, 0, 0);
  const char* name = check == BST_INDETERMINATE ? "BOXGRAYED"
                     : IsRadio(style)           ? (check == BST_CHECKED ? "RADIOCHECKED" : "RADIOUNCHECKED")
                                                : (check == BST_CHECKED ? "BOXCHECKED" : "BOXUNCHECKED");
  const int global = SectionIndexByName(manager, "GLOBALINFO");
  return MaskIndexByName(manager, global, "GLOBALINFO", name);
}

}  // namespace

void TacCheckBoxWnd::PaintCheckBox(TBitmap& cache) {
  TsCommonData& d = *SkinData;
  TsSkinManager* manager = Manager();
  const int w = WindowSize.cx, h = WindowSize.cy;
  // Read once per paint and also stored in the global.
  const DWORD style = CurrentButtonStyle = StyleOf(Wnd);
  const CacheSourceInfo behind = Behind(Wnd);
  RenderControlItem(d, behind, true, d.HotState() ? 1 : 0, {0, 0, w, h}, WindowPos, &cache, true);

  const int mask = GlyphMask(manager, Wnd, style);
  // 16x16 is used when the skin has no such mask.
  SIZE glyph{16, 16};
  if (MaskIndexValid(manager, mask)) {
    const TsMaskData& m = manager->Masks[static_cast<size_t>(mask)];
    glyph = {MaskStateWidth(m), MaskStateHeight(m)};
  }
  const bool leftText = style & BS_LEFTTEXT;
  const int top = (h - glyph.cy) / 2;
  // BS_LEFTTEXT puts the glyph at the right edge; otherwise it sits at the left.
  const RECT glyphRect = leftText ? RECT{w - glyph.cx, top, w, top + glyph.cy} : RECT{0, top, glyph.cx, top + glyph.cy};
  const LRESULT buttonState = SendMessageW(Wnd, BM_GETSTATE, 0, 0);

  TCanvas& canvas = cache.Canvas();
  if (!WindowText.empty()) {
    AssignWindowFont(canvas.Font(), Wnd);
    const int available = w - (glyph.cx + 2);
    const bool multiline = style & BS_MULTILINE;
    RECT text = MeasureTextOnDC(canvas.Handle(), WindowText, {0, 0, available, 0},
                                DT_CALCRECT | (multiline ? DT_WORDBREAK : DT_SINGLELINE));
    const int tw = text.right - text.left, th = text.bottom - text.top;
    // Centred vertically; text taller than the window starts at 0.
    const int textTop = std::max((h - th) / 2, 0);
    RECT r;
    if (leftText) {
      r = {2, textTop, tw + 2, h - textTop};
    } else {
      // The text starts at glyph width plus 4, so a 13-pixel glyph gives x 17; the rect then moves
      // up one pixel (and left one when multiline).
      const int x = w - available + 2;
      r = {x, textTop, x + tw, h - textTop};
      OffsetRect(&r, multiline ? -1 : 0, -1);
    }
    WriteSkinText(canvas, WindowText, true, r, multiline ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE, d, d.HotState());
    // The focus rect surrounds the text, one pixel wider on each side.
    if (buttonState & BST_FOCUS) {
      InflateRect(&r, 1, 0);
      DrawDottedFocusRect(canvas, r);
    }
  }
  if (MaskIndexValid(manager, mask) && cache.Width() >= 1) {
    // The glyph shows 2 while pushed, 1 while focused or hot, and 0 otherwise.
    const int glyphState = (buttonState & BST_PUSHED) ? 2 : (buttonState & BST_FOCUS) || HotWindowOfDefault() == Wnd ? 1 : 0;
    CacheSourceInfo self;
    // The cache is its own source, so the mask blends over the face just drawn.
    MakeCacheSourceInfo(&cache, 0, 0, self);
    PaintMaskFrame(&cache, {glyphRect.left, glyphRect.top}, glyphState, 1, manager->Masks[static_cast<size_t>(mask)], self);
  }
  if (!IsWindowEnabled(Wnd)) ApplyDisabledWindowLook(cache, behind, WindowPos);
  d.BackgroundChanged = false;
}

void TacCheckBoxWnd::AdapterWndProc(TMessage& message) {
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  // Paints at once, without marking the background changed.
  auto paint = [this] { SendMessageW(Wnd, WM_PAINT, 0, 0); };
  switch (message.Msg) {
    case SM_ALPHACMD:
      // Hovering changes the face, then the command still reaches the base.
      if (SkinSubCommand(message.WParam) == SKC_MOUSEENTER || SkinSubCommand(message.WParam) == SKC_MOUSELEAVE) {
        SkinData->MouseOver = SkinSubCommand(message.WParam) == SKC_MOUSEENTER;
        SkinData->SetUpdating(false);
        paint();
      }
      break;
    case WM_NCPAINT:
    case WM_ERASEBKGND:
      // Swallowed with the result left as it was; the whole look comes from WM_PAINT.
      return;
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_SETTEXT:
      if (!IsWindowVisible(Wnd)) break;
      ForwardWithoutRedraw(*this, message);
      if (message.Msg == WM_SETTEXT) ReadWindowText();
      paint();
      return;
    case WM_PAINT:
    case WM_PRINT:
      // The parent is told before the child paints.
      SendSkinCommandToWindow(GetParent(Wnd), SKC_CHILDPAINTING, 0);
      // A hidden box is drawn only into a DC given in WParam; otherwise its paint is only
      // validated.
      if (IsWindowVisible(Wnd) || message.WParam)
        PaintThroughCache(message, [this](TBitmap& cache) { PaintCheckBox(cache); });
      else
        ValidateRect(Wnd, nullptr);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ForwardWithoutRedraw(*this, message);
      paint();
      return;
  }
  TacMainWnd::AdapterWndProc(message);
  // Hit tests keep the hot state in step with the cursor.
  if (message.Msg == WM_NCHITTEST) TrackHotWindow(Wnd);
  FollowMouseInAndOut(Wnd, message.Msg);
  // Space pushes the box, so it is repainted to show that.
  if (message.Msg == WM_KEYDOWN && message.WParam == VK_SPACE) paint();
}

// ---- group boxes

RECT TacGroupBoxWnd::CaptionRect() {
  TBitmap& cache = SizedCache();
  AssignWindowFont(cache.Canvas().Font(), Wnd);
  const RECT text = MeasureTextOnDC(cache.Canvas().Handle(), WindowText, {0, 0, 0, 0}, DT_CALCRECT | DT_CENTER);
  const int w = text.right - text.left, h = text.bottom - text.top;
  // The caption starts at x 6, its right edge at text width plus 14 (at most the window width
  // minus 1), and its height the text's (at least 4) plus 2. Text 50x13 in a 200-wide box gives
  // {6,0,64,15}.
  return {6, 0, w + 14 > WindowSize.cx ? WindowSize.cx - 1 : w + 14, std::max(4, h) + 2};
}

void TacGroupBoxWnd::PaintGroupBox(TBitmap& cache) {
  TsCommonData& d = *SkinData;
  const int w = WindowSize.cx, h = WindowSize.cy;
  const RECT caption = CaptionRect();
  const int band = caption.bottom - caption.top;
  const CacheSourceInfo behind = Behind(Wnd);
  HDC dc = cache.Canvas().Handle();
  // The caption band shows the parent's background, copied from its cache when ready, else its
  // fill colour.
  if (behind.Ready && behind.Bitmap)
    BitBlt(dc, 0, 0, w, band, behind.Bitmap->Canvas().Handle(), WindowPos.x + behind.X, WindowPos.y + behind.Y, SRCCOPY);
  else
    FillRectSolid(dc, {0, 0, w, band}, behind.FillColor);
  // The frame starts half a band down, so its top line runs through the caption's middle.
  RenderControlItem(d, behind, true, 0, {0, band / 2, w, h}, {WindowPos.x, WindowPos.y}, &cache, true);
  if (!WindowText.empty()) {
    // The parent's background goes back under the caption, hiding the frame line there before the
    // text is written.
    const RECT under{caption.left, caption.top, caption.right, caption.bottom};
    if (behind.Ready && behind.Bitmap)
      BitBlt(dc, under.left, under.top, under.right - under.left, band, behind.Bitmap->Canvas().Handle(),
             WindowPos.x + behind.X + under.left, WindowPos.y + behind.Y + under.top, SRCCOPY);
    else
      FillRectSolid(dc, under, behind.FillColor);
    WriteSkinText(cache.Canvas(), WindowText, IsWindowEnabled(Wnd), caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                  d, false);
  }
  d.BackgroundChanged = false;
}

void TacGroupBoxWnd::EraseFromCache(const TMessage& message) {
  ReadWindowPlacement();
  TBitmap& cache = SizedCache();
  if (SkinData->BackgroundChanged) PaintGroupBox(cache);
  if (SkinData->BackgroundChanged) return;
  auto dc = reinterpret_cast<HDC>(message.WParam);
  const RECT whole{0, 0, WindowSize.cx, WindowSize.cy};
  // The cache is copied when reusable; otherwise the window's background colour is filled.
  if (SkinData->CacheReusable()) BitBlt(dc, 0, 0, whole.right, whole.bottom, cache.Canvas().Handle(), 0, 0, SRCCOPY);
  else FillRectSolid(dc, whole, WindowBackgroundColor(Wnd));
}

void TacGroupBoxWnd::PaintBox(const TMessage& message) {
  ReadWindowPlacement();
  PAINTSTRUCT ps;
  const bool painting = message.Msg == WM_PAINT;
  if (painting) BeginPaint(Wnd, &ps);
  TsCommonData& d = *SkinData;
  // While updating nothing is drawn, but BeginPaint/EndPaint still run so the paint is validated.
  d.Updating = d.IsUpdating();
  if (!d.Updating) {
    // The DC in WParam is used only when LParam is 1, as the WM_PRINT path sets it; otherwise the
    // window DC is used.
    const bool given = message.WParam && message.LParam == 1;
    HDC dc = given ? reinterpret_cast<HDC>(message.WParam) : GetWindowDC(Wnd);
    TBitmap& cache = SizedCache();
    PaintGroupBox(cache);
    efir::gdi::SavedState saved(dc);
    if (DialogMode) {
      // A standard dialog paints the inside itself, round its own controls.
      const RECT caption = CaptionRect();
      TsSkinManager* manager = Manager();
      const int border = d.BorderMaskIndex;
      // The inside below the caption and within the border widths is left to the dialog.
      ExcludeClipRect(dc, MaskBorderLeft(manager, border), caption.bottom - caption.top,
                      WindowSize.cx - MaskBorderRight(manager, border), WindowSize.cy - MaskBorderBottom(manager, border));
    }
    CopyCacheExceptWindows(Wnd, d, {}, 0, 0, dc, {0, 0, WindowSize.cx, WindowSize.cy});
    // A framework owner's windowless graphic controls are drawn over the copy.
    if (auto* owner = dynamic_cast<TWinControl*>(d.OwnerControl)) PaintGraphicControls(dc, owner, {0, 0});
    if (!given) ReleaseDC(Wnd, dc);
  }
  if (painting) EndPaint(Wnd, &ps);
  // Children are told only after a completed paint.
  if (!d.Updating) NotifyChildWindowsParentUpdated(Wnd);
}

namespace {

// Timer id of the fill that runs after the skin is removed.
constexpr UINT_PTR kFillBehindTimer = 0x4742;

// The parent's own background painted over the whole box (the parent erasing into the box's
// DC, moved to the box's place), then the box's frame and caption over it. Nothing when a skin
// paints the box again by now.
void CALLBACK FillBehindGroupBox(HWND box, UINT, UINT_PTR id, DWORD) {
  // One-shot: the timer is killed before anything else.
  KillTimer(box, id);
  HWND parent = GetParent(box);
  // Skipped for a box without a parent, a hidden one, or one that has an adapter again.
  if (!parent || !IsWindowVisible(box) || AdapterOfWindow(box)) return;
  POINT at{0, 0};
  MapWindowPoints(box, parent, &at, 1);
  HDC dc = GetDC(box);
  // The origin moves by the box's place in the parent, so the parent's erase lands where the box
  // sits.
  SetViewportOrgEx(dc, -at.x, -at.y, nullptr);
  SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(box, dc);
  // The box then redraws its own standard frame and caption over the fill.
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

}  // namespace

void TacGroupBoxWnd::RestoreStdLook() {
  TacMainWnd::RestoreStdLook();
  // After the messages of the removal: the parent may still have the skin's colour now.
  if (IsWindow(Wnd)) SetTimer(Wnd, kFillBehindTimer, 0, FillBehindGroupBox);
}

void TacGroupBoxWnd::AdapterWndProc(TMessage& message) {
  // Without the skin the framework paints the box again, its background included (the
  // manager may already be marked inactive when the removal arrives).
  if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_REMOVESKIN) GiveOpaqueBack();
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case SM_ALPHACMD:
      // Answers with the caption band's height.
      if (SkinSubCommand(message.WParam) == SKC_GETCAPTIONHEIGHT) {
        const RECT r = CaptionRect();
        message.Result = r.bottom - r.top;
        return;
      }
      break;
    case WM_PARENTNOTIFY:
      TacMainWnd::AdapterWndProc(message);
      // A control created inside the box later is adapted by the form's control adapter.
      if (LOWORD(message.WParam) == WM_CREATE) NotifyParentFormOfChange(SkinData->OwnerControl);
      return;
    case WM_SETTEXT:
      ForwardToReplacedWndProc(message);
      ReadWindowText();
      // New text means a new caption width, so the cache is rebuilt and the window redrawn.
      SkinData->BackgroundChanged = true;
      RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      // The framework's own erase (the DC in both parameters) gets the picture at once.
      if (!DialogMode && message.WParam == static_cast<WPARAM>(message.LParam)) PaintGuarded([&] { EraseFromCache(message); });
      return;
    case WM_NCPAINT:
      // In a dialog the frame is part of the client paint, so WM_NCPAINT is swallowed.
      if (DialogMode) {
        message.Result = 1;
        return;
      }
      break;
    case WM_PAINT:
    case WM_PRINT:
      if (message.Msg == WM_PRINT) {
        SkinData->BackgroundChanged = true;
        // Printing forces a fresh cache and sets LParam to 1 so PaintBox draws into the given DC.
        message.LParam = 1;
      }
      PaintGuarded([&] { PaintBox(message); });
      // Answers 0 after painting, for WM_PAINT and WM_PRINT alike.
      message.Result = 0;
      return;
  }
  TacMainWnd::AdapterWndProc(message);
}
