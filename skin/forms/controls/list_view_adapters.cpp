/*
 * Skins the list view and the tree view by writing the skin's colours into the control through get
 * and set message pairs, and giving the window's own colours back on restore. The list view also
 * takes over its child header's window procedure through two window properties. HeaderProc finds
 * the adapter through the owner property and hands it each message. HeaderWndProc paints the
 * columns in report view and tracks the hot and pressed column indexes. In any other case a
 * message goes to the previous procedure kept in the second property. The list also turns a
 * skinned thumb drag into LVM_SCROLL calls in pixels, and the tree fills its own background on
 * erase.
 */
#include "skin/forms/controls/list_view_adapters.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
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
#include "framework/core/messages.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/scroll/scroll_engine.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

// On a hooked header: the list-view adapter that paints it, and the procedure ours replaced
// (kept while our procedure is anywhere in the header's chain).
constexpr wchar_t kHeaderOwnerProperty[] = L"ACSBSC.HEADER";
constexpr wchar_t kHeaderPrevProperty[] = L"ACSBSC.HEADERPREV";

// Without a stored procedure the header falls back to DefWindowProcW. The properties are removed
// on WM_NCDESTROY after the previous procedure has run, because a window's properties must be
// removed before it is gone.
LRESULT CallPreviousHeaderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropW(wnd, kHeaderPrevProperty));
  const LRESULT result =
      previous ? CallWindowProcW(previous, wnd, msg, wParam, lParam) : DefWindowProcW(wnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    RemovePropW(wnd, kHeaderOwnerProperty);
    RemovePropW(wnd, kHeaderPrevProperty);
  }
  return result;
}

LRESULT CALLBACK HeaderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* owner = static_cast<TacListViewWnd*>(GetPropW(wnd, kHeaderOwnerProperty));
  // With no owner, or a detached one, the header works as if never hooked, although HeaderProc
  // stays in its chain; otherwise the owner's result, starting at 0, is returned.
  if (!owner || owner->Detached) return CallPreviousHeaderProc(wnd, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  owner->HeaderWndProc(message);
  return message.Result;
}

constexpr UINT kListHeaderTextFormat = DT_END_ELLIPSIS | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;

// Sets a list or tree colour when it differs: every set restyles what the control draws.
void SetListColour(HWND wnd, UINT get, UINT set, TColor colour) {
  if (static_cast<TColor>(SendMessageW(wnd, get, 0, 0)) != colour) SendMessageW(wnd, set, 0, static_cast<LPARAM>(colour));
}

TColor ListColour(HWND wnd, UINT get) { return static_cast<TColor>(SendMessageW(wnd, get, 0, 0)); }

// The skin's colour into a list or tree, the window's own noted.
void WriteListColour(HWND wnd, TListColour& colour, TColor value) {
  // Written receives the window's present colour alongside the skin's value, and reads the count
  // of set messages through a callback, so it can tell a colour the program set from one the skin
  // wrote.
  colour.Written.Write(ListColour(wnd, colour.Get), value, [&colour]() -> TWriteCount { return colour.Writes; },
                       [&] { SetListColour(wnd, colour.Get, colour.Set, value); });
}

// The window's own colour back while it is still the skin's.
void GiveListColourBack(HWND wnd, TListColour& colour) {
  // An empty optional leaves the window's colour as it is.
  if (const std::optional<TColor> own = colour.Written.TakeOwn(ListColour(wnd, colour.Get), colour.Writes))
    SetListColour(wnd, colour.Get, colour.Set, *own);
}

}  // namespace

// ---- list view

TacListViewWnd::TacListViewWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacEditWnd(wnd, skinData, manager, section) {
  // Hooks a header that already exists; one created later, as when the list switches to report
  // view, is caught on WM_PARENTNOTIFY. FindWindowExW gives null when there is none, and
  // HookHeader ignores null.
  if (wnd) HookHeader(FindWindowExW(wnd, nullptr, WC_HEADERW, nullptr));
}

TacListViewWnd::~TacListViewWnd() { UnhookHeader(); }

void TacListViewWnd::RestoreStdLook() {
  if (IsWindow(Wnd)) {
    // Given here with or without an owner control: a control given its colour back does not
    // write it into the window.
    for (TListColour* colour : {&bkColour_, &textBkColour_, &textColour_}) GiveListColourBack(Wnd, *colour);
  }
  // The handle is kept before UnhookHeader clears HeaderWnd, so the empty header can still be
  // cleared once its procedure is given back.
  HWND header = HeaderWnd;
  UnhookHeader();
  ClearEmptyHeader(header);
  TacEditWnd::RestoreStdLook();
}

// A header with no columns paints nothing of its own, so the band the skin drew would stay: it
// shows what a list never skinned shows there, the list's background.
void TacListViewWnd::ClearEmptyHeader(HWND header) const {
  // Only a header that still exists and has no columns is filled.
  if (!header || !IsWindow(header) || !IsWindow(Wnd) || SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) != 0) return;
  auto back = static_cast<COLORREF>(SendMessageW(Wnd, LVM_GETBKCOLOR, 0, 0));
  // CLR_NONE, a see-through list background, is painted in the system window colour instead.
  if (back == CLR_NONE) back = GetSysColor(COLOR_WINDOW);
  RECT band;
  GetClientRect(header, &band);
  HDC dc = GetDC(header);
  FillRectSolid(dc, band, static_cast<TColor>(back));
  ReleaseDC(header, dc);
}

void TacListViewWnd::ApplySkinLook() {
  TacEditWnd::ApplySkinLook();
  if (!Wnd) return;
  const TsGeneralData* section = SkinData->Section();
  TColor back, text;
  // In a standard dialog the window colours are used; without a dialog or a section, the colours
  // are left as they are. The text background takes the background colour, so item text shows no
  // band of its own.
  if (DialogMode) {
    back = ColorToRGB(clWindow);
    text = ColorToRGB(clWindowText);
  } else if (section) {
    back = ColorToRGB(section->Color);
    text = ColorToRGB(section->FontColor[0]);
  } else {
    return;
  }
  WriteListColour(Wnd, bkColour_, back);
  WriteListColour(Wnd, textBkColour_, back);
  WriteListColour(Wnd, textColour_, text);
}

TacListViewWnd::View TacListViewWnd::ViewStyle() const {
  // Any other view, tile view included, counts as List.
  switch (SendMessageW(Wnd, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON: return View::Icon;
    case LV_VIEW_DETAILS: return View::Report;
    case LV_VIEW_SMALLICON: return View::SmallIcon;
    default: return View::List;
  }
}

void TacListViewWnd::HookHeader(HWND header) {
  // Unhooking the previous header first gives it back its procedure and resets the hot and pressed
  // indexes.
  if (!header || header == HeaderWnd) return;
  UnhookHeader();
  HeaderWnd = header;
  // The owner is set before the early return, so a header another adapter hooked now routes its
  // messages here.
  SetPropW(header, kHeaderOwnerProperty, this);
  // A header whose procedure chain holds ours already keeps it: only the owner changes.
  if (GetPropW(header, kHeaderPrevProperty)) return;
  // The previous procedure is stored before ours replaces it, so HeaderProc can always forward.
  SetPropW(header, kHeaderPrevProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(header, GWLP_WNDPROC)));
  SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HeaderProc));
}

void TacListViewWnd::UnhookHeader() {
  HWND header = std::exchange(HeaderWnd, nullptr);
  HeaderHotIndex = HeaderDownIndex = -1;
  if (!header || !IsWindow(header)) return;
  // The owner property is removed only while it still names this adapter, so an adapter that took
  // the header over keeps it.
  if (GetPropW(header, kHeaderOwnerProperty) == this) RemovePropW(header, kHeaderOwnerProperty);
  // The procedure is given back only when ours is still the header's current one; otherwise ours
  // stays in the chain, and HeaderProc forwards because the owner is gone.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(header, GWLP_WNDPROC)) == HeaderProc) {
    SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(header, kHeaderPrevProperty)));
    RemovePropW(header, kHeaderPrevProperty);
  }
  // Erasing as well makes the header repaint fully in its own look.
  InvalidateRect(header, nullptr, TRUE);
}

void TacListViewWnd::RepaintHeader() {
  if (HeaderWnd) InvalidateRect(HeaderWnd, nullptr, FALSE);
}

int TacListViewWnd::HeaderItemState(int index) const {
  if (index < 0) return 0;
  // A pressed column overrides hot: with Down 1 and Hot 2, column 1 is pressed and column 2 is
  // normal.
  if (HeaderDownIndex >= 0) return index == HeaderDownIndex ? 2 : 0;
  return index == HeaderHotIndex ? 1 : 0;
}

void TacListViewWnd::PaintHeaderItem(HDC dc, int index, const RECT& rect) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  TsSkinManager* manager = Manager();
  const int state = HeaderItemState(index);
  // The item is drawn in a bitmap of its own size and copied to dc in one BitBlt at the end.
  auto item = NewBitmap24(w, h);
  // A see-through header image shows the list's own colour through it.
  const TColor behind = SkinData->OwnerControl ? SkinData->OwnerControl->Color() : clWindow;
  // The section index returned is the one whose text colours the caption uses.
  const int section =
      RenderItemBySectionName(item.get(), "COLHEADER", "BUTTON", state, manager, rect, ColorToRGB(behind), nullptr);
  // The filler (-2) gets only the skinned background.
  if (index >= 0) {
    // The buffer has one more element than cchTextMax, so the text stays terminated.
    wchar_t text[129] = {};
    HDITEMW column{};
    column.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    column.pszText = text;
    column.cchTextMax = 128;
    SendMessageW(HeaderWnd, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    TCanvas& canvas = item->Canvas();
    AssignWindowFont(canvas.Font(), Wnd);
    RECT area{0, 0, w, h};
    // Leaves 4 pixels on each side and 1 pixel top and bottom for the caption, image and arrow.
    InflateRect(&area, -4, -1);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(HeaderWnd, HDM_GETIMAGELIST, 0, 0));
    int iw = 0, ih = 0;
    // An image needs an image list, an image or owner-draw format, and a non-negative index; gap
    // reserves its width plus 4 pixels left of the text.
    const bool withImage = images && (column.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) && column.iImage >= 0;
    if (withImage) ImageList_GetIconSize(images, &iw, &ih);
    const int gap = withImage ? iw + 4 : 0;
    const TsFixedIndexes& fixed = manager->FixedIndexes;
    const int arrow = (column.fmt & HDF_SORTDOWN) ? fixed.GlyphScrollBtnBottom
                      : (column.fmt & HDF_SORTUP) ? fixed.GlyphScrollBtnTop
                                                  : -1;
    const TsMaskData* mask = MaskAt(manager, arrow);
    // aw is the arrow's width plus 6 pixels of spacing, or 0 without an arrow.
    const int aw = mask ? MaskStateWidth(*mask) + 6 : 0;
    const std::wstring_view caption = text;
    const int tw = CanvasTextWidth(canvas, caption) + 5;
    RECT t = area;
    // Example: item width 100 gives area 4..96; with caption width tw 40, arrow room aw 13 and no
    // image, centring gives left 4 + (92-40-13)/2 = 23, then right 63 and the arrow at x 69.
    switch (column.fmt & HDF_JUSTIFYMASK) {
      case HDF_RIGHT: t.right = area.right - aw; t.left = t.right - tw; break;
      case HDF_CENTER: t.left = area.left + (area.right - area.left - tw - aw - gap) / 2 + gap; break;
      default: t.left = area.left + gap; break;
    }
    // The right edge is capped so the caption never runs into the arrow's room, and the ellipsis
    // format shortens what does not fit.
    t.right = std::min<LONG>(t.left + tw, area.right - aw);
    if (mask) PaintSkinGlyph(*item, manager, arrow, {t.right + 6, (h - MaskStateHeight(*mask)) / 2}, state);
    // A pressed column shifts the caption, and below it the image, one pixel down and right.
    if (state == 2) OffsetRect(&t, 1, 1);
    WriteSectionText(canvas, caption, true, t, kListHeaderTextFormat, section, state != 0, manager);
    if (withImage)
      ImageList_Draw(images, column.iImage, canvas.Handle(), t.left - gap, (h - ih) / 2 + (state == 2 ? 1 : 0),
                     IsWindowEnabled(Wnd) ? ILD_NORMAL : ILD_BLEND50);
  }
  BitBlt(dc, rect.left, rect.top, w, h, item->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TacListViewWnd::PaintHeader(HDC dc) {
  const auto count = static_cast<int>(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  // The order array starts as 0..count-1 and is then replaced by the display order; a count of 0
  // leaves it empty.
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  if (count > 0) SendMessageW(HeaderWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data()));
  LONG right = 0;
  for (int index : order) {
    RECT r{};
    SendMessageW(HeaderWnd, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // Zero-width columns are skipped, and right tracks the furthest column edge.
    if (IsRectEmpty(&r)) continue;
    PaintHeaderItem(dc, index, r);
    right = std::max(right, r.right);
  }
  RECT client;
  GetClientRect(HeaderWnd, &client);
  // The band right of the last column is painted as a normal filler item.
  if (right < client.right) PaintHeaderItem(dc, -2, {right, 0, client.right, client.bottom});
}

void TacListViewWnd::HeaderWndProc(TMessage& message) {
  HWND header = HeaderWnd;
  // Uses the header saved on entry, because WM_NCDESTROY clears HeaderWnd.
  auto forward = [&] { message.Result = CallPreviousHeaderProc(header, message.Msg, message.WParam, message.LParam); };
  // Handled before the skin check, so the adapter forgets the header even when the skin is off.
  if (message.Msg == WM_NCDESTROY) {
    forward();
    HeaderWnd = nullptr;
    HeaderHotIndex = HeaderDownIndex = -1;
    return;
  }
  // With the skin off or outside report view, the header paints and behaves as its own.
  if (!SkinActive() || ViewStyle() != View::Report) return forward();
  switch (message.Msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // A DC passed in wParam is painted into without BeginPaint.
      HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : BeginPaint(header, &ps);
      PaintGuarded([&] { PaintHeader(dc); });
      if (!message.WParam) EndPaint(header, &ps);
      return;
    }
    case WM_ERASEBKGND:
      // Reported as erased, since PaintHeader covers the whole client area, columns and filler.
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
      // Whenever the header moves, the list's whole frame (wParam 1) is repainted.
      if (IsWindowVisible(Wnd)) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
      return forward();
    case WM_NCHITTEST: {
      // The header's own hit-test answer is kept; the hot index comes from HDM_HITTEST at the
      // client point, and the header repaints only when that index changes.
      forward();
      HDHITTESTINFO hit{};
      hit.pt = PointOf(message.LParam);
      ScreenToClient(header, &hit.pt);
      SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      const int hot = hit.flags & (HHT_ONHEADER | HHT_ONDIVIDER | HHT_ONDIVOPEN) ? hit.iItem : -1;
      if (hot != HeaderHotIndex) {
        HeaderHotIndex = hot;
        RepaintHeader();
      }
      return;
    }
    case WM_MOUSEMOVE: {
      forward();
      // However the mouse leaves (onto the form, off in one jump, a window coming over it), the
      // system says so; a list's own body clears the hot column only when the mouse crosses it.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, header, 0};
      TrackMouseEvent(&track);
      return;
    }
    case WM_MOUSELEAVE:
      forward();
      EndHeaderLook(true, false);
      return;
    case WM_CAPTURECHANGED:
      // The press ends however the header lost the mouse (let go, a box taking it).
      forward();
      EndHeaderLook(false, true);
      return;
    case WM_LBUTTONUP:
      HeaderDownIndex = -1;
      return forward();
    case WM_LBUTTONDOWN: {
      forward();
      HDHITTESTINFO hit{};
      hit.pt = PointOf(message.LParam);
      // The lParam of a button-down message is already in client coordinates. A press on a divider
      // resizes a column, so no column shows as pressed.
      SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      const bool onDivider = hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN);
      HeaderDownIndex = onDivider || !(hit.flags & HHT_ONHEADER) ? -1 : hit.iItem;
      RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE);
      return;
    }
    default:
      return forward();
  }
}

void TacListViewWnd::EndHeaderLook(bool hot, bool pressed) {
  // The header repaints only if an index that was cleared had been set; EndHeaderLook(true, false)
  // with Hot -1 and Down 3 changes nothing.
  const bool lit = (hot && HeaderHotIndex != -1) || (pressed && HeaderDownIndex != -1);
  if (hot) HeaderHotIndex = -1;
  if (pressed) HeaderDownIndex = -1;
  if (lit) RepaintHeader();
}

bool TacListViewWnd::HandleThumbTrack(TMessage& message) {
  // Other scroll codes return false and follow the normal path. A nonzero lParam holds the skinned
  // bar's position; otherwise the 16-bit one in wParam is used.
  if (LOWORD(message.WParam) != SB_THUMBTRACK) return false;
  const int position = message.LParam ? static_cast<int>(message.LParam) : HIWORD(message.WParam);
  int delta = position - ScrollState.ThumbTrackPos;
  if (delta == 0) return true;
  RECT item{};
  item.left = LVIR_BOUNDS;
  // The rectangle of item 0 gives the pixels per scroll step.
  SendMessageW(Wnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  // The list counts its scroll positions in columns (list view) or rows (report view).
  if (message.Msg == WM_HSCROLL) {
    if (ViewStyle() == View::List) delta *= item.right - item.left;
    SendMessageW(Wnd, LVM_SCROLL, static_cast<WPARAM>(delta), 0);
  } else {
    if (ViewStyle() == View::Report) delta *= item.bottom - item.top;
    SendMessageW(Wnd, LVM_SCROLL, 0, delta);
  }
  return true;
}

void TacListViewWnd::AdapterWndProc(TMessage& message) {
  // Set messages are counted before the skin check, so the program's own colour sets are seen even
  // while the skin is off.
  for (TListColour* colour : {&bkColour_, &textBkColour_, &textColour_}) colour->Count(message);
  if (!SkinActive()) return TacEditWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case SM_ALPHACMD:
      if (SkinSubCommand(message.WParam) == SKC_BEFORESCROLL) {
        message.Result = 1;
        return;
      }
      TacEditWnd::AdapterWndProc(message);
      // A refresh from this adapter's manager also repaints the header, which paints through its
      // own procedure.
      if (SkinSubCommand(message.WParam) == SKC_REFRESH && message.LParam == reinterpret_cast<LPARAM>(Manager()))
        RepaintHeader();
      return;
    case WM_PAINT:
      // The skin's colours are written again before each paint, so the control paints with them.
      ApplySkinLook();
      break;
    case WM_NCHITTEST:
      EndHeaderLook(true, true);
      break;
    case WM_SHOWWINDOW:
    case WM_ENABLE:
      // Hidden or disabled: no column is under the mouse nor pressed any more.
      if (!message.WParam) EndHeaderLook(true, true);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (HandleThumbTrack(message)) return;
      // The skinned bars put the position in lParam, where the control looks for a bar window.
      message.LParam = 0;
      ForwardToReplacedWndProc(message);
      if (!Scrolling) RefreshScrollBars(true);
      return;
  }
  TacEditWnd::AdapterWndProc(message);
  if (Detached) return;
  switch (message.Msg) {
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
      // Style changes, arrangement and inserted items can change the scroll ranges, so the bars
      // are refreshed unless the data is updating.
      if (!SkinData->Updating) RefreshScrollBars(true);
      break;
    case WM_LBUTTONUP:
      // Releases a capture the list still holds after the button is let go.
      if (GetCapture() == Wnd) ReleaseCapture();
      break;
    case WM_PARENTNOTIFY: {
      auto child = reinterpret_cast<HWND>(message.LParam);
      if (LOWORD(message.WParam) == WM_CREATE && WindowClassLower(child) == "sysheader32") HookHeader(child);
      break;
    }
    case WM_PRINT:
      // Only report view with a hooked header adds the header to the printed image.
      if (ViewStyle() != View::Report || !HeaderWnd) break;
      PaintGuarded([&] {
        auto dc = reinterpret_cast<HDC>(message.WParam);
        efir::gdi::SavedState saved(dc);
        RECT place;
        GetWindowRect(HeaderWnd, &place);
        // Maps the header's screen rectangle into list coordinates, shifts the origin by LeftEdge
        // on both axes, and clips to the header's size, so PaintHeader draws at the header's place
        // in the printed list.
        MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&place), 2);
        OffsetViewportOrgEx(dc, LeftEdge + place.left, LeftEdge + place.top, nullptr);
        IntersectClipRect(dc, 0, 0, place.right - place.left, place.bottom - place.top);
        PaintHeader(dc);
      });
      break;
  }
}

// ---- tree view

TColor TacTreeViewWnd::FillColour() const {
  const TsGeneralData* section = SkinData->Section();
  // In a standard dialog, or without a section, the fill is the window colour.
  return DialogMode || !section ? ColorToRGB(clWindow) : ColorToRGB(section->HotColor);
}

void TacTreeViewWnd::ApplySkinLook() {
  TacEditWnd::ApplySkinLook();
  if (!Wnd) return;
  // The text colour is written only with a section and outside dialog mode.
  WriteListColour(Wnd, bkColour_, FillColour());
  if (const TsGeneralData* section = SkinData->Section(); section && !DialogMode)
    WriteListColour(Wnd, textColour_, ColorToRGB(section->HotFontColor[0]));
}

void TacTreeViewWnd::RestoreStdLook() {
  TacEditWnd::RestoreStdLook();
  if (!IsWindow(Wnd)) return;
  GiveListColourBack(Wnd, bkColour_);
  GiveListColourBack(Wnd, textColour_);
}

void TacTreeViewWnd::AdapterWndProc(TMessage& message) {
  // Both counts run before the skin check, like the list view's.
  bkColour_.Count(message);
  textColour_.Count(message);
  if (!SkinActive() || message.Msg != WM_ERASEBKGND) {
    TacEditWnd::AdapterWndProc(message);
    // Releases a capture the tree still holds after the button is let go.
    if (message.Msg == WM_LBUTTONUP && !Detached && GetCapture() == Wnd) ReleaseCapture();
    return;
  }
  TsCommonData& d = *SkinData;
  // Answered as not erased: the control still fills what it paints in its own colour, which
  // the skin's look has set to the same one.
  message.Result = 0;
  // Nothing is painted while the data is updating.
  d.Updating = d.IsUpdating();
  if (d.Updating) return;
  // The skin's colours are applied on the first skinned erase if they were not already.
  if (!LookApplied) ApplySkinLook();
  if (d.BackgroundChanged) PrepareCache(false);
  HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : GetDC(Wnd);
  RECT client;
  GetClientRect(Wnd, &client);
  // The whole client area is filled with the same colour written as the tree's background.
  FillRectSolid(dc, client, FillColour());
  if (!message.WParam) ReleaseDC(Wnd, dc);
}
