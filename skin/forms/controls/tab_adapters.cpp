/*
 * Skins Win32 tab controls by suppressing their own painting and drawing them from a bitmap cache.
 * On erase or WM_PRINT, PaintTabControl rebuilds the cache in a fixed order: the parent's
 * background under the tab strip, every unselected tab row by row, then the page frame. It blits
 * the cache with the selected tab's rectangle excluded, then draws the selected tab off-screen
 * over a copy of the cache and blits it into that gap. Skin commands are answered here or relayed
 * to child windows, and the arrows child gets a spin adapter while its window exists. The
 * page-control subclass gives each page child a TacPageWnd, kept in a list that is never freed,
 * which paints its share of the parent's background.
 */
#include "skin/forms/controls/tab_adapters.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/controls/controls.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/tab_controls.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/common_wndproc.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/adapter_lifetime.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/controls/grip_spin_adapters.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

// Centred both ways on a single line; used only for tabs on the top or bottom side.
constexpr UINT kTabTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Never destroyed, as the forms' lists: pages freed with the forms left at the program's end
// still reach it.
std::vector<std::unique_ptr<TacPageWnd>>& PageAdapterList() {
  static auto* list = new std::vector<std::unique_ptr<TacPageWnd>>;
  return *list;
}

// A skin command carries its manager in LParam; the adapter changes its own skin data only when
// that manager is its own, and otherwise only relays the command.
bool OwnManager(const TMessage& message, TsSkinManager* manager) {
  return message.LParam == reinterpret_cast<LPARAM>(manager);
}

// TRUE makes the next paint send WM_ERASEBKGND, which is where these adapters do their painting.
void InvalidateWithErase(HWND wnd) { InvalidateRect(wnd, nullptr, TRUE); }

// Zero-width or inverted rectangles count as empty, so the all-zero rectangle TabRect returns for
// an invalid tab is caught here.
bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The skin section and border picture a tab of this kind and side paints with; -1 when the
// skin has none (then only the texts and images show).
struct TabSection {
  int Index = -1;
  int Mask = -1;
  const char* Name = "";
};

TabSection SectionOfTabs(TsSkinManager* manager, TabKind kind, TabPosition side) {
  const TsFixedIndexes& f = manager->FixedIndexes;
  // Without a TABTOP section in the skin, every kind gets the empty result, button styles
  // included.
  if (f.IdxTabTop <= 0) return {};
  switch (kind) {
    // Button-style tabs take their section from the kind alone and ignore the side.
    case TabKind::Buttons: return {SectionIndexByName(manager, "BUTTON"), MaskIndexExact(manager, "BUTTON", "BORDERSMASK"), "BUTTON"};
    case TabKind::FlatButtons:
      return {SectionIndexByName(manager, "TOOLBUTTON"), MaskIndexExact(manager, "TOOLBUTTON", "BORDERSMASK"), "TOOLBUTTON"};
    case TabKind::Tabs: break;
  }
  switch (side) {
    case TabPosition::Top: return {f.IdxTabTop, f.MaskTabTop, "TABTOP"};
    case TabPosition::Bottom: return {f.IdxTabBottom, f.MaskTabBottom, "TABBOTTOM"};
    case TabPosition::Left: return {f.IdxTabLeft, f.MaskTabLeft, "TABLEFT"};
    case TabPosition::Right: return {f.IdxTabRight, f.MaskTabRight, "TABRIGHT"};
  }
  // Reached only for a side outside the four enumerators.
  return {};
}

struct TabItem {
  std::wstring Text;
  int Image = -1;
};

TabItem ReadTabItem(HWND wnd, int index) {
  // One slot more than cchTextMax, so even a full-length text keeps a terminating zero.
  std::vector<wchar_t> buffer(4097, L'\0');
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = buffer.data();
  item.cchTextMax = 4096;
  // A failed query gives an empty text and image -1, so the tab then paints with no text and no
  // image.
  if (!SendMessageW(wnd, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
  return {item.pszText ? std::wstring(item.pszText) : std::wstring(), item.iImage};
}

// The rotated copy of the canvas's font for text that runs along a side tab; "MS Sans Serif"
// has no rotated outlines, so Arial takes its place.
HFONT RotatedFont(HFONT font, TabPosition side) {
  LOGFONTW lf{};
  GetObjectW(font, sizeof lf, &lf);
  // Escapement is in tenths of a degree: -900 turns the text 90° clockwise so it reads top to
  // bottom (right side), and -2700 is the same as +90° so it reads bottom to top (left side).
  lf.lfEscapement = lf.lfOrientation = side == TabPosition::Left ? -2700 : -900;
  lf.lfWeight = FW_NORMAL;
  if (std::wstring(lf.lfFaceName) == L"MS Sans Serif") lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
  // Asks for TrueType outlines, which can be drawn rotated; the caller owns the returned font and
  // must delete it.
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  return CreateFontIndirectW(&lf);
}

}  // namespace

// ---- tab control

TacTabControlWnd::TacTabControlWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                   const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section.empty() ? std::string("PAGECONTROL") : section) {}

// The spin adapter is released before the base adapter goes away.
TacTabControlWnd::~TacTabControlWnd() { ReleaseSpinAdapter(); }

TabPosition TacTabControlWnd::Position() const { return TabPositionOfStyle(GetWindowLongPtrW(Wnd, GWL_STYLE)); }
TabKind TacTabControlWnd::Kind() const { return TabKindOfStyle(GetWindowLongPtrW(Wnd, GWL_STYLE)); }
int TacTabControlWnd::TabCount() const { return static_cast<int>(SendMessageW(Wnd, TCM_GETITEMCOUNT, 0, 0)); }

RECT TacTabControlWnd::ClientPageBounds() {
  RECT r{0, 0, WindowSize.cx, WindowSize.cy};
  // FALSE turns the window rectangle into the display rectangle; the top is then moved 2 pixels
  // lower, e.g. a reported top of 24 becomes 26.
  SendMessageW(Wnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  r.top += 2;
  return r;
}

RECT TacTabControlWnd::PageFrameBounds() {
  // The frame and the tab strip are split on the same coordinate in tab_geometry, so the two
  // rectangles meet without overlapping.
  return PageFrameRect(WindowSize, ClientPageBounds(), Position(), TabCount() > 0);
}

RECT TacTabControlWnd::TabStripBounds() {
  return TabStripRect(WindowSize, ClientPageBounds(), Position(), TabCount() > 0);
}

RECT TacTabControlWnd::TabRect(int index) {
  const int selected = static_cast<int>(SendMessageW(Wnd, TCM_GETCURSEL, 0, 0));
  // Needs a selected tab: with no selection (-1), every index gives an empty rectangle and nothing
  // of the tabs is painted.
  if (index < 0 || index >= TabCount() || selected < 0) return {};
  RECT r{};
  SendMessageW(Wnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return SkinnedTabRect(r, Position(), Kind(), index == selected);
}

std::string TacTabControlWnd::PageSectionName() const {
  // A control with no tabs paints its whole area as a CHECKBOX frame.
  if (TabCount() == 0) return "CHECKBOX";
  if (SkinData->SkinSection() != "PAGECONTROL") return SkinData->SkinSection();
  static const char* const names[] = {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT"};
  // Indexes the names by Position()'s enum value, so this array's order must match TabPosition's
  // order: Top, Bottom, Left, Right.
  return names[static_cast<int>(Position())];
}

// state is 0 for an unselected tab and 2 for the selected one. r is in window (cache) coordinates
// and local is r moved into target's coordinates.
void TacTabControlWnd::PaintTab(int index, int state, TBitmap& target, POINT offset) {
  const RECT r = TabRect(index);
  if (EmptyRect(r)) return;
  TsSkinManager* manager = Manager();
  const TabPosition side = Position();
  const TabSection section = SectionOfTabs(manager, Kind(), side);
  RECT local = r;
  OffsetRect(&local, offset.x, offset.y);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TBitmap* cache = SkinData->CacheBitmap.get();
  // The skinned face is drawn only when both the section and its border mask exist and a cache
  // exists; the text below is drawn in every case.
  if (MaskIndexValid(manager, section.Mask) && SectionIndexValid(manager, section.Index) && cache) {
    auto under = NewBitmap24(w, h);
    auto face = NewBitmap24(w, h);
    // The tab's background is read from the cache at its window position, so it must already hold
    // whatever lies under the tab.
    BitBlt(under->Canvas().Handle(), 0, 0, w, h, cache->Canvas().Handle(), r.left, r.top, SRCCOPY);
    RenderSectionItem(section.Index, section.Name, BitmapSource(*under), true, state, {0, 0, w, h}, {0, 0}, face.get(),
                      manager, -1, -1);
    HDC dc = target.Canvas().Handle();
    // Restores dc's clipping when the block ends, so the strip clip below affects only this one
    // blit.
    efir::gdi::SavedState saved(dc);
    // An unselected tab ends where the page frame begins.
    if (state == 0 && (side == TabPosition::Top || side == TabPosition::Left)) {
      RECT strip = TabStripBounds();
      OffsetRect(&strip, offset.x, offset.y);
      IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    }
    BitBlt(dc, local.left, local.top, w, h, face->Canvas().Handle(), 0, 0, SRCCOPY);
  }
  // Text takes the tab section's colours, or the control's own section's colours when the skin has
  // no tab section.
  const int textSection = SectionIndexValid(manager, section.Index) ? section.Index : SkinData->SectionIndex;
  PaintTabText(index, state, textSection, target, local);
}

// r is the tab's rectangle in target's coordinates. The font is the window's own. For vertical
// sides a rotated copy of it is made and deleted here.
void TacTabControlWnd::PaintTabText(int index, int state, int sectionIndex, TBitmap& target, RECT r) {
  TsSkinManager* manager = Manager();
  TCanvas& canvas = target.Canvas();
  AssignWindowFont(canvas.Font(), Wnd);
  const TabItem item = ReadTabItem(Wnd, index);
  const std::wstring& text = item.Text;
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Wnd, TCM_GETIMAGELIST, 0, 0));
  int iconW = 0, iconH = 0;
  // An image is drawn only when the control has a list, the tab names an image and the list
  // reports its icon size.
  const bool image = images && item.Image >= 0 && ImageList_GetIconSize(images, &iconW, &iconH);
  // A framework tab control draws from its own list, as the control itself shows it.
  auto* owner = dynamic_cast<TTabControl*>(SkinData->OwnerControl);
  // Both lists are drawn with the same index, item.Image, taken from the control.
  auto drawImage = [&](int x, int y) {
    if (owner && owner->Images())
      ImageList_Draw(owner->Images(), item.Image, canvas.Handle(), x, y, ILD_NORMAL);
    else
      ImageList_Draw(images, item.Image, canvas.Handle(), x, y, ILD_TRANSPARENT);
  };
  const int rw = r.right - r.left, rh = r.bottom - r.top;
  const TabPosition side = Position();
  if (side == TabPosition::Top || side == TabPosition::Bottom) {
    if (image) {
      // Centres the icon, text and 8-pixel gap as one block. E.g. with rw 100, text 40 and icon
      // 16, the icon goes at left + (100 - 64) / 2 = left + 18. Narrowing r by the icon width then
      // moves the centred text half an icon to the right.
      drawImage(r.left + (rw - (CanvasTextWidth(canvas, text) + iconW + 8)) / 2, r.top + (rh - iconH) / 2);
      r.left += iconW;
    }
    // The last flag passes whether the tab is selected (state non-zero).
    WriteSectionText(canvas, text, true, r, kTabTextFormat, sectionIndex, state != 0, manager);
    return;
  }
  HDC dc = canvas.Handle();
  HFONT rotated = RotatedFont(static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)), side);
  // If the rotated font cannot be made, a vertical tab gets neither text nor image.
  if (!rotated) return;
  // Measured with the unrotated font before the rotated one is selected: cx is the text's length
  // along the tab, cy its thickness across it.
  const SIZE extent = CanvasTextExtent(canvas, text);
  const int along = extent.cx, across = extent.cy;
  efir::gdi::SavedState saved(dc);
  SelectObject(dc, rotated);
  SetBkMode(dc, TRANSPARENT);
  // Black without a valid section; unselected tabs use FontColor, and the selected tab uses
  // HotFontColor.
  TColor colour = 0;
  if (SectionIndexValid(manager, sectionIndex)) {
    const TsGeneralData& g = manager->GeneralData[static_cast<size_t>(sectionIndex)];
    colour = state == 0 ? g.FontColor[0] : g.HotFontColor[0];
  }
  SetTextColor(dc, ColorToRGB(colour));
  POINT start;
  // Left-side text runs bottom to top, so the origin sits at the lower end. E.g. with rh 80, along
  // 40 and no image, the text starts 20 above r.bottom and ends 20 below r.top.
  if (side == TabPosition::Left) {
    if (image) {
      // The selected tab's icon and text move 2 pixels right. r is moved too, and it is also the
      // clip rectangle of ExtTextOutW.
      if (state == 2) OffsetRect(&r, 2, 0);
      // Centres icon + 4 + text as one block with the icon at its bottom. E.g. with rh 80, icon 16
      // and along 40: y = bottom - 10 - 16, and the text rises from 4 pixels above the icon.
      const int y = r.bottom - (rh - (iconH + 4 + along)) / 2 - iconH;
      drawImage(r.left + (rw - iconW) / 2, y);
      start = {r.left + (rw - across) / 2, y - 4};
    } else {
      start = {r.left + (rw - across) / 2, r.bottom - (rh - along) / 2};
    }
  } else {
    // With the default top alignment, text turned 90° clockwise lies to the left of its origin, so
    // across is added to x below.
    OffsetRect(&r, -2, -1);
    if (image) {
      if (state == 2) OffsetRect(&r, 2, 0);
      // Here the icon heads the block and the text begins 4 pixels below the icon's bottom edge.
      const int y = r.top + (rh - (iconH + along + 4)) / 2;
      drawImage(r.left + (rw - iconW) / 2, y);
      start = {r.left + (rw - across) / 2 + across, y + iconH + 4};
    } else {
      start = {r.left + (rw - across) / 2 + across, r.top + (rh - along) / 2};
    }
  }
  // ETO_CLIPPED keeps the text inside the tab's (moved) rectangle.
  ExtTextOutW(dc, start.x, start.y, ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // The rotated font is swapped out before it is deleted, so it is never deleted while still
  // selected into dc.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(rotated);
}

// The order matters. The strip background comes first, then the unselected tabs, then the frame
// last. Wherever a tab reaches into the frame's rectangle, the frame covers it. The selected tab
// is left out here and drawn later by PaintTabControl.
void TacTabControlWnd::RebuildCache(TBitmap& cache) {
  TsCommonData& d = *SkinData;
  TsSkinManager* manager = Manager();
  CacheSourceInfo behind;
  WindowParentCacheInfo(Wnd, behind);
  const int count = TabCount();
  if (count > 0) {
    const RECT strip = TabStripBounds();
    // The parent's picture is read at the strip's position within the parent, so the strip
    // continues the parent's background.
    CopyBackgroundBehind(cache, strip, behind, {WindowPos.x + strip.left, WindowPos.y + strip.top});
    const int rows = std::max(1, static_cast<int>(SendMessageW(Wnd, TCM_GETROWCOUNT, 0, 0)));
    const int selected = static_cast<int>(SendMessageW(Wnd, TCM_GETCURSEL, 0, 0));
    // Row numbers grow toward the page (see TabRow), so rows farther from the page are painted
    // first and nearer rows overlap them. Each tab is painted only in the pass where its computed
    // row matches.
    for (int row = 1; row <= rows; ++row)
      for (int i = 0; i < count; ++i) {
        if (i == selected) continue;
        RECT item{};
        SendMessageW(Wnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        if (TabRow(item, Position(), rows, strip) == row) PaintTab(i, 0, cache, {0, 0});
      }
  }
  const RECT frame = PageFrameBounds();
  RenderSectionItem(d.SectionIndex, PageSectionName(), behind, true, 0, frame,
                    {WindowPos.x + frame.left, WindowPos.y + frame.top}, &cache, manager, -1, -1);
  // Cleared once the cache matches the current state; PaintTabControl sets it before each rebuild.
  d.BackgroundChanged = false;
}

void TacTabControlWnd::PaintTabControl(HDC dc) {
  ReadWindowPlacement();
  TsCommonData& d = *SkinData;
  d.Updating = d.IsUpdating();
  // While an update is pending, or when the window has no area, nothing is painted, not even the
  // old cache.
  if (d.Updating || WindowSize.cx <= 0 || WindowSize.cy <= 0) return;
  PaintGuarded([&] {
    d.BackgroundChanged = true;
    // Resolved on every paint, because the tab count and the side both choose the section.
    d.SectionIndex = SectionIndexByName(Manager(), PageSectionName());
    TBitmap& cache = SizedCache();
    RebuildCache(cache);
    const int selected = static_cast<int>(SendMessageW(Wnd, TCM_GETCURSEL, 0, 0));
    const RECT tab = TabRect(selected);
    {
      efir::gdi::SavedState saved(dc);
      // The cache is blitted around the selected tab, so its gap is filled only once, by the
      // finished tab picture below.
      if (!EmptyRect(tab)) ExcludeClipRect(dc, tab.left, tab.top, tab.right, tab.bottom);
      BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, cache.Canvas().Handle(), 0, 0, SRCCOPY);
    }
    if (!EmptyRect(tab)) {
      const int w = tab.right - tab.left, h = tab.bottom - tab.top;
      auto face = NewBitmap24(w, h);
      BitBlt(face->Canvas().Handle(), 0, 0, w, h, cache.Canvas().Handle(), tab.left, tab.top, SRCCOPY);
      // The offset maps the tab's window rectangle onto face's origin; face starts as the cache
      // under the tab, so PaintTab composes over it.
      PaintTab(selected, 2, *face, {-tab.left, -tab.top});
      BitBlt(dc, tab.left, tab.top, w, h, face->Canvas().Handle(), 0, 0, SRCCOPY);
    }
    // SizeChanged compares against this size to decide whether a shrink needs a full redraw.
    paintedSize_ = WindowSize;
    if (auto* owner = dynamic_cast<TWinControl*>(d.OwnerControl)) PaintGraphicControls(dc, owner, {0, 0});
  });
}

void TacTabControlWnd::UpdateSpinAdapter() {
  if (!SkinActive()) return;
  HWND spin = FindWindowExW(Wnd, nullptr, UPDOWN_CLASSW, nullptr);
  // The arrows keep their adapter while they keep their window: the tab control repaints
  // while one of the arrows' own messages (a click that scrolls the tabs) still runs, and
  // the adapter holds the pressed button.
  if (SpinAdapter && !SpinAdapter->Detached && SpinAdapter->Wnd == spin) return;
  // Any old adapter is released before a new one is looked for, so at most one is held.
  ReleaseSpinAdapter();
  // Arrows adapted already (a standard dialog adapts every window in it) keep that adapter.
  if (spin && !AdapterOfWindow(spin)) SpinAdapter = AttachAdapter<TacSpinWnd>(spin, nullptr, Manager(), "UPDOWNBTN", true);
}

void TacTabControlWnd::LetGo() {
  ReleaseSpinAdapter();
  TacMainWnd::LetGo();
}

void TacTabControlWnd::ReleaseSpinAdapter() {
  // After the move, SpinAdapter is null.
  if (SpinAdapter) SpinAdapter->LetGo();
  FreeAfterAdapterMessages(std::move(SpinAdapter));
}

void TacTabControlWnd::AdapterWndProc(TMessage& message) {
  // Skin commands are handled even while the skin is inactive; any the adapter does not take go on
  // to the base adapter.
  if (message.Msg == SM_ALPHACMD) {
    if (!HandleSkinCommand(message)) TacMainWnd::AdapterWndProc(message);
    return;
  }
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  // Paint messages it handles never reach the base adapter; every other message gets the default
  // handling first and then the follow-up steps.
  if (HandlePaintMessage(message)) return;
  TacMainWnd::AdapterWndProc(message);
  AfterDefaultHandling(message);
}

bool TacTabControlWnd::HandleSkinCommand(TMessage& message) {
  const bool skinned = SkinActive();
  switch (SkinSubCommand(message.WParam)) {
    case SKC_NEWSKIN: return NewSkinCommand(message);
    case SKC_REMOVESKIN: return RemoveSkinCommand(message);
    case SKC_REFRESH: return RefreshCommand(message);
    case SKC_PARENTUPDATED:
      // Clears the updating flag set while the parent was changing and repaints through an erase.
      if (!skinned) return false;
      SkinData->SetUpdating(false);
      InvalidateWithErase(Wnd);
      return true;
    // Answered whether or not the skin is active; ISUPDATING is answered only while the skin is
    // active.
    case SKC_ISSKINNED: AnswerSkinState(message); return true;
    case SKC_ISUPDATING:
      if (!skinned) return false;
      AnswerSkinState(message);
      return true;
    case SKC_GETCAPTIONHEIGHT:
      // Answers with the manager pointer, not a height: OfferPage uses this to get a page
      // control's manager.
      message.Result = reinterpret_cast<LRESULT>(SkinData->SkinManager());
      return true;
    case SKC_GETBGINFO:
      if (!skinned) return false;
      if (!SkinControlWndProc(message, SkinData)) TacMainWnd::AdapterWndProc(message);
      return true;
    default: return false;
  }
}

bool TacTabControlWnd::NewSkinCommand(TMessage& message) {
  // Children are relayed the command whoever owns it; returning true keeps it from the base
  // adapter.
  if (OwnManager(message, Manager())) SkinControlWndProc(message, SkinData);
  RelayToChildren(message);
  return true;
}

bool TacTabControlWnd::RemoveSkinCommand(TMessage& message) {
  if (!OwnManager(message, Manager())) {
    RelayToChildren(message);
    return true;
  }
  // The skin data are changed first, then the children are told, and only after that is the spin
  // adapter released.
  SkinControlWndProc(message, SkinData);
  UpdateSpinAdapter();
  RelayToChildren(message);
  ReleaseSpinAdapter();
  RedrawWindow(Wnd, nullptr, nullptr, 0x707);
  return true;
}

bool TacTabControlWnd::RefreshCommand(TMessage& message) {
  if (OwnManager(message, Manager())) {
    SkinControlWndProc(message, SkinData);
    InvalidateWithErase(Wnd);
    // After a refresh, the arrows may have appeared or gone, so the spin adapter is checked again.
    UpdateSpinAdapter();
  }
  RelayToChildren(message);
  return true;
}

void TacTabControlWnd::RelayToChildren(TMessage& message) {
  RelaySkinMessageToChildren(dynamic_cast<TWinControl*>(SkinData->OwnerControl), Wnd, message);
}

bool TacTabControlWnd::HandlePaintMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      PaintOnErase();
      return true;
    case WM_ERASEBKGND: return EraseMessage(message);
    // Swallowed, so the control draws no border of its own over the skinned frame.
    case WM_NCPAINT: return true;
    case WM_PRINT:
      UpdateSpinAdapter();
      // Paints directly into the device context that WM_PRINT carries.
      PaintTabControl(reinterpret_cast<HDC>(message.WParam));
      return true;
    default: return false;
  }
}

bool TacTabControlWnd::EraseMessage(TMessage& message) {
  // An invisible control's erase goes to the default handling.
  if (!IsWindowVisible(Wnd)) return false;
  // During a skin-change animation, painting is skipped but the erase is still reported as done.
  if (!SkinChangeAnimating) PaintTabControl(reinterpret_cast<HDC>(message.WParam));
  UpdateSpinAdapter();
  message.Result = 0;
  return true;
}

void TacTabControlWnd::AfterDefaultHandling(const TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE: return SizeChanged();
    // A new selection changes which tab is drawn raised, so the whole control and its frame are
    // redrawn.
    case TCM_SETCURSEL: RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME); return;
    case CM_CONTROLLISTCHANGE: UpdateSpinAdapter(); return;
  }
}

void TacTabControlWnd::SizeChanged() {
  UpdateSpinAdapter();
  ReadWindowPlacement();
  // Only a shrink in either dimension against the last painted size forces the redraw; growing
  // relies on the normal invalidation.
  if (WindowSize.cx < paintedSize_.cx || WindowSize.cy < paintedSize_.cy) RedrawWindow(Wnd, nullptr, nullptr, 0x471);
}

// ---- page control

TacPageControlWnd::TacPageControlWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                     const std::string& section)
    : TacTabControlWnd(wnd, skinData, manager, section) {}

void TacPageControlWnd::Attach(bool repaintFrame) {
  TacTabControlWnd::Attach(repaintFrame);
  // Pages are adapted only if the base attach left the adapter attached.
  if (!Detached) AdaptPages();
}

namespace {

// EnumChildWindows' callback: one window below the page control offered as a page.
BOOL CALLBACK OfferPage(HWND child, LPARAM control) {
  // LPARAM carries the page control adapter passed by AdaptPages.
  HWND pages = reinterpret_cast<TacPageControlWnd*>(control)->Wnd;
  // EnumChildWindows visits every descendant, so only direct children count as pages.
  if (GetParent(child) != pages) return TRUE;
  // The arrows the control shows when its tabs do not fit are no page: they get their own
  // adapter from the control.
  if (WindowClassLower(child) == "msctls_updown32") return TRUE;
  auto* manager = reinterpret_cast<TsSkinManager*>(SendSkinCommandToWindow(pages, SKC_GETCAPTIONHEIGHT));
  // A child that already answers 1 to SKC_ISSKINNED is skipped. A page adapted earlier gives that
  // answer, so repeated calls of AdaptPages do not adapt it twice.
  if (manager && SendSkinCommandToWindow(child, SKC_ISSKINNED) != 1)
    PageAdapterList().push_back(AttachAdapter<TacPageWnd>(child, nullptr, manager, "CHECKBOX", true));
  // TRUE lets the enumeration go on to the next child.
  return TRUE;
}

}  // namespace

// Runs on attach, on every WM_NCPAINT and whenever a child is created.
void TacPageControlWnd::AdaptPages() { EnumChildWindows(Wnd, OfferPage, reinterpret_cast<LPARAM>(this)); }

void TacPageControlWnd::AdapterWndProc(TMessage& message) {
  if (!SkinActive()) return TacTabControlWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_ERASEBKGND:
      if (!IsWindowVisible(Wnd)) break;
      if (!SkinChangeAnimating) PaintTabControl(reinterpret_cast<HDC>(message.WParam));
      UpdateSpinAdapter();
      // Unlike the plain tab control's erase, this one reports 1.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      AdaptPages();
      // Non-client painting is swallowed here and never reaches the base adapter.
      return;
    case WM_PARENTNOTIFY:
      if (LOWORD(message.WParam) == WM_CREATE) AdaptPages();
      break;
    case TCM_SETCURSEL:
      // The parent form is told of the new selection before the default handling runs.
      if (SkinData->OwnerControl) NotifyParentFormOfChange(SkinData->OwnerControl);
      break;
  }
  TacTabControlWnd::AdapterWndProc(message);
}

// ---- pages

TacPageWnd::TacPageWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section) {
  // Position and size are known from the start, so skin commands such as SKC_GETBGINFO can answer
  // before the first paint.
  ReadWindowPlacement();
}

LRESULT TacPageWnd::PaintPageBackground(HDC dc) {
  ReadWindowPlacement();
  BackgroundInfo info;
  QueryParentWindowBackground(info, ParentWnd, false);
  const int w = WindowSize.cx, h = WindowSize.cy;
  // A bitmap background is copied at the page's position in the parent, shifted by the
  // background's own offsets.
  if (info.Kind == BG_BITMAP && info.Bitmap) {
    BitBlt(dc, 0, 0, w, h, info.Bitmap->Canvas().Handle(), WindowPos.x + info.OffsetX, WindowPos.y + info.OffsetY,
           SRCCOPY);
    return 1;
  }
  FillRectSolid(dc, {0, 0, w, h}, info.Color);
  // A solid background with no bitmap ends here; with a bitmap, a 3-pixel band on the tabs' side
  // is copied from it over the fill.
  if (!info.Bitmap) return 1;
  // The page continues the page frame's edge on the side of the tabs.
  RECT strip{0, 0, w, h};
  // The side comes from the parent page control's style, not the page's own.
  switch (TabPositionOfStyle(GetWindowLongPtrW(ParentWnd, GWL_STYLE))) {
    case TabPosition::Top: strip.bottom = 3; break;
    case TabPosition::Bottom: strip.top = h - 3; break;
    case TabPosition::Left: strip.right = 3; break;
    case TabPosition::Right: strip.left = w - 3; break;
  }
  BitBlt(dc, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, info.Bitmap->Canvas().Handle(),
         WindowPos.x + strip.left, WindowPos.y + strip.top, SRCCOPY);
  return 1;
}

void TacPageWnd::AdapterWndProc(TMessage& message) {
  TsCommonData& d = *SkinData;
  const bool skinned = SkinActive();
  if (message.Msg == SM_ALPHACMD) {
    TWinControl* owner = dynamic_cast<TWinControl*>(d.OwnerControl);
    switch (SkinSubCommand(message.WParam)) {
      case SKC_NEWSKIN:
        // The children are told of a new skin before the page applies it; a removal goes the other
        // way round.
        RelaySkinMessageToChildren(owner, Wnd, message);
        if (OwnManager(message, Manager())) SkinControlWndProc(message, &d);
        return;
      case SKC_REMOVESKIN:
        if (OwnManager(message, Manager())) {
          SkinControlWndProc(message, &d);
          InvalidateWithErase(Wnd);
        }
        RelaySkinMessageToChildren(owner, Wnd, message);
        // Leaves the switch, so a removal also reaches the base adapter below.
        break;
      case SKC_REFRESH:
        if (OwnManager(message, Manager())) {
          SkinControlWndProc(message, &d);
          InvalidateWithErase(Wnd);
        }
        RelaySkinMessageToChildren(owner, Wnd, message);
        return;
      case SKC_PARENTUPDATED:
        if (d.IsUpdating()) {
          d.SetUpdating(false);
          InvalidateWithErase(Wnd);
        }
        return;
      case SKC_ISSKINNED:
      case SKC_ISUPDATING:
        AnswerSkinState(message);
        return;
      case SKC_GETBGINFO: {
        // The answer is the page control's background, with the page's position added to the
        // offsets. A child then adds its own position within the page and lands on the right part
        // of the picture.
        auto* info = reinterpret_cast<BackgroundInfo*>(message.LParam);
        ReadWindowPlacement();
        QueryParentWindowBackground(*info, ParentWnd, info->PaintNow);
        info->OffsetX += WindowPos.x;
        info->OffsetY += WindowPos.y;
        message.Result = 1;
        return;
      }
    }
    return TacMainWnd::AdapterWndProc(message);
  }
  if (skinned) {
    switch (message.Msg) {
      case WM_ERASEBKGND:
        if (!IsWindowVisible(Wnd)) break;
        // The erase result is PaintPageBackground's, always 1.
        PaintGuarded([&] { message.Result = PaintPageBackground(reinterpret_cast<HDC>(message.WParam)); });
        return;
      case WM_NCPAINT:
        return;
      case WM_PRINT:
        PaintGuarded([&] { PaintPageBackground(reinterpret_cast<HDC>(message.WParam)); });
        // The page's content is drawn after its background, into the same device context.
        SendMessageW(Wnd, WM_PAINT, message.WParam, message.LParam);
        return;
    }
  }
  TacMainWnd::AdapterWndProc(message);
  // After default handling, a child being created on the page is reported to the top-level window.
  if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE) NotifyTopWindowOfChange(Wnd);
}

int PageAdapterCount() { return static_cast<int>(PageAdapterList().size()); }
