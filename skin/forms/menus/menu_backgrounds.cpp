// The popups' background pictures, their cache and the popup windows' regions.
#include <algorithm>

#include "framework/graphics/canvas.h"
#include "framework/controls/forms.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/paint/item_background.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/adapters/window_relays.h"

// Set by MeasurePopupItem when a skinned item is measured, and cleared when a popup window is
// destroyed.
bool PopupItemsMeasured = false;
// Icon column width, Margin + glyph width + Spacing. Each BuildPopupBackground sets it, and
// PaintDivider reads it to keep the divider out of that column.
int IconLineWidth = 0;

namespace {

// Never destroyed, as the forms' lists: menus freed with the forms left at the program's end
// still reach it.
std::vector<MenuCacheEntry>& Cache() {
  static auto* cache = new std::vector<MenuCacheEntry>;
  return *cache;
}

// The extra line of the popup being built, as its query left it.
struct ExtraLineData {
  std::string Section = "EXTRALINE";
  std::string Caption = "Use OnGetExtraLineData event";
  std::unique_ptr<TBitmap> Glyph;
};

// Filled by AskExtraLine and read by PaintExtraLine. BuildPopupBackground frees the glyph once its
// picture is made, so the data only serves the popup being built.
ExtraLineData& ExtraLine() {
  static ExtraLineData data;
  return data;
}

// A popup's cache key is the first child of the item's parent, so every item of one popup maps to
// the same entry. An item without a parent is its own key.
TMenuItem* PopupKey(TMenuItem* item) {
  TMenuItem* parent = item->Parent();
  return parent && parent->Count() > 0 ? parent->Items(0) : item;
}

// The popup window keeps its own procedure under this property while ours runs first.
constexpr wchar_t kPopupPreviousProc[] = L"EfirPopupMenuProc";

// Subclass procedure installed by SetPopupMenuRegion. Every message is forwarded to the procedure
// kept in the property, or to DefWindowProcW when none was kept.
LRESULT CALLBACK PopupWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropW(wnd, kPopupPreviousProc));
  switch (msg) {
    case WM_DESTROY:
      // Also when no adapter of the window is there to clear the flag: a popup the skinned
      // menus do not draw must not be painted as if they did.
      ClearMenuCache();
      PopupItemsMeasured = false;
      break;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return 1;  // the items paint the border and background from the picture
    case WM_NCDESTROY:
      // The property can go first because previous was already read above, so the forwarding below
      // still reaches the old procedure.
      RemovePropW(wnd, kPopupPreviousProc);
      // Only while ours is still the current procedure: a later one must stay in place.
      if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) == PopupWindowProc)
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      break;
    default:
      break;
  }
  return previous ? CallWindowProcW(previous, wnd, msg, wp, lp) : DefWindowProcW(wnd, msg, wp, lp);
}

// The popup's window is the visible menu window whose first item is the popup's first.
struct PopupSearch {
  TMenuItem* first;
  HWND found;
};

// EnumThreadWindows callback. It skips windows that are not of the system popup menu class or are
// not visible. For each remaining window it asks for the HMENU and compares the first item's data
// with the searched item. Returning FALSE ends the enumeration at the match.
BOOL CALLBACK FindPopupOfFirstItem(HWND wnd, LPARAM lp) {
  auto* search = reinterpret_cast<PopupSearch*>(lp);
  wchar_t name[16] = {};
  GetClassNameW(wnd, name, 16);
  if (std::wstring(name) != L"#32768" || !IsWindowVisible(wnd)) return TRUE;
  auto menu = reinterpret_cast<HMENU>(SendMessageW(wnd, MN_GETHMENU, 0, 0));
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!menu || !GetMenuItemInfoW(menu, 0, TRUE, &info) || TMenuItem::FromItemData(info.dwItemData) != search->first)
    return TRUE;
  search->found = wnd;
  return FALSE;
}

// A font that writes from bottom to top, as the extra line's caption runs.
HFONT CreateRotatedFont(const TFont& font, BYTE charset) {
  LOGFONTW log{};
  log.lfHeight = font.Size();
  // Escapement and orientation are in tenths of a degree, so 900 turns the baseline by 90 degrees.
  log.lfEscapement = log.lfOrientation = 900;
  log.lfWeight = FW_NORMAL;
  log.lfItalic = (font.Style() & fsItalic) != 0;
  log.lfUnderline = (font.Style() & fsUnderline) != 0;
  log.lfStrikeOut = (font.Style() & fsStrikeOut) != 0;
  log.lfCharSet = charset;
  std::wstring face = efir::text::fromAnsi(font.Name());
  // The face name is cut to LF_FACESIZE - 1 characters so that the zeroed last element of
  // lfFaceName stays as the terminator.
  face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
  std::copy(face.begin(), face.end(), log.lfFaceName);
  return CreateFontIndirectW(&log);
}

}  // namespace

void ClearMenuCache() { Cache().clear(); }

size_t MenuCacheCount() { return Cache().size(); }

// Offset of the client area inside the window rectangle, i.e. the left and top non-client border.
// For example, a window left of 100 and a client origin at screen x 103 give 3. A null window or
// any failed call gives {0, 0}.
POINT PopupClientOffset(HWND popup) {
  RECT window;
  POINT client{0, 0};
  if (!popup || !GetWindowRect(popup, &window) || !ClientToScreen(popup, &client)) return {0, 0};
  return {client.x - window.left, client.y - window.top};
}

// Searches by popup key when an item is given, otherwise by window. Only a miss with an item and a
// nonzero width builds the picture, after which the search runs again to get the appended element.
// Callers passing width 0 only read. The result points into the cache vector.
MenuCacheEntry* TsSkinableMenus::FindMenuCacheEntry(TMenuItem* item, int width, int height, HWND wnd) {
  auto find = [&]() -> MenuCacheEntry* {
    for (MenuCacheEntry& entry : Cache())
      if (item ? entry.FirstItem == PopupKey(item) : (wnd && entry.Wnd == wnd)) return &entry;
    return nullptr;
  };
  MenuCacheEntry* entry = find();
  if (!entry && item && width != 0) {
    BuildPopupBackground(item, width, height, wnd);
    entry = find();
  }
  return entry;
}

// A null entry, a disabled extra line or an entry whose line was hidden all give 0.
int TsSkinableMenus::ExtraLineWidth(const MenuCacheEntry* entry) const {
  const TacMenuSupport& support = owner_->MenuSupport;
  return support.UseExtraLine && entry && entry->ExtraLineVisible ? support.ExtraLineWidth : 0;
}

// Resets the shared extra-line data to its defaults, then lets the owner's event change the
// section, caption, glyph and visibility. Without a handler the line is visible with the default
// caption. A loading owner, a null item and the item named SkinSelectItem get no line.
void TsSkinableMenus::AskExtraLine(TMenuItem* firstItem, bool& lineVisible) {
  lineVisible = false;
  if (!owner_ || owner_->Loading() || !firstItem || firstItem->Name() == "SkinSelectItem") return;
  ExtraLineData& data = ExtraLine();
  data.Section = "EXTRALINE";
  data.Caption = "Use OnGetExtraLineData event";
  data.Glyph.reset();
  lineVisible = true;
  if (owner_->OnGetMenuExtraLineData) {
    // The event may measure menus itself.
    askingExtraLine_ = true;
    TBitmap* glyph = nullptr;
    // The flag is cleared on both paths, so a throwing handler does not keep MeasurePopupItem from
    // asking later.
    try {
      owner_->OnGetMenuExtraLineData(firstItem, data.Section, data.Caption, glyph, lineVisible);
    } catch (...) {
      askingExtraLine_ = false;
      throw;
    }
    askingExtraLine_ = false;
    // The bitmap returned by the handler is taken over here and freed with the data.
    data.Glyph.reset(glyph);
  }
  // Ampersands are dropped because ExtTextOutW draws them literally rather than as accelerator
  // prefixes.
  data.Caption.erase(std::remove(data.Caption.begin(), data.Caption.end(), '&'), data.Caption.end());
  if (!lineVisible) data.Glyph.reset();
}

// Builds a popup's picture at the window's size and appends it to the cache. The MAINMENU section
// fills it, the icon column is drawn right of the extra line, and border slices and the extra line
// follow. The corners that BORDERSMASK leaves transparent are collected in RegionRects for the
// window region.
void TsSkinableMenus::BuildPopupBackground(TMenuItem* item, int width, int height, HWND wnd) {
  MenuCacheEntry entry;
  entry.FirstItem = PopupKey(item);
  entry.Wnd = wnd;
  AskExtraLine(entry.FirstItem, entry.ExtraLineVisible);
  entry.Bitmap = NewBitmap24(width, height);
  TBitmap* b = entry.Bitmap.get();
  IconLineWidth = Margin + GlyphSize(item).cx + Spacing;
  const int sbw = SkinBorderWidth();
  const int extra = ExtraLineWidth(&entry);
  const int section = SectionIndexByName(owner_, "MAINMENU");
  RegionRects.clear();
  // Without a MAINMENU section the entry is still cached with its unpainted bitmap, so later
  // lookups find it and do not rebuild.
  if (SectionIndexValid(owner_, section)) {
    RenderItemBackground(section, "MAINMENU", EmptyCacheSourceInfo, 0, {0, 0, width, height}, {0, 0}, b, owner_, -1,
                         -1, TransparentKeyColor);
    CacheSourceInfo self;
    MakeCacheSourceInfo(b, 0, 0, self);
    const std::string& iconSection = owner_->MenuSupport.IcoLineSkin;
    const int icons = SectionIndexByName(owner_, iconSection);
    if (SectionIndexValid(owner_, icons)) {
      // The column spans the height between the skin borders. The max keeps it at 0 for a popup no
      // taller than both borders, e.g. height 10 with sbw 6.
      auto column = NewBitmap24(IconLineWidth, std::max(height - 2 * sbw, 0));
      RenderSectionItem(icons, iconSection, self, true, 0, {0, 0, column->Width(), column->Height()},
                        {extra + sbw, sbw}, column.get(), owner_, -1, -1);
      b->Canvas().Draw(extra + sbw, sbw, *column);
    }
    const int mask = MaskIndexExact(owner_, "MAINMENU", "BORDERSMASK");
    if (MaskIndexValid(owner_, mask)) {
      const TsMaskData& border = owner_->Masks[static_cast<size_t>(mask)];
      PaintSkinSlices(b, {0, 0, width, height}, false, self, border, 0, true, owner_);
      // The corner rectangles are collected once for the top edge and once for the bottom edge,
      // offset by height minus the mask's WB.
      CollectTransparentCornerRects(RegionRects, width, border, 0, false);
      CollectTransparentCornerRects(RegionRects, width, border, height - border.WB, true);
    }
    if (extra > 0) PaintExtraLine(*b, sbw, self, item);
  }
  // The glyph is only needed while this one picture is painted.
  ExtraLine().Glyph.reset();
  Cache().push_back(std::move(entry));
  // A popup built without a window gets its region later, from PopupWindowShown or PopupItemShown.
  if (wnd) SetPopupMenuRegion(wnd, b);
}

HFONT TsSkinableMenus::CreateExtraLineFont(const TMenuItem* item) const {
  const TFont& font = owner_->MenuSupport.ExtraLineFont();
  TForm* form = item ? FindOwnerForm(item->GetParentMenu()) : nullptr;
  // The charset comes from the form that owns the menu, or from the extra-line font when there is
  // none.
  return CreateRotatedFont(font, static_cast<BYTE>(form ? form->Font().Charset() : font.Charset()));
}

// Draws the extra-line strip inside the skin border: the section's picture, then the glyph centred
// 12 pixels above the bottom, then the rotated caption starting above the glyph.
void TsSkinableMenus::PaintExtraLine(TBitmap& background, int sbw, const CacheSourceInfo& source,
                                     const TMenuItem* item) {
  ExtraLineData& data = ExtraLine();
  const int section = SectionIndexByName(owner_, data.Section);
  if (!SectionIndexValid(owner_, section)) return;
  auto line = NewBitmap24(owner_->MenuSupport.ExtraLineWidth, std::max(background.Height() - 2 * sbw, 0));
  RenderSectionItem(section, data.Section, source, true, 0, {0, 0, line->Width(), line->Height()}, {sbw, sbw},
                    line.get(), owner_, -1, -1);
  int bottomMargin = 12;
  if (data.Glyph && !data.Glyph->Empty()) {
    line->Canvas().Draw((line->Width() - data.Glyph->Width()) / 2, line->Height() - data.Glyph->Height() - 12,
                        *data.Glyph);
    // The caption's start moves up past the glyph: a 32-pixel glyph gives 52, which is its
    // 12-pixel margin, its height and 8 more.
    bottomMargin = data.Glyph->Height() + 20;
  }
  if (!data.Caption.empty()) {
    TCanvas& canvas = line->Canvas();
    HFONT rotated = CreateExtraLineFont(item);
    HDC dc = canvas.Handle();
    HGDIOBJ old = SelectObject(dc, rotated);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(owner_->GeneralData[static_cast<size_t>(section)].FontColor[0]));
    SIZE size{};
    std::wstring text = efir::text::fromAnsi(data.Caption);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    RECT clip{0, 0, line->Width(), line->Height()};
    // With the font turned 90 degrees, the text's height (size.cy) is its horizontal extent, so
    // (width - cy) / 2 centres it across the strip. The text then runs upward from bottomMargin
    // above the bottom.
    ExtTextOutW(dc, (line->Width() - size.cy) / 2, line->Height() - bottomMargin, ETO_CLIPPED, &clip, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
    // The old font is selected back before the rotated one is deleted, so the DC never holds a
    // deleted object.
    SelectObject(dc, old);
    DeleteObject(rotated);
  }
  background.Canvas().Draw(sbw, sbw, *line);
}

// Subclasses the window only once: the check stops a repeated call from storing PopupWindowProc as
// its own previous procedure. It then cuts the collected corner rectangles out of a region the
// size of the bitmap.
void TsSkinableMenus::SetPopupMenuRegion(HWND wnd, TBitmap* bitmap) {
  // settingRegion_ stops a nested call while the region is being set.
  if (settingRegion_ || !wnd) return;
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) != PopupWindowProc) {
    LONG_PTR previous = SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PopupWindowProc));
    SetPropW(wnd, kPopupPreviousProc, reinterpret_cast<HANDLE>(previous));
  }
  // Subclassing happens even without a bitmap. The region step stops when the window answers
  // SKC_SETUPDATING with a nonzero value.
  if (!bitmap || SendSkinCommandToWindow(wnd, SKC_SETUPDATING, 0) != 0) return;
  SendSkinCommandToWindow(wnd, SKC_SETBORDERDRAWN, 0);
  settingRegion_ = true;
  HRGN region = CreateRectRgn(0, 0, bitmap->Width(), bitmap->Height());
  auto cut = [&](const RECT& r) {
    HRGN hole = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(region, region, hole, RGN_DIFF);
    DeleteObject(hole);
  };
  if (RegionRects.empty()) cut({0, 0, 1, 1});
  for (const RECT& r : RegionRects) cut(r);
  // On success the system owns the region, so only a failed call leaves it to be deleted here.
  if (!SetWindowRgn(wnd, region, TRUE)) DeleteObject(region);
  settingRegion_ = false;
}

// Looks up by window only; width 0 means nothing is built here.
void TsSkinableMenus::PopupWindowShown(HWND wnd) {
  MenuCacheEntry* entry = FindMenuCacheEntry(nullptr, 0, 0, wnd);
  if (entry && entry->Bitmap) SetPopupMenuRegion(wnd, entry->Bitmap.get());
}

// Finds the cached picture by the item's popup key, then searches this thread's windows for the
// visible menu window that shows that popup.
void TsSkinableMenus::PopupItemShown(TMenuItem* item) {
  if (!item) return;
  MenuCacheEntry* entry = FindMenuCacheEntry(item, 0, 0, nullptr);
  if (!entry || !entry->Bitmap) return;
  PopupSearch search{entry->FirstItem, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindPopupOfFirstItem, reinterpret_cast<LPARAM>(&search));
  if (search.found) SetPopupMenuRegion(search.found, entry->Bitmap.get());
}

// Measures the visible items column by column. Each column is its widest item plus 12, and a Break
// item closes the previous column and adds it plus 4. Example: widths 50 and 70, then a break item
// of 40, give (82 + 4) + 52 = 138.
int TsSkinableMenus::PopupWidth(TCanvas& canvas, TMenuItem* item) {
  TMenuItem* parent = item->Parent();
  if (!parent) return 0;
  int sum = 0, column = 0;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* each = parent->Items(i);
    if (!each->Visible()) continue;
    int w = 0, h = 0;
    MeasurePopupItem(each, &canvas, w, h);
    if (each->Break() != mbNone) {
      sum += column + 4;
      column = 0;
    }
    column = std::max(column, w + 12);
  }
  return column + sum;
}

// Returns the tallest column. A Break item restarts the running sum.
int TsSkinableMenus::PopupHeight(TCanvas& canvas, TMenuItem* item) {
  TMenuItem* parent = item->Parent();
  if (!parent) return 0;
  int tallest = 0, column = 0;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* each = parent->Items(i);
    if (!each->Visible()) continue;
    if (each->Break() != mbNone) column = 0;
    column += ItemHeight(canvas, each);
    tallest = std::max(tallest, column);
  }
  return tallest;
}
