/*
 * Skins grids and virtual trees that it knows only through their published property names.
 * ApplySkinLook writes colours into the control through TSkinWrittenProps, which keeps one record
 * per owner and property name, and RestoreStdLook hands those records back to put the program's
 * values in place again. AdapterWndProc decides which messages reach the edit adapter and adds its
 * own painting. A grid prints its client area inside the frame. A virtual tree paints its header
 * items from the skin through event handlers that it installs in ApplySkinLook and removes in
 * RestoreStdLook, and it paints its frame and scroll bars from the adapter's cache bitmap.
 */
#include "skin/forms/controls/grid_adapters.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/adapter_paint.h"

namespace {

// Reads the property as a colour; a null instance, or one that does not publish the name, gives 0
// instead of failing.
TColor ColorProp(TObject* instance, std::string_view name) {
  return instance && HasPublishedProp(instance, name) ? static_cast<TColor>(GetOrdPropByName(instance, name)) : 0;
}

// An empty owner means the property sits on the root itself; otherwise it is the sub-object
// published under that name, which may be null.
TObject* PropOwner(TObject* root, std::string_view owner) {
  return owner.empty() ? root : GetObjectPropByName(root, owner);
}

// Draws the window's client part into dc at the edge's offset, clipped to it.
void PrintClientInto(HWND wnd, HDC dc, int edge, int extraTop, UINT msg, WPARAM flags) {
  efir::gdi::SavedState saved(dc);
  RECT client;
  GetClientRect(wnd, &client);
  // After this offset, client point (0,0) is drawn at (edge, edge + extraTop), for example (2,2)
  // for edge 2; the clip is given in client coordinates, so the client's painting cannot spill
  // over the frame.
  OffsetViewportOrgEx(dc, edge, edge + extraTop, nullptr);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  // The DC goes in wParam, so the window paints into dc and not onto its own surface; TacGridWnd
  // sends WM_PAINT with flags 0.
  SendMessageW(wnd, msg, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(flags));
}

}  // namespace

// ColorToRGB turns a system colour into its actual RGB value.
TColor GetColorPropByName(TObject* instance, std::string_view name) {
  return static_cast<TColor>(ColorToRGB(ColorProp(instance, name)));
}

void SetColorPropByName(TObject* instance, std::string_view name, TColor color) {
  if (instance && HasPublishedProp(instance, name)) SetOrdPropByName(instance, name, color);
}

// The control is checked first, so a property it lacks leaves no record; owner and name are the
// record's key, so a second write of the same property reuses the record.
void TSkinWrittenProps::Write(TObject* root, std::string_view owner, std::string_view name, int64_t value) {
  TObject* instance = root ? PropOwner(root, owner) : nullptr;
  if (!instance || !HasPublishedProp(instance, name)) return;
  auto found = std::ranges::find_if(props_, [&](const Prop& p) { return p.Owner == owner && p.Name == name; });
  // A list iterator stays valid while the setter called inside Value.Write makes the skin insert
  // other records.
  if (found == props_.end()) found = props_.insert(props_.end(), Prop{std::string(owner), std::string(name), {}});
  // Value.Write receives the current value, the skin's value, a reader of the property's write
  // count and the setter that applies the skin's value.
  found->Value.Write(GetOrdPropByName(instance, name), value, [&] { return PropWritesByName(instance, name); },
                     [&] { SetOrdPropByName(instance, name, value); });
}

void TSkinWrittenProps::GiveBack(TObject* root) {
  // Taking the records out first empties props_ even when root is null, and any writes made by
  // setters during the loop go to a fresh list, not to the one being walked.
  auto props = std::exchange(props_, {});
  if (!root) return;
  for (Prop& prop : props) {
    TObject* instance = PropOwner(root, prop.Owner);
    // A record whose sub-object or property is gone is dropped without writing.
    if (!instance || !HasPublishedProp(instance, prop.Name)) continue;
    // TakeOwn yields a value only when the program's own value is due back; with nullopt the
    // program's later setting stays.
    if (const std::optional<int64_t> own =
            prop.Value.TakeOwn(GetOrdPropByName(instance, prop.Name), PropWritesByName(instance, prop.Name)))
      SetOrdPropByName(instance, prop.Name, *own);
  }
}

// ---------------------------------------------------------------------------- TacGridWnd

void TacGridWnd::ApplySkinLook() {
  TacEditWnd::ApplySkinLook();
  TObject* grid = SkinData->OwnerControl;
  TsSkinManager* manager = Manager();
  if (!grid || !manager) return;
  // global fills the fixed cells and ink colours their text.
  const TColor global = GlobalInfoColor(manager), ink = GlobalInfoFontColor(manager);
  auto write = [&](std::string_view owner, std::string_view name, TColor colour) { written_.Write(grid, owner, name, colour); };
  write("", "FixedColor", global);
  write("", "TitleFont.Color", ink);
  // Without a look the skin leaves these alone.
  if (GetObjectPropByName(grid, "ControlLook")) {
    write("", "FixedFont.Color", ink);
    write("", "GridFixedLineColor", manager->LoadedSkin.BorderColor);
    // The grid lines take the half-way mix of the info hot colour and the edit hot font colour.
    write("", "GridLineColor", MixColors(GlobalInfoHotColor(manager), EditHotFontColor(manager), 0.5));
    // The owner name "ControlLook" lets GiveBack find this sub-object again later.
    write("ControlLook", "FixedGradientFrom", MixColors(global, GlobalInfoHotColor(manager), 0.5));
    write("ControlLook", "FixedGradientTo", global);
    write("", "SelectionColor", MenuHighlightColor(manager));
    write("", "SelectionTextColor", MenuHighlightTextColor(manager));
  }
  // Write skips any name the grid lacks, so one list serves grids of different families.
  for (const char* name : {"FooterColor", "FooterCellColor", "TitleColor"}) write("", name, global);
  // The indicator icon takes the first entry of the section's FontColor.
  if (const TsGeneralData* section = SkinData->Section()) write("", "IndicatorIconColor", section->FontColor[0]);
}

void TacGridWnd::RestoreStdLook() {
  TacEditWnd::RestoreStdLook();
  auto* grid = dynamic_cast<TComponent*>(SkinData->OwnerControl);
  // A grid that is being destroyed gets nothing back, and its records stay in written_.
  if (!grid || (grid->ComponentState() & csDestroying)) return;
  written_.GiveBack(grid);
}

// The client is offset by LeftEdge on both axes, with no extra top.
void TacGridWnd::PrintClient(HDC dc) { PrintClientInto(Wnd, dc, LeftEdge, 0, WM_PAINT, 0); }

void TacGridWnd::AdapterWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // The grid paints every pixel itself.
      SkinData->SetUpdating(SkinData->IsUpdating());
      // Returning keeps the message from both the edit adapter and the grid, so nothing erases;
      // the call above only refreshes the updating flag.
      return;
    case WM_VSCROLL:
      // A data-aware grid keeps its own idea of the thumb: it is told where the drag is.
      if (HasPublishedProp(SkinData->OwnerControl, "DataSource") &&
          (LOWORD(message.WParam) == SB_THUMBPOSITION || LOWORD(message.WParam) == SB_THUMBTRACK)) {
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
        GetScrollInfo(Wnd, SB_VERT, &info);
        info.fMask = SIF_POS;
        // With a track position of 40, a track message sets the position to 40 and the final
        // thumb-position message sets 41; this happens before the grid handles the message through
        // the break.
        info.nPos = info.nTrackPos + (LOWORD(message.WParam) == SB_THUMBPOSITION ? 1 : 0);
        SetScrollInfo(Wnd, SB_VERT, &info, FALSE);
      }
      break;
    case WM_PRINT:
      // The edit adapter prints the frame first, and the client is then printed into the same DC.
      TacEditWnd::AdapterWndProc(message);
      PrintClient(reinterpret_cast<HDC>(message.WParam));
      return;
  }
  TacEditWnd::AdapterWndProc(message);
  // The skinned scroll bars are refreshed after each paint of the grid.
  if (message.Msg == WM_PAINT) RefreshScrollBars(true);
  // After a visible grid moves or resizes, WM_NCPAINT with wParam 1 repaints the whole skinned
  // frame.
  if (message.Msg == WM_WINDOWPOSCHANGED && IsWindowVisible(Wnd)) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
}

// ---------------------------------------------------------------------------- TacVirtualTreeViewWnd

namespace {

// The names of colour properties inside the tree's VETColors sub-object; each one gets the
// section's hot font colour.
constexpr const char* kVetColours[] = {"CompressedTextColor", "FileTextColor", "FolderTextColor"};
// The header caption is drawn on one line, centred vertically, and ends in an ellipsis when it is
// too wide.
constexpr UINT kHeaderTextFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;

// The handlers the adapter gives a tree: a type of their own, so that the adapter can tell
// them from the program's when it takes them away.
struct AdapterHeaderPainter {
  TacVirtualTreeViewWnd* Adapter;
  void operator()(TObject*, THeaderPaintInfo& info, uint32_t elements) const {
    Adapter->PaintHeaderItem(info, elements);
  }
};

struct AdapterElementQuery {
  TacVirtualTreeViewWnd* Adapter;
  void operator()(TObject*, THeaderPaintInfo&, uint32_t& elements) const {
    // Answers with all four elements, whatever the tree asked for.
    elements = TacVirtualTreeViewWnd::kPaintedElements;
  }
};

template <class Handler, class Event>
void ClearOwnHandler(Event* slot, const TacVirtualTreeViewWnd* adapter) {
  if (!slot || !*slot) return;
  // target returns null when the slot holds a callable of another type, so the program's handler,
  // or another adapter's, stays.
  const Handler* handler = slot->template target<Handler>();
  if (handler && handler->Adapter == adapter) *slot = nullptr;
}

}  // namespace

void TacVirtualTreeViewWnd::InstallHeaderHandlers(TObject* tree) {
  auto* draw = EventPropByName<THeaderDrawEvent>(tree, "OnAdvancedHeaderDraw");
  // When the draw slot is missing or already filled, nothing is installed, not even owner drawing.
  if (!draw || *draw) return;
  *draw = AdapterHeaderPainter{this};
  auto* query = EventPropByName<THeaderDrawQueryElementsEvent>(tree, "OnHeaderDrawQueryElements");
  if (!query) return;
  // The query handler goes in only where the slot is empty; the draw handler stays either way.
  if (!*query) *query = AdapterElementQuery{this};
  TObject* header = GetObjectPropByName(tree, "Header");
  if (!header) return;
  // Where the header counts its options' writes, a set written since is wholly the program's.
  headerOwnerDraw_.Write(SetPropHasValue(header, "Options", "hoOwnerDraw"), true,
                         [header] { return PropWritesByName(header, "Options"); },
                         [header] { ChangeSetPropValue(header, "Options", "hoOwnerDraw", true); });
}

void TacVirtualTreeViewWnd::RemoveHeaderHandlers(TObject* tree) {
  // Each slot is cleared only while it still holds this adapter's handler.
  ClearOwnHandler<AdapterHeaderPainter>(EventPropByName<THeaderDrawEvent>(tree, "OnAdvancedHeaderDraw"), this);
  ClearOwnHandler<AdapterElementQuery>(
      EventPropByName<THeaderDrawQueryElementsEvent>(tree, "OnHeaderDrawQueryElements"), this);
}

void TacVirtualTreeViewWnd::PaintHeaderItem(const THeaderPaintInfo& info, uint32_t elements) {
  TsSkinManager* manager = Manager();
  const RECT& place = info.PaintRectangle;
  const int w = place.right - place.left, h = place.bottom - place.top;
  // Nothing is drawn while scrolling, without a skin, without a canvas or for an empty rectangle.
  if (Scrolling || !SkinActive() || !info.TargetCanvas || w <= 0 || h <= 0) return;
  HDC dc = info.TargetCanvas->Handle();
  // The area right of the last column is filled with the section's colour.
  if (!info.Column) {
    if (const TsGeneralData* section = SkinData->Section()) FillRectSolid(dc, place, section->Color);
    return;
  }
  std::string name = "COLHEADER";
  int section = SectionIndexByName(manager, name);
  // When the skin has no COLHEADER section, BUTTON is used and name follows it, since the renderer
  // and the text writer take both.
  if (!SectionIndexValid(manager, section)) section = SectionIndexByName(manager, name = "BUTTON");
  // Pressed wins over hot: an item that is both gets state 2.
  const int state = info.IsDownIndex ? 2 : info.IsHoverIndex ? 1 : 0;
  auto item = NewBitmap24(w, h);
  HDC itemDC = item->Canvas().Handle();
  if (elements & header_elements::Background) {
    CacheSourceInfo behind;
    MakeCacheSourceInfo(SkinData->CacheBitmap.get(), 0, 0, behind);
    if (!behind.Bitmap) behind.FillColor = ColorToRGB(clWindow);
    // The background source is offset by LeftEdge: an item at (10,0) with LeftEdge 2 takes its
    // background from the cache at (12,2).
    RenderSectionItem(section, name, behind, true, state, {0, 0, w, h}, {place.left + LeftEdge, place.top + LeftEdge},
                      item.get(), manager, -1, -1);
    BitBlt(dc, place.left, place.top, w, h, itemDC, 0, 0, SRCCOPY);
    return;
  }
  // Calls without Background draw over what the canvas already holds, so that content is copied
  // into the bitmap first.
  BitBlt(itemDC, 0, 0, w, h, dc, place.left, place.top, SRCCOPY);
  TObject* header = GetObjectPropByName(SkinData->OwnerControl, "Header");
  TCanvas& canvas = item->Canvas();
  // A font is no component: the header publishes its font's handle.
  if (const int64_t font = GetOrdPropByName(header, "Font.Handle"); font > 0)
    AssignFontHandle(canvas.Font(), reinterpret_cast<HFONT>(static_cast<intptr_t>(font)));
  const std::string caption = GetStrPropByName(info.Column, "Text");
  RECT text = info.TextRectangle;
  // The text rectangle moves into bitmap coordinates: text at (15,3) in an item at (10,0) becomes
  // (5,3).
  OffsetRect(&text, -place.left, -place.top);
  if ((elements & header_elements::Overlay) && !(elements & header_elements::Text))
    WriteSectionText(canvas, caption, true, text, 0, section, state != 0, manager);
  if ((elements & header_elements::SortGlyph) && info.ShowSortGlyph) {
    const TsFixedIndexes& fixed = manager->FixedIndexes;
    const int arrow =
        GetOrdPropByName(header, "SortDirection") != 0 ? fixed.GlyphScrollBtnTop : fixed.GlyphScrollBtnBottom;
    if (MaskIndexValid(manager, arrow)) {
      const int arrowHeight = MaskStateHeight(manager->Masks[static_cast<size_t>(arrow)]);
      // The arrow is centred vertically: with h 20 and an arrow height of 8, y is 6.
      PaintSkinGlyph(*item, manager, arrow, {info.SortGlyphPos.x - place.left, (h - arrowHeight) / 2}, state);
    }
  }
  if (elements & header_elements::Text)
    WriteSectionText(canvas, caption, true, text, kHeaderTextFormat, section, state != 0, manager);
  BitBlt(dc, place.left, place.top, w, h, itemDC, 0, 0, SRCCOPY);
}

void TacVirtualTreeViewWnd::ApplySkinLook() {
  TacEditWnd::ApplySkinLook();
  TObject* tree = SkinData->OwnerControl;
  TsSkinManager* manager = Manager();
  if (!tree || !manager) return;
  if (const TsGeneralData* section = SkinData->Section())
    for (const char* name : kVetColours) written_.Write(tree, "VETColors", name, section->HotFontColor[0]);
  // The handlers are installed even for a tree without a paint column.
  InstallHeaderHandlers(tree);
  // The skin restyles the columns, the header and the theming only of a tree with a paint column.
  if (!GetObjectPropByName(tree, "PaintInfoColumn")) return;
  written_.Write(tree, "PaintInfoColumn", "Color", GlobalInfoColor(manager));
  written_.Write(tree, "PaintInfoColumn", "Style", 1);
  written_.Write(tree, "Header", "Color", GlobalInfoHotColor(manager));
  written_.Write(tree, "Header", "Font.Color", GlobalInfoFontColor(manager));
  // The whole window, frame included, is invalidated, erased and repainted at once, and Themed is
  // written only after that repaint.
  RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
  written_.Write(tree, "", "Themed", 0);
}

void TacVirtualTreeViewWnd::RestoreStdLook() {
  TacEditWnd::RestoreStdLook();
  TObject* tree = SkinData->OwnerControl;
  if (!tree) return;
  // Handlers come off first, then owner drawing and the written properties are given back.
  RemoveHeaderHandlers(tree);
  TObject* header = GetObjectPropByName(tree, "Header");
  if (header)
    if (const std::optional<bool> own = headerOwnerDraw_.TakeOwn(SetPropHasValue(header, "Options", "hoOwnerDraw"),
                                                                 PropWritesByName(header, "Options")))
      ChangeSetPropValue(header, "Options", "hoOwnerDraw", *own);
  written_.GiveBack(tree);
}

void TacVirtualTreeViewWnd::CopyFrame(HDC dc) {
  if (!SkinData->CacheBitmap) return;
  // Copies a border LeftEdge wide from the cache at the same window position.
  CopyBorderFrame(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBitmap->Canvas().Handle(), 0, 0, LeftEdge);
}

void TacVirtualTreeViewWnd::NonClientPaint(TMessage& message) {
  ReadWindowPlacement();
  SkinData->Updating = SkinData->IsUpdating();
  // Nothing is painted while the data is updating.
  if (SkinData->Updating) return;
  if (SkinData->BackgroundChanged) {
    ApplyLookOnce();
    RenderWindowBackgroundCache(*SkinData, Wnd, DialogMode);
  }
  RestoreAdapterCorners(*SkinData, 0, *this);
  HDC dc = GetWindowDC(Wnd);
  CopyFrame(dc);
  // The tree prints into the window DC first, and the scroll bars are painted afterwards so they
  // lie on top.
  Forward(WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
  message.Result = PaintScrollBars(dc, -1);
  ReleaseDC(Wnd, dc);
}

void TacVirtualTreeViewWnd::Print(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  // Updating is forced off, so a print always draws.
  SkinData->SetUpdating(false);
  if (SkinData->BackgroundChanged) {
    ApplyLookOnce();
    RenderWindowBackgroundCache(*SkinData, Wnd, false);
  }
  TObject* header = GetObjectPropByName(SkinData->OwnerControl, "Header");
  const int headerHeight =
      header && SetPropHasValue(header, "Options", "hoVisible") ? static_cast<int>(GetOrdPropByName(header, "Height")) : 0;
  {
    efir::gdi::SavedState saved(dc);
    OffsetViewportOrgEx(dc, LeftEdge, LeftEdge + headerHeight, nullptr);
    Forward(WM_PRINTCLIENT, message.WParam, 0);
  }
  // Then the tree's own handler, the corners, the frame and finally the scroll bars draw over the
  // client.
  ForwardToReplacedWndProc(message);
  RestoreAdapterCorners(*SkinData, 0, *this);
  CopyFrame(dc);
  message.Result = PaintScrollBars(dc, -1);
}

void TacVirtualTreeViewWnd::AdapterWndProc(TMessage& message) {
  // A tree that is not skinned goes straight to the edit adapter.
  if (!Skinned()) return TacEditWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_ERASEBKGND:
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (LOWORD(message.WParam) == SB_THUMBTRACK) {
        const int bar = message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
        GetScrollInfo(Wnd, bar, &info);
        info.fMask = SIF_POS;
        // The position follows the drag directly: a track position of 120 sets the position to
        // 120, on either bar.
        info.nPos = info.nTrackPos;
        SetScrollInfo(Wnd, bar, &info, FALSE);
      }
      break;
    case WM_NCPAINT:
      // An invisible tree gets the edit adapter's handling instead.
      if (!IsWindowVisible(Wnd)) break;
      NonClientPaint(message);
      return;
    case WM_PRINT:
      Print(message);
      return;
  }
  TacEditWnd::AdapterWndProc(message);
}
