/*
 * Drives TacEditWnd, which paints the skinned frame and scroll bars in the non-client area and
 * writes the skin's background, focus and font colours into the owner control. AdapterWndProc
 * sends SM_ALPHACMD skin commands to HandleSkinCommand and lets HandleBefore swallow or prepare
 * the paint messages. Everything else goes to TacBaseWnd, after which HandleAfter reacts to size,
 * focus, scrolling and mouse changes, unless the base detached the adapter meanwhile.
 * ApplySkinLook runs through ApplyLookOnce at the first paint and again through FollowState, and
 * RestoreStdLook undoes it; an adapter that is not skinned passes every message straight to the
 * base.
 */
#include "skin/forms/controls/edit_wnd.h"

#include "framework/controls/controls.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// True only for a non-null control whose component state has csDestroying set.
bool ControlGoing(TControl* control) { return control && (control->ComponentState() & csDestroying); }

// A control may publish a colour for its focused look; it takes the skin's colour too.
constexpr char kFocusColor[] = "FocusColor";

// The window paints nothing now: the look is being changed or animated elsewhere.
bool PaintingHeld(TsCommonData& d) {
  // Refreshes the stored Updating flag as a side effect, which the WM_MOUSEMOVE case of
  // HandleAfter later reads.
  d.Updating = d.IsUpdating();
  return d.Updating;
}

}  // namespace

TacEditWnd::TacEditWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacBaseWnd(wnd, skinData, manager, section.empty() ? "EDIT" : section) {
  // The section is given to the base and set again on the skin data, both times with the same
  // "EDIT" default.
  SkinData->SetSkinSection(section.empty() ? "EDIT" : section);
}

void TacEditWnd::RestoreStdLook() {
  TacBaseWnd::RestoreStdLook();
  if (IsWindowVisible(Wnd))
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  auto* control = dynamic_cast<TControl*>(SkinData->OwnerControl);
  // No colour is given back to a control that is being destroyed.
  if (!control || ControlGoing(control)) return;
  colour_.GiveBack(*control);
  // FocusColor is reached by name as a published property that only some controls have; the own
  // value is written back only when TakeOwn yields one.
  if (HasPublishedProp(control, kFocusColor))
    if (auto own = focusColour_.TakeOwn(static_cast<TColor>(GetOrdPropByName(control, kFocusColor)),
                                        PropWritesByName(control, kFocusColor)))
      SetOrdPropByName(control, kFocusColor, *own);
  fontColour_.GiveBack(*control);
}

void TacEditWnd::ApplySkinLook() {
  // Colour changes restyle the window; the bars must not take that for their own layout.
  StyleMasked = true;
  TacBaseWnd::ApplySkinLook();
  TsCommonData& d = *SkinData;
  const TsGeneralData* section = d.Section();
  if (auto* control = dynamic_cast<TControl*>(d.OwnerControl)) {
    // A control with its own custom colour keeps it; otherwise the background colour of the
    // current hot state goes to the control and, where published, to FocusColor.
    if (!d.CustomColor()) {
      const TColor color = d.BackgroundColor(d.HotState(), nullptr);
      colour_.Write(*control, color);
      if (HasPublishedProp(control, kFocusColor)) {
        focusColour_.Write(static_cast<TColor>(GetOrdPropByName(control, kFocusColor)), color,
                           [control] { return PropWritesByName(control, kFocusColor); },
                           [control, color] { SetOrdPropByName(control, kFocusColor, color); });
      }
    }
    // The font colour is the section's first HotFontColor entry, written only when the control has
    // no custom font and a section exists.
    if (!d.CustomFont() && section) fontColour_.Write(*control, section->HotFontColor[0]);
  } else {
    // Without a framework control the colours stay in FillColor and OutlineColor; in dialog mode
    // or without a section the fill is clWindow.
    FillColor = !DialogMode && section ? section->Color : clWindow;
    OutlineColor = 0;
  }
  // Marks the background so the next non-client paint rebuilds the cache.
  d.BackgroundChanged = true;
  StyleMasked = false;
}

void TacEditWnd::FollowState() {
  // Only re-applies a look that was applied before, on an attached adapter under an active skin.
  if (!LookApplied || Detached || !SkinActive()) return;
  ApplySkinLook();
  // The colour reaches the windows inside too (a combo box's field), which paint it themselves.
  RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TacEditWnd::PrepareCache(bool withCorners) {
  ReadWindowPlacement();
  RenderWindowBackgroundCache(*SkinData, Wnd, DialogMode);
  // Corners are restored only on request; Print asks for them only outside dialog mode.
  if (withCorners) RestoreAdapterCorners(*SkinData, 0, *this);
}

int TacEditWnd::PaintFrame(HDC dc) {
  TBitmap* cache = SkinData->CacheBitmap.get();
  // The frame is copied only when a cache and a border width exist; the scroll bars are painted
  // either way, and their result is returned.
  if (cache && LeftEdge > 0)
    CopyBorderFrame(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas().Handle(), 0, 0, LeftEdge);
  return PaintScrollBars(dc, -1);
}

bool TacEditWnd::HandleSkinCommand(TMessage& message) {
  TsCommonData& d = *SkinData;
  switch (SkinSubCommand(message.WParam)) {
    case SKC_REFRESH:
      // A refresh meant for another manager returns false and so goes to the base unhandled.
      if (message.LParam != reinterpret_cast<LPARAM>(Manager())) return false;
      TacBaseWnd::AdapterWndProc(message);
      ApplySkinLook();
      return true;
    case SKC_PARENTUPDATED:
      // Redraws once the parent's update has ended, yet returns false so that the base still sees
      // the command.
      if (d.ParentUpdateEnded())
        RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return false;
    case SKC_ISSKINNED:
      message.Result = 1;
      return true;
    case SKC_PREPARECACHE:
      PrepareCache(true);
      return true;
    case SKC_GETSECTIONINDEX:
      // Answered one above SectionIndex: 3 is reported as 4, and -1 as 0.
      message.Result = d.SectionIndex + 1;
      return true;
    default:
      return false;
  }
}

void TacEditWnd::NonClientPaint(TMessage& message) {
  ReadWindowPlacement();
  // While painting is held nothing is drawn and the cache is not rebuilt.
  if (PaintingHeld(*SkinData)) return;
  // A changed background first applies a pending look, then rebuilds the cache the frame is copied
  // from.
  if (SkinData->BackgroundChanged) {
    ApplyLookOnce();
    RenderWindowBackgroundCache(*SkinData, Wnd, DialogMode);
  }
  HDC dc = GetWindowDC(Wnd);
  if (!dc) return;
  const int saved = SaveDC(dc);
  // A frame that cannot be painted keeps what it showed, and the fault is told once.
  PaintGuarded([&] { message.Result = PaintFrame(dc); });
  RestoreDC(dc, saved);
  ReleaseDC(Wnd, dc);
}

void TacEditWnd::Print(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  ReadWindowPlacement();
  // Printing ignores any hold: the flag is cleared and the background marked changed, so the cache
  // is rebuilt for this output.
  SkinData->SetUpdating(false);
  SkinData->BackgroundChanged = true;
  ApplyLookOnce();
  PrepareCache(!DialogMode);
  message.Result = PaintFrame(dc);
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  const int saved = SaveDC(dc);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  // The client is drawn offset by the border width and clipped short of visible bars. Example: a
  // 120x40 cache, LeftEdge 2 and a visible vertical bar 17 pixels thick give a 99x36 clip.
  SetViewportOrgEx(dc, origin.x + LeftEdge, origin.y + LeftEdge, nullptr);
  const int w = cache->Width() - 2 * LeftEdge - (VertBar && VertBar->Visible ? BarThickness(*VertBar) : 0);
  const int h = cache->Height() - 2 * LeftEdge - (HorzBar && HorzBar->Visible ? BarThickness(*HorzBar) : 0);
  IntersectClipRect(dc, 0, 0, w, h);
  const WPARAM target = reinterpret_cast<WPARAM>(dc);
  // The window draws its own client into the target DC through erase, paint and print-client, in
  // that order.
  SendMessageW(Wnd, WM_ERASEBKGND, target, 0);
  SendMessageW(Wnd, WM_PAINT, target, 0);
  SendMessageW(Wnd, WM_PRINTCLIENT, target, PRF_CLIENT | PRF_OWNED);
  RestoreDC(dc, saved);
}

bool TacEditWnd::HandleBefore(TMessage& message) {
  const bool visible = IsWindowVisible(Wnd);
  switch (message.Msg) {
    case WM_PAINT:
      // For a hidden window each painted message goes to the base untouched.
      if (!visible) return false;
      // While held, or while a skin change animates without a target DC, the update region is
      // validated so the window is not asked to paint again.
      if (PaintingHeld(*SkinData) || (SkinChangeAnimating && !AnimationTargetDC)) {
        ValidatePaint();
        return true;
      }
      // The bars are painted and a pending look applied, while the client paint itself is still
      // left to the window.
      PaintScrollBars(nullptr, -1);
      ApplyLookOnce();
      return false;
    case WM_ERASEBKGND:
      if (!visible) return false;
      if (PaintingHeld(*SkinData)) {
        message.Result = 1;
        return true;
      }
      ApplyLookOnce();
      // During an animation only an erase into the animation's DC goes through; every other erase
      // is answered as done.
      if (SkinChangeAnimating && reinterpret_cast<HDC>(message.WParam) != AnimationTargetDC) {
        message.Result = 1;
        return true;
      }
      return false;
    case WM_NCPAINT:
      if (!visible) return false;
      // A visible window's WM_NCPAINT is always swallowed; during an animation nothing draws the
      // frame.
      if (!SkinChangeAnimating) NonClientPaint(message);
      return true;
    case WM_PRINT:
      // Answered whole: the window's own print would draw the standard frame and bars over ours.
      Print(message);
      return true;
    case CM_FONTCHANGED:
      // A font change repaints the frame as well as the client, and still reaches the base.
      RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return false;
    default:
      return false;
  }
}

void TacEditWnd::HandleAfter(const TMessage& message) {
  TsCommonData& d = *SkinData;
  auto* control = dynamic_cast<TWinControl*>(d.OwnerControl);
  switch (message.Msg) {
    case WM_SIZE:
      // A resize repaints the frame at its new size at once.
      if (IsWindowVisible(Wnd)) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The keys leave however the control is (a hidden or disabled one cannot take them, but
      // loses them all the same).
      if (BorderHasStateImages(d) && control &&
          (message.Msg == WM_KILLFOCUS ? d.HasFocus : control->CanFocus() && control->TabStop())) {
        d.BackgroundChanged = true;
        d.HasFocus = message.Msg == WM_SETFOCUS;
        RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      }
      // The colour was the state's when the look was applied, however the keys came (the
      // form's first control at its show, Tab, a click).
      FollowState();
      break;
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETTOPINDEX:
      // Content changes can change the scroll range, so the bars are refreshed.
      RefreshScrollBars(true);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
      // Skipped while Scrolling is set.
      if (!Scrolling) RefreshScrollBars(true);
      break;
    case WM_MOUSEMOVE:
      // A mouse move refreshes the bars only while some window holds the capture and painting is
      // not held.
      if (!d.Updating && GetCapture()) RefreshScrollBars(true);
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      MouseCameOrWent(message.Msg == CM_MOUSEENTER);
      break;
  }
}

void TacEditWnd::MouseCameOrWent(bool came) {
  TsCommonData& d = *SkinData;
  if (!BorderHasStateImages(d)) {
    // Marked by a derived adapter for its own look (a combo box's): a leave ends it all the same.
    if (!came && d.MouseOver) {
      d.MouseOver = false;
      FollowState();
    }
    return;
  }
  // With state images in the border, the mouse flag follows every enter and leave and the frame is
  // redrawn.
  d.MouseOver = came;
  // An adapted framework control has no painter of its own to light its glow.
  if (came && d.ControlKind == ckAdapted) d.UpdateGlow(false, nullptr);
  if (auto* control = dynamic_cast<TWinControl*>(d.OwnerControl)) {
    d.BackgroundChanged = true;
    RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  }
  // The glow is released on a leave only after the redraw has been queued.
  if (!came) d.ReleaseOwnGlow();
  FollowState();
}

void TacEditWnd::AdapterWndProc(TMessage& message) {
  // An unskinned adapter passes every message to the base.
  if (!Skinned()) {
    TacBaseWnd::AdapterWndProc(message);
    return;
  }
  if (message.Msg == SM_ALPHACMD) {
    // A skin command not handled here goes on to the base.
    if (!HandleSkinCommand(message)) TacBaseWnd::AdapterWndProc(message);
    return;
  }
  if (HandleBefore(message)) return;
  TacBaseWnd::AdapterWndProc(message);
  // The base may detach the adapter, after which HandleAfter must not run.
  if (!Detached) HandleAfter(message);
}
