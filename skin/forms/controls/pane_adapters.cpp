/*
 * Skins three kinds of container window from the skin's cache bitmap. TacTransPanelWnd draws a
 * nested dialog pane from a freshly prepared cache on each erase and leaves its frame unpainted.
 * TacDlgPanelWnd gives a dialog panel the CHECKBOX section and a group the GROUPBOX section. Its
 * PrepareCache renders the whole window, erase copies the client part, and non-client paint copies
 * a border frame. It also writes the global-info colour into a plain framework panel. TacPanelWnd
 * serves framework panels that take children: it chooses a section from the bevels, renders a
 * centred caption into the cache, copies the cache around child controls on erase, and answers
 * skin commands itself.
 */
#include "skin/forms/controls/pane_adapters.h"

#include "framework/graphics/bitmap.h"
#include "framework/controls/controls.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "framework/controls/application.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

// The depth of a panel's frame beyond its border: the panel draws its content only inside.
constexpr int kPanelMargin = 6;

// The window's size at origin 0,0, in the coordinates of its own window DC.
RECT WholeWindow(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  return {0, 0, r.right - r.left, r.bottom - r.top};
}

}  // namespace

// ---- nested dialog panes

void TacTransPanelWnd::PaintPane(HDC given) {
  // The DC comes from WM_ERASEBKGND when given, else the window DC.
  const RECT whole = WholeWindow(Wnd);
  HDC dc = given ? given : GetWindowDC(Wnd);
  PaintGuarded([&] {
    // Each erase marks the background changed and asks for a new cache before copying the whole
    // window's rectangle from it.
    SkinData->BackgroundChanged = true;
    SendSkinCommandToWindow(Wnd, SKC_PREPARECACHE);
    CopyCacheExceptWindows(Wnd, *SkinData, {}, 0, 0, dc, whole);
  });
  if (!given) ReleaseDC(Wnd, dc);
}

void TacTransPanelWnd::AdapterWndProc(TMessage& message) {
  if (SkinActive() && message.Msg == WM_ERASEBKGND) {
    PaintPane(reinterpret_cast<HDC>(message.WParam));
    message.Result = 1;
    return;
  }
  // The frame is left unpainted while the skin is active.
  if (SkinActive() && message.Msg == WM_NCPAINT) return;
  TacMainWnd::AdapterWndProc(message);
}

// ---- panels

TacDlgPanelWnd::TacDlgPanelWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section), PanelControl(efir::FindControl(wnd)) {
  // typeid equality accepts only a plain TPanel, not a subclass; only a plain panel gets the
  // global colour and CHECKBOX, anything else GROUPBOX.
  const bool panel = PanelControl && typeid(*PanelControl) == typeid(TPanel);
  if (panel) ColourPanel(GlobalInfoColor(Manager()));
  SkinData->SetSkinSection(panel ? "CHECKBOX" : "GROUPBOX");
}

void TacDlgPanelWnd::RestoreStdLook() {
  TacMainWnd::RestoreStdLook();
  // A missing control, or one being destroyed, is not given its colour back.
  if (!PanelControl || (PanelControl->ComponentState() & csDestroying)) return;
  colour_.GiveBack(*PanelControl);
}

void TacDlgPanelWnd::ColourPanel(TColor color) {
  if (PanelControl) colour_.Write(*PanelControl, color);
}

void TacDlgPanelWnd::ApplySkinLook() {
  TacMainWnd::ApplySkinLook();
  ColourPanel(GlobalInfoColor(Manager()));
}

void TacDlgPanelWnd::PrepareCache() {
  // Placement is read first, so the render at WindowPos lines up with the parent's background; the
  // flag is cleared once the cache is current.
  ReadWindowPlacement();
  TBitmap& cache = SizedCache();
  CacheSourceInfo behind;
  WindowParentCacheInfo(Wnd, behind);
  RenderControlItem(*SkinData, behind, true, 0, {0, 0, WindowSize.cx, WindowSize.cy}, WindowPos, &cache, true);
  SkinData->BackgroundChanged = false;
}

void TacDlgPanelWnd::PaintClientArea(HDC dc) {
  TsCommonData& d = *SkinData;
  // Nothing is painted while the data is updating.
  d.Updating = d.IsUpdating();
  if (d.Updating) return;
  PrepareCache();
  RECT client;
  // Copies the client part of the cache to the DC's origin: with a 2-pixel border the copy starts
  // at (2,2) in the cache.
  ClientRectInWindowCoords(Wnd, client);
  BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, d.CacheBitmap->Canvas().Handle(),
         client.left, client.top, SRCCOPY);
}

void TacDlgPanelWnd::PaintFrame(HDC given) {
  RECT client;
  ClientRectInWindowCoords(Wnd, client);
  // The frame always re-renders the cache before copying.
  SkinData->BackgroundChanged = true;
  PrepareCache();
  HDC dc = given ? given : GetWindowDC(Wnd);
  // The copied band is the border plus kPanelMargin: a client left of 2 gives an 8-pixel frame.
  CopyBorderFrame(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBitmap->Canvas().Handle(), 0, 0,
                  client.left + kPanelMargin);
  if (!given) ReleaseDC(Wnd, dc);
}

void TacDlgPanelWnd::AdapterWndProc(TMessage& message) {
  if (!SkinActive()) return TacMainWnd::AdapterWndProc(message);
  // The global-info colour is read once and used by several cases below.
  const TColor global = GlobalInfoColor(Manager());
  switch (message.Msg) {
    case WM_UPDATEUISTATE:
      // UI-state changes are answered without passing them on.
      message.Result = 1;
      return;
    case WM_SETTEXT:
      // A new caption on a visible window marks the background stale for the next render.
      if (IsWindowVisible(Wnd)) SkinData->BackgroundChanged = true;
      break;
    case WM_PAINT: {
      // Only the colour is written and the paint validated; the drawing happens on erase.
      ColourPanel(global);
      ValidatePaint();
      return;
    }
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(message.WParam);
      // After the cache is copied, the DC is clipped to the area inside the margin before the
      // control's own paint runs. With a 100x50 window, the control draws only in 6..94 by 6..44,
      // so its content never covers the skinned frame.
      ReadWindowPlacement();
      PaintGuarded([&] {
        efir::gdi::SavedState saved(dc);
        PaintClientArea(dc);
        IntersectClipRect(dc, kPanelMargin, kPanelMargin, WindowSize.cx - kPanelMargin, WindowSize.cy - kPanelMargin);
        Forward(WM_PAINT, message.WParam);
      });
      message.Result = 1;
      return;
    }
    case WM_NCPAINT:
      PaintGuarded([&] { PaintFrame(nullptr); });
      message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      if (LOWORD(message.WParam) != WM_CREATE && LOWORD(message.WParam) != WM_DESTROY) break;
      // A child's creation or destruction re-writes the panel colour after the base handles it; a
      // creation also tells the parent form.
      TacMainWnd::AdapterWndProc(message);
      ColourPanel(global);
      if (LOWORD(message.WParam) == WM_CREATE && SkinData->OwnerControl) NotifyParentFormOfChange(SkinData->OwnerControl);
      return;
    case WM_PRINT: {
      auto dc = reinterpret_cast<HDC>(message.WParam);
      PaintGuarded([&] {
        RECT client;
        ClientRectInWindowCoords(Wnd, client);
        {
          efir::gdi::SavedState saved(dc);
          // The client area is drawn at its offset in the window, and the saved state restores the
          // origin so PaintFrame draws from the window's corner.
          OffsetViewportOrgEx(dc, client.left, client.top, nullptr);
          PaintClientArea(dc);
        }
        PaintFrame(dc);
      });
      return;
    }
    case WM_THEMECHANGED:
      // A theme change resets the panel to clBtnFace before the base handles it.
      ColourPanel(clBtnFace);
      break;
  }
  TacMainWnd::AdapterWndProc(message);
}

// ---- framework panels

std::string PanelSectionForBevels(TBevelCut outer, TBevelCut inner, bool bordered) {
  // Example: outer lowered with inner raised, or outer raised with inner lowered, gives GROUPBOX;
  // outer lowered otherwise gives PANEL_LOW and outer raised gives PANEL; any other outer bevel
  // gives PANEL_LOW when bordered, else CHECKBOX.
  if (outer == bvLowered) return inner == bvRaised ? "GROUPBOX" : "PANEL_LOW";
  if (outer == bvRaised) return inner == bvLowered ? "GROUPBOX" : "PANEL";
  return bordered ? "PANEL_LOW" : "CHECKBOX";
}

// The section is chosen from the bevels only when none was given, and bordered is passed as false.
TacPanelWnd::TacPanelWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section) {
  // The framework panel has no border style of its own: only its bevels frame it.
  if (auto* panel = dynamic_cast<TPanel*>(SkinData->OwnerControl); panel && section.empty())
    SkinData->SetSkinSection(PanelSectionForBevels(panel->BevelOuter(), panel->BevelInner(), false));
}

void TacPanelWnd::PrepareCache() {
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  TsCommonData& d = *SkinData;
  d.SizeCacheBitmap();
  CacheSourceInfo behind;
  d.ParentCacheInfo(behind);
  const RECT whole{0, 0, owner->Width(), owner->Height()};
  RenderControlItem(d, behind, true, 0, whole, {owner->Left(), owner->Top()}, d.CacheBitmap.get(), true);
  RECT text = owner->ClientRect();
  auto* panel = dynamic_cast<TPanel*>(owner);
  // One pixel per bevel present, 0 to 2, shrinks the text area.
  const int bevel = panel ? (panel->BevelInner() != bvNone) + (panel->BevelOuter() != bvNone) : 0;
  InflateRect(&text, -bevel, -bevel);
  TCanvas& canvas = d.CacheBitmap->Canvas();
  canvas.Font().Assign(owner->Font());
  canvas.Brush().SetStyle(bsClear);
  const int line = canvas.TextHeight("W");
  // Centres one line vertically: with a client height of 40 and a line of 16, the caption occupies
  // rows 12..28.
  text.top = (text.top + text.bottom - line) / 2;
  text.bottom = text.top + line;
  WriteSkinText(canvas, owner->Caption(), owner->Enabled(), text, DT_CENTER | DT_VCENTER, d, false);
  d.BackgroundChanged = false;
}

void TacPanelWnd::PaintClientArea(HDC given) {
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  // Nothing is painted while the panel is being destroyed or its parent is still being created.
  if ((owner->ComponentState() & csDestroying) || (owner->Parent() && (owner->Parent()->ControlState() & csCreating)))
    return;
  HDC dc = given ? given : GetWindowDC(owner->Handle());
  {
    efir::gdi::SavedState saved(dc);
    TsCommonData& d = *SkinData;
    d.Updating = d.IsUpdating();
    if (!d.Updating) {
      // The cache is rebuilt when the background changed or the last paint was clipped. The flag
      // is set again for the next paint when the background follows the parent and this clip does
      // not cover the whole control.
      const bool changed = d.PartlyOutside || d.BackgroundChanged;
      RECT clip{};
      GetClipBox(dc, &clip);
      d.PartlyOutside = d.BackgroundFollowsParent() &&
                        !(clip.left == 0 && clip.top == 0 && clip.right == owner->Width() && clip.bottom == owner->Height());
      if (changed) PrepareCache();
      RECT window, client;
      GetWindowRect(Wnd, &window);
      GetClientRect(Wnd, &client);
      // b is the border on each side: a 104-wide window with a 100-wide client gives 2. The cache
      // is copied inside that border around child controls, then graphic controls are painted and
      // the children told.
      const int b = ((window.right - window.left) - client.right) / 2;
      CopyCacheExceptControls(owner, d, {b, b, 0, 0}, 0, 0, dc, {b, b, owner->Width() - b, owner->Height() - b});
      PaintGraphicControls(dc, owner, {0, 0});
      NotifyChildrenParentUpdated(owner);
    }
  }
  if (!given) ReleaseDC(owner->Handle(), dc);
}

void TacPanelWnd::PaintFrame(HDC given) {
  ReadWindowPlacement();
  RECT client;
  GetClientRect(Wnd, &client);
  SendSkinCommandToWindow(Wnd, SKC_PREPARECACHE);
  const int b = (WindowSize.cx - client.right) / 2;
  // With no border or no cache bitmap, no frame is drawn.
  if (b <= 0 || !SkinData->CacheBitmap) return;
  HDC dc = given ? given : GetWindowDC(Wnd);
  CopyBorderFrame(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBitmap->Canvas().Handle(), 0, 0, b);
  if (!given) ReleaseDC(Wnd, dc);
}

bool TacPanelWnd::SkinCommand(TMessage& message) {
  switch (SkinSubCommand(message.WParam)) {
    case SKC_NEWSKIN:
    case SKC_REFRESH:
      TacMainWnd::AdapterWndProc(message);  // which relays it to the children, once
      return true;
    case SKC_REMOVESKIN:
      // Removing the skin clears the section and gives back opacity, and returning false lets the
      // base handle the command too.
      SkinData->SectionIndex = -1;
      GiveOpaqueBack();
      return false;
    case SKC_PARENTUPDATED:
      // Once the parent is updated, updating ends and the panel is redrawn with erase and frame.
      SkinData->SetUpdating(false);
      RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return true;
    case SKC_ISSKINNED:
      message.Result = 1;
      return true;
    // Acknowledged without work here; the cache is built when painting.
    case SKC_PREPARECACHE:
      return true;
    case SKC_GETAPPLICATION:
      message.Result = reinterpret_cast<LRESULT>(&Application);
      return true;
  }
  return false;
}

void TacPanelWnd::AdapterWndProc(TMessage& message) {
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  // A control that takes no children gets only the base handling; skin commands are handled before
  // the skin check, so they arrive even while it is off.
  if (!owner || !(owner->ControlStyle() & csAcceptsControls)) return TacMainWnd::AdapterWndProc(message);
  if (message.Msg == SM_ALPHACMD) {
    if (!SkinCommand(message)) TacMainWnd::AdapterWndProc(message);
    return;
  }
  if (!SkinActiveFor(SkinData, false)) return TacMainWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_NCPAINT:
      PaintGuarded([&] { PaintFrame(nullptr); });
      message.Result = 0;
      return;
    case WM_SETTEXT:
      if (!IsWindowVisible(Wnd)) break;
      // Redraw is off while the base sets the text, so the control never paints its own caption;
      // the cache then re-renders and WM_PAINT is sent at once.
      SendMessageW(Wnd, WM_SETREDRAW, FALSE, 0);
      TacMainWnd::AdapterWndProc(message);
      SendMessageW(Wnd, WM_SETREDRAW, TRUE, 0);
      SkinData->BackgroundChanged = true;
      SendMessageW(Wnd, WM_PAINT, 0, 0);
      return;
    case WM_PAINT:
      // The panel is drawn on WM_ERASEBKGND.
      PaintOnErase();
      return;
    case WM_ERASEBKGND:
      PaintGuarded([&] { PaintClientArea(reinterpret_cast<HDC>(message.WParam)); });
      message.Result = 1;
      return;
    case WM_UPDATEUISTATE:
      message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      TacMainWnd::AdapterWndProc(message);
      // The parent form is told when a child window is created.
      if (LOWORD(message.WParam) == WM_CREATE) NotifyParentFormOfChange(owner);
      return;
    case WM_PRINT:
      PaintGuarded([&] {
        PaintClientArea(reinterpret_cast<HDC>(message.WParam));
        // Printing draws the client area first, then the frame over the same DC.
        PaintFrame(reinterpret_cast<HDC>(message.WParam));
      });
      return;
  }
  TacMainWnd::AdapterWndProc(message);
  // After a position change, the whole frame (wParam 1) is repainted.
  if (message.Msg == WM_WINDOWPOSCHANGING) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
}
