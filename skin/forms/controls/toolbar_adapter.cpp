/*
 * Paints raw tool bars from the skin and leaves their behaviour to the bar. Everything is drawn
 * from one picture of the whole window, SkinData's CacheBitmap, which PrepareToolBarCache rebuilds
 * when the background is marked changed or the window size no longer matches. On WM_PAINT a copy
 * of the cache gets each button (section face, image, text, or a divider for a separator) and its
 * client part is blitted to the window. On WM_NCPAINT the cache is copied to the bands outside the
 * client area. Size and position changes mark the background changed and force a frame repaint.
 */
#include "skin/forms/controls/toolbar_adapter.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/window_relays.h"

namespace {


// The buttons' section: a skin without it leaves them on the bar's own picture.
constexpr char kButtonSection[] = "TOOLBUTTON";

// The first call asks only for the text length; zero or a negative answer (no text, or no such
// command) gives an empty string. The buffer is one longer than that length to hold the
// terminator, and the returned string stops at the first null.
std::wstring ButtonText(HWND bar, int command) {
  const LRESULT length = SendMessageW(bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), 0);
  if (length <= 0) return {};
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
  SendMessageW(bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

}  // namespace

// Grows the first line one word at a time, with `end` marking the last space whose prefix still
// fits. Example: for "Open recent file" with a width that fits "Open recent" but not the whole
// caption, the loop stops at the second space and gives {"Open recent", "file"}. The second part
// is not measured, so it may be wider than `width`; PaintText ellipsizes it.
std::pair<std::wstring, std::wstring> SplitToolButtonCaption(const std::wstring& caption,
                                                             const std::function<int(const std::wstring&)>& measure,
                                                             int width) {
  if (measure(caption) <= width) return {caption, std::wstring()};
  size_t end = caption.find(L' ');
  if (end == std::wstring::npos) return {caption, std::wstring()};
  // The first line takes words while they fit, and always the first one.
  for (size_t next = caption.find(L' ', end + 1); next != std::wstring::npos; next = caption.find(L' ', next + 1)) {
    if (measure(caption.substr(0, next)) > width) break;
    end = next;
  }
  // The space at `end` is dropped: the second part starts one character after it.
  return {caption.substr(0, end), caption.substr(end + 1)};
}

void TacToolBarWnd::PrepareToolBarCache() {
  // WindowSize has to be current before the size check below compares it with the cache.
  ReadWindowPlacement();
  TsCommonData& d = *SkinData;
  const bool sized = d.CacheBitmap && d.CacheBitmap->Width() == WindowSize.cx && d.CacheBitmap->Height() == WindowSize.cy;
  if (!d.BackgroundChanged && sized) return;
  // Also set when only the size differs, so that the renderer treats the cache as stale and draws
  // it again.
  d.BackgroundChanged = true;
  ClientRectInWindowCoords(Wnd, ClientRect);
  RenderWindowBackgroundCache(d, Wnd, false);
  RestoreAdapterCorners(d, 0, *this);
  d.BackgroundChanged = false;
}

// Disabled wins over pressed, and pressed wins over hot. The hot test moves the button rectangle
// from window to screen coordinates by WindowRect's origin and compares it with the cursor. If
// GetCursorPos fails the button counts as normal.
int TacToolBarWnd::ButtonState(const TBBUTTON& button, const RECT& rect) const {
  if (!(button.fsState & TBSTATE_ENABLED)) return 0;
  if (button.fsState & TBSTATE_PRESSED) return 2;
  POINT cursor;
  RECT screen = rect;
  OffsetRect(&screen, WindowRect.left, WindowRect.top);
  return GetCursorPos(&cursor) && PtInRect(&screen, cursor) ? 1 : 0;
}

// Draws nothing when the skin has no DIVIDER borders mask. The line is a 4-pixel-wide strip in the
// separator's middle, 2 pixels in from top and bottom, in the face bitmap's own coordinates.
// `rect` only supplies the size: an 8x22 separator gets {3, 2, 7, 20}.
void TacToolBarWnd::PaintSeparator(const RECT& rect, TBitmap& button) {
  TsSkinManager* manager = Manager();
  const int divider = SectionIndexByName(manager, "DIVIDER");
  if (!MaskIndexValid(manager, MaskIndexByName(manager, divider, "DIVIDER", "BORDERSMASK"))) return;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const RECT line{w / 2 - 1, 2, w / 2 + 3, h - 2};
  RenderSectionItem(divider, "DIVIDER", BitmapSource(button), true, 0, line, {line.left, line.top}, &button, manager,
                    -1, -1);
}

// imageSize is cleared first, so the caller sees 0x0 when the bar has no image list or the button
// has no image (negative iBitmap); PaintText then gives the text the full height. The image is
// centred across the face and placed 4 pixels from the top, both moved by `shift` when pressed.
void TacToolBarWnd::PaintImage(const TBBUTTON& button, int state, int shift, TBitmap& target, SIZE& imageSize) {
  imageSize = {};
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Wnd, TB_GETIMAGELIST, 0, 0));
  if (button.iBitmap < 0 || !images) return;
  int iw = 0, ih = 0;
  ImageList_GetIconSize(images, &iw, &ih);
  imageSize = {iw, ih};
  // CLR_NONE makes the image list draw without a background fill, over the skinned face.
  ImageList_SetBkColor(images, CLR_NONE);
  const int w = target.Width(), h = target.Height();
  int x = shift + (w - iw) / 2;
  TsSkinManager* manager = Manager();
  const int arrow = manager->FixedIndexes.GlyphScrollBtnBottom;
  // A whole-dropdown button gets the skin's scroll-down glyph at its right edge, 2 pixels in and
  // centred vertically, and its image is centred again in the width left beside the glyph.
  if ((button.fsStyle & BTNS_WHOLEDROPDOWN) && MaskIndexValid(manager, arrow)) {
    const TsMaskData& mask = manager->Masks[static_cast<size_t>(arrow)];
    const int aw = MaskStateWidth(mask), ah = MaskStateHeight(mask);
    PaintSkinGlyph(target, manager, arrow, {w + shift - aw - 2, shift + (h - ah) / 2}, state);
    x = shift + (w - iw - aw) / 2;
  }
  ImageList_Draw(images, button.iBitmap, target.Canvas().Handle(), x, shift + 4, ILD_NORMAL);
}

// The text area starts 2 pixels below the image when there is one, or at the top inset when there
// is none. A one-line caption is centred and ellipsized. A split caption puts its first line in a
// band one text height tall, centred, and the rest below it with an ellipsis.
void TacToolBarWnd::PaintText(const TBBUTTON& button, int state, int shift, int imageHeight, TBitmap& target) {
  const std::wstring caption = ButtonText(Wnd, button.idCommand);
  if (caption.empty()) return;
  TCanvas& canvas = target.Canvas();
  AssignWindowFont(canvas.Font(), Wnd);
  SetBkMode(canvas.Handle(), TRANSPARENT);
  const int w = target.Width(), h = target.Height();
  const RECT area{shift + 2, shift + 2 + (imageHeight ? imageHeight + 2 : 0), w - 2 + shift, h - 2 + shift};
  TsSkinManager* manager = Manager();
  const TsGeneralData* own = SkinData->Section();
  const bool enabled = button.fsState & TBSTATE_ENABLED;
  auto write = [&](const std::wstring& text, RECT r, UINT format) {
    // Hot and pressed buttons take the TOOLBUTTON section's text look when the button's section
    // data exists and does not set GiveOwnFont; normal buttons, and the other cases, write with
    // the bar's own skin data.
    if (state != 0 && own && !own->GiveOwnFont)
      WriteSectionText(canvas, text, enabled, r, format, SectionIndexByName(manager, kButtonSection), true, manager);
    else
      WriteSkinText(canvas, text, enabled, r, format, *SkinData, state != 0);
  };
  const auto [first, second] = SplitToolButtonCaption(
      caption, [&](const std::wstring& s) { return CanvasTextWidth(canvas, s); }, area.right - area.left);
  if (second.empty()) return write(first, area, DT_END_ELLIPSIS | DT_SINGLELINE | DT_CENTER | DT_WORDBREAK);
  TEXTMETRICW metrics{};
  // The line height comes from the window font that was just assigned to this canvas.
  GetTextMetricsW(canvas.Handle(), &metrics);
  const RECT top{area.left, area.top, area.right, area.top + metrics.tmHeight};
  write(first, top, DT_CENTER);
  write(second, {area.left, top.bottom, area.right, area.bottom}, DT_END_ELLIPSIS);
}

// Each button is built in its own w x h bitmap, seeded from the cache at the button's place so
// that skin parts drawn with see-through areas sit on the bar's background, then copied onto
// `target` at the same place. Zero-sized rectangles and indexes the bar does not know are skipped.
void TacToolBarWnd::PaintButton(int index, const RECT& rect, TBitmap& target) {
  TBBUTTON button{};
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0 || !SendMessageW(Wnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
    return;
  // Needs the cache to exist: PaintClient calls PrepareToolBarCache before any button is painted.
  TBitmap& cache = *SkinData->CacheBitmap;
  auto face = NewBitmap24(w, h);
  BitBlt(face->Canvas().Handle(), 0, 0, w, h, cache.Canvas().Handle(), rect.left, rect.top, SRCCOPY);
  if (button.fsStyle & BTNS_SEP) {
    PaintSeparator(rect, *face);
  } else {
    // A pressed button moves its image and text one pixel right and down.
    const int state = ButtonState(button, rect), shift = state == 2 ? 1 : 0;
    TsSkinManager* manager = Manager();
    RenderSectionItem(SectionIndexByName(manager, kButtonSection), kButtonSection, BitmapSource(*face), true, state,
                      {0, 0, w, h}, {0, 0}, face.get(), manager, -1, -1);
    SIZE image{};
    PaintImage(button, state, shift, *face, image);
    PaintText(button, state, shift, image.cy, *face);
    // A disabled button is faded by blending the cache's untouched picture of that spot into the
    // face with factor 0.4.
    if (!(button.fsState & TBSTATE_ENABLED))
      CopyBlendedRect(face.get(), 0, 0, &cache, {rect.left, rect.top, rect.right - 1, rect.bottom - 1}, 0.4, kNoKeyColor);
  }
  BitBlt(target.Canvas().Handle(), rect.left, rect.top, w, h, face->Canvas().Handle(), 0, 0, SRCCOPY);
}

// BeginPaint and EndPaint are paired on every path, so the update region is validated even while
// the skin is updating and nothing is drawn. Buttons are drawn onto a copy, so the cache keeps the
// bare background for the next paint.
void TacToolBarWnd::PaintClient(const TMessage& message) {
  PAINTSTRUCT ps;
  BeginPaint(Wnd, &ps);
  TsCommonData& d = *SkinData;
  d.Updating = d.IsUpdating();
  if (!d.Updating) {
    PaintGuarded([&] {
      PrepareToolBarCache();
      TBitmap& cache = *d.CacheBitmap;
      auto picture = NewBitmap24(cache.Width(), cache.Height());
      BitBlt(picture->Canvas().Handle(), 0, 0, cache.Width(), cache.Height(), cache.Canvas().Handle(), 0, 0, SRCCOPY);
      const auto count = static_cast<int>(SendMessageW(Wnd, TB_BUTTONCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!SendMessageW(Wnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        // TB_GETITEMRECT gives client coordinates; ClientRect's origin moves them into the window
        // coordinates the cache uses.
        OffsetRect(&r, ClientRect.left, ClientRect.top);
        PaintButton(i, r, *picture);
      }
      // A DC in WParam is drawn into directly; otherwise a client DC is fetched and then released
      // below. The client part of the picture goes to the DC's origin.
      HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : GetDC(Wnd);
      BitBlt(dc, 0, 0, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top,
             picture->Canvas().Handle(), ClientRect.left, ClientRect.top, SRCCOPY);
      if (!message.WParam) ReleaseDC(Wnd, dc);
    });
  }
  EndPaint(Wnd, &ps);
}

// Also skips drawing while the parent answers SKC_ISUPDATING.
void TacToolBarWnd::PaintFrame() {
  TsCommonData& d = *SkinData;
  d.Updating = WindowAcknowledgesSkinCommand(GetParent(Wnd), SKC_ISUPDATING) || d.IsUpdating();
  if (d.Updating) return;
  PaintGuarded([&] {
    PrepareToolBarCache();
    const RECT whole{0, 0, WindowSize.cx, WindowSize.cy};
    // A ClientRect that covers the whole window means there are no non-client bands to paint.
    if (EqualRect(&ClientRect, &whole)) return;
    // Every non-client band, the divider line above a bar as much as a sunken edge.
    HDC dc = GetWindowDC(Wnd);
    {
      efir::gdi::SavedState saved(dc);
      // With the client area clipped out, the full-window blit changes only the bands; SavedState
      // restores the DC before it is released.
      ExcludeClipRect(dc, ClientRect.left, ClientRect.top, ClientRect.right, ClientRect.bottom);
      BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, d.CacheBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
    }
    ReleaseDC(Wnd, dc);
  });
}

// With the skin off, every message goes to the base procedure.
void TacToolBarWnd::AdapterWndProc(TMessage& message) {
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  TsCommonData& d = *SkinData;
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Reports the background as erased without drawing, because WM_PAINT covers the client area
      // from the cache.
      message.Result = 1;
      return;
    case WM_SIZE:
    // The background is marked changed before the base handles the move or size, and WM_NCPAINT is
    // sent afterwards so the bands are repainted from a rebuilt cache.
    case WM_WINDOWPOSCHANGED:
      d.BackgroundChanged = true;
      TacMainWnd::AdapterWndProc(message);
      SendMessageW(Wnd, WM_NCPAINT, 1, 0);
      return;
    case WM_PAINT:
      // An invisible bar's WM_PAINT falls through to the base procedure.
      if (!IsWindowVisible(Wnd)) break;
      PaintClient(message);
      return;
    case WM_NCPAINT:
      PaintFrame();
      return;
    case SM_ALPHACMD:
      // Only a parent-updated command that arrives while updating is handled here: it ends the
      // updating state and redraws the bar, its frame and its children at once. Any other command
      // falls through.
      if (SkinSubCommand(message.WParam) != SKC_PARENTUPDATED || !d.IsUpdating()) break;
      d.SetUpdating(false);
      RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return;
  }
  TacMainWnd::AdapterWndProc(message);
}
