// The skin provider's handlers of the window messages and framework notices its window
// procedure hands on (provider_dispatch.cpp), one each; the system's own handling with the
// caption kept off the screen; snapping to the work area's edges.
#include "skin/forms/provider/skin_provider.h"

#include "framework/core/flag_scope.h"
#include "framework/graphics/bitmap.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/window_relays.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/frames/frame_geometry.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/skin_hook.h"

#include <commctrl.h>
#include <utility>
#include <vector>

namespace {

using efir::Destroying;
using efir::Loading;

}  // namespace

void TsSkinProvider::CreateMessage(TMessage& message) {
  Prev(message);
  if (Form->FormStyle() != fsNormal && Form->FormStyle() != fsStayOnTop) return;
  // The new window has the style its form asks for now (its border icons may have lost the
  // system menu): what was taken from the old one says nothing of it.
  if (message.Msg == WM_NCCREATE) SysMenuStyleRemoved = false;
  SetupForSkin();
}

void TsSkinProvider::SetRedrawMessage(TMessage& message) {
  RedrawLockCount = message.WParam == 1 ? std::max(0, RedrawLockCount - 1) : RedrawLockCount + 1;
  Prev(message);
}

void TsSkinProvider::SetIconMessage(TMessage& message) {
  if (FormShowing() && HasBorder() && drawNonClientArea_) PrevWithoutCaptionPaint(message);
  else Prev(message);
  RepaintNonClient();
}

// A form whose redraw is locked (as for the skin-change animation) lacks WS_VISIBLE for the
// while, and is printed all the same.
void TsSkinProvider::PrintMessage(TMessage& message) {
  if ((FormShowing() || RedrawLockCount > 0) && !Loading(this) && !(Form->ControlState() & csCreating) &&
      !FormDestroying()) {
    MenuLine.RefreshMainMenuOnce();
    PrintForm(reinterpret_cast<HDC>(message.WParam));
  }
}

void TsSkinProvider::SysColorChangeMessage(TMessage& message) {
  Prev(message);
  MenuLine.RefreshMainMenu();
}

// A page control shows a page whose controls the program may have made just now.
void TsSkinProvider::NotifyMessage(TMessage& message) {
  Prev(message);
  if (message.LParam && reinterpret_cast<NMHDR*>(message.LParam)->code == static_cast<UINT>(TCN_SELCHANGE) && CtrlAdapter)
    CtrlAdapter->AdaptControls(nullptr);
}

void TsSkinProvider::SettingChangeMessage(TMessage& message) {
  SkinData->BackgroundChanged = true;
  Prev(message);
}

void TsSkinProvider::MeasureItemMessage(TMessage& message) {
  MDI.MeasureMenuBarItem(message);
  Prev(message);
}

void TsSkinProvider::ContextMenuMessage(TMessage& message) {
  if (Form->PopupMenu() && Manager()) SkinableMenusOf(*Manager()).HookMenuOwnerDraw(Form->PopupMenu(), true);
  Prev(message);
}

void TsSkinProvider::ParentNotifyMessage(TMessage& message) {
  const WORD event = LOWORD(message.WParam);
  if (Loading(this) || Loading(Form) || (event != WM_CREATE && event != WM_DESTROY)) return Prev(message);
  Prev(message);
  if (event == WM_CREATE && CtrlAdapter) CtrlAdapter->AdaptControls(nullptr);
  RelaySkinMessageToControls(Form, SKC_CHILDTRANSPARENCY, 1);
  if (drawNonClientArea_ && ScrollBars.ScrollWnd()) ScrollBars.ScrollWnd()->RefreshScrollBars(true);
}

void TsSkinProvider::VisibleChangedMessage(TMessage& message) {
  Prev(message);
  // The border window comes and goes with the form.
  if (BorderForm) BorderForm->UpdateBorderForm(message.WParam == 1, 255);
  if (message.WParam) return;
  // An emptied picture must be built again before it is shown.
  if (!FormDestroying() && SkinData->CacheBitmap) {
    SkinData->CacheBitmap->SetSize(0, 0);
    SkinData->BackgroundChanged = true;
  }
  TitleBar.StopButtonAnimations();
}

// The caption text is written pale while the form is disabled.
void TsSkinProvider::EnabledChangedMessage(TMessage& message) {
  Prev(message);
  if (!drawNonClientArea_) return;
  SkinData->BackgroundChanged = true;
  if (Form->HandleAllocated()) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
}

// The skin decides the colour unless the form keeps its own.
void TsSkinProvider::ColorChangedMessage(TMessage& message) {
  if (!SkinData->CustomColor()) return;
  if (!(Form->ControlState() & csCreating)) SkinData->BackgroundChanged = true;
  Prev(message);
}

void TsSkinProvider::MenuChangedMessage(TMessage& message) {
  if (!(Form->ControlState() & csCreating) && FormShowing()) RebuildTitle = true;
  Prev(message);
}

void TsSkinProvider::ShowingChangedMessage(TMessage& message) {
  {
    FlagScope showing(FormBeingShown);
    ShowingChanged(message);
  }
  // The border window waited for the form to settle.
  if (BorderForm) BorderForm->UpdateBorderForm(false, 255);
}

void TsSkinProvider::ControlListChangeMessage(TMessage& message) {
  Prev(message);
  auto* control = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(message.WParam));
  if (!message.LParam || !control) return;
  if (CtrlAdapter) CtrlAdapter->AddControl(control);
  RelaySkinMessageToControls(control, SKC_CHILDTRANSPARENCY, 1);
  control->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_CHILDTRANSPARENCY), 1);
}

void TsSkinProvider::FloatMessage(TMessage& message) {
  Prev(message);
  ScrollBars.Free();
  SendSkinCommandToWindow(Form->Handle(), SKC_REFRESH, reinterpret_cast<LPARAM>(Manager()));
}

void TsSkinProvider::ShowWindowMessage(TMessage& message) {
  HWND wnd = Form->Handle();
  if (Form->FormStyle() != fsMDIChild) {
    // Composition shows the window from what it last drew: it draws anew first.
    if (message.WParam && DwmCompositionEnabled() && !SkinChangeAnimating && !ShowAnimating &&
        !(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED))
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    // Hidden with its owner (SW_PARENTCLOSING): the state it comes back in.
    if (message.LParam == SW_PARENTCLOSING) ShownState = IsIconic(wnd) ? 2 : IsZoomed(wnd) ? 3 : 1;
  }
  Prev(message);
  if (!IsWindow(wnd)) return;
  MDI.RefreshParentOfMaximizedChild();
  // Children made while the parent was out of sight are skinned with it.
  if (MDI.ClientWnd()) {
    for (int i = 0; i < Form->MDIChildCount(); ++i) {
      TForm* child = Form->MDIChildren(i);
      if (child && child->HandleAllocated() && !WindowAcknowledgesSkinCommand(child->Handle(), SKC_ISSKINNED))
        SkinActivatedWindow(child->Handle());
    }
  }
}

void TsSkinProvider::SizeMessage(TMessage& message) {
  LastClientRect = RECT{0, 0, LOWORD(message.LParam), HIWORD(message.LParam)};
  const TWindowState stateBefore = Form->WindowState();
  Prev(message);
  if (SkinChangeAnimating || ShowAnimating) return;
  HWND wnd = Form->Handle();
  // The form takes its new state here, after the system painted the frame for it: the title
  // buttons shown and enabled by that state are drawn again.
  const bool stateChanged = Form->WindowState() != stateBefore;
  if (stateChanged) {
    CaptionButtons.UpdateSystemMenuItems();
    SkinData->BackgroundChanged = true;
  }
  if (!FormShowing()) {
    SkinData->BackgroundChanged = true;
  } else if (Frame.FrameImageSizeChanged() && !(IsIconic(wnd) && DwmCompositionEnabled())) {
    SkinData->BackgroundChanged = true;
    Frame.RegionOutOfDate();
    // The bar may wrap into another number of rows.
    MenuLine.CountRowsAgain();
    if (drawNonClientArea_ && (HasBorder() || Frame.SizableWithoutBorder())) SendMessageW(wnd, WM_NCPAINT, 0, 0);
    // The whole client: the grip, the section's right-hand pictures and its gradient all
    // follow the size.
    if (!DwmCompositionEnabled()) InvalidateRect(wnd, nullptr, FALSE);
  } else if (MDI.ClientWnd() && SkinData->CacheReusable()) {
    SendMessageW(wnd, WM_NCPAINT, 0, 0);
  } else if (message.WParam == SIZE_MAXIMIZED && MDI.MaximizedChildSized()) {
    // A maximized child's caption and buttons are drawn in its parent's frame.
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  }
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
  if (stateChanged && drawNonClientArea_ && HasBorder() && FormShowing())
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void TsSkinProvider::ActivateMessage(TMessage& message) {
  Prev(message);
  if (!FormShowing()) return;
  if (!ScrollBars.ScrollWnd() && drawNonClientArea_) ScrollBars.Update();
  if (Form->ControlState() & csCreating) return;
  MenuLine.CountRowsAgain();
  if (Form->FormStyle() == fsMDIChild) MDI.RepaintOtherChildren();
  TsSkinManager* manager = Manager();
  if (manager) SkinMenus(SkinActiveFor(SkinData.get(), true));
  CaptionButtons.UpdateSystemMenuItems();
  if (Form->BorderStyle() == bsNone) NotifyChildrenParentUpdated(Form);
}

void TsSkinProvider::NCActivateMessage(TMessage& message) {
  if (Destroying(this)) return Prev(message);
  const bool active = message.WParam != 0;
  const bool wasActive = FormActive;
  FormActive = active;
  if (!active && ShownState == 3) ShownState = 0;
  else if (ShownState == 3) SkinData->SetUpdating(true);
  else {
    SkinData->BackgroundChanged = true;
    SkinData->SetUpdating(false);
  }
  const bool framed = FormShowing() && (HasBorder() || Frame.SizableWithoutBorder()) && drawNonClientArea_;
  // With a border window the form keeps only its client part: what the activation draws of the
  // system's frame must not show round it.
  if (framed && BorderForm && !ShowAnimating) Frame.UpdateWindowRegion(false);
  if (framed) PrevWithoutCaptionPaint(message);
  else Prev(message);
  if (Form->FormStyle() == fsMDIChild) MDI.RefreshParentOnActivation();
  if (GetWindowLongPtrW(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  if (Form->ControlState() & csCreating) return;
  // The parent of a maximized child stays drawn active while the child is.
  if (HasBorder() && CaptionButtons.ShowMDIChildButtons()) {
    TForm* child = Form->ActiveMDIChild();
    if (active || (child && child->Active())) {
      FormActive = true;
      MenuLine.CountRowsAgain();
    }
  }
  if (framed) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  // The border window is brought up to date after the message, in BorderMessageAfter.
  if (Manager()) SkinMenus(SkinActiveFor(SkinData.get(), true));
  MenuLine.RefreshMainMenuOnce();
  if (Skinned() && !CtrlAdapter) CreateControlAdapter();
  // The client and what shows it through itself change face together; the controls alone
  // would show the new face round a client that keeps the old one.
  if (FormActive != wasActive && FormShowing() && FaceFollowsActivation())
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TsSkinProvider::NCPaintMessage(TMessage& message) {
  // A borderless form has no frame of its own to paint over, unless it can be sized. An MDI
  // child's frame waits for the end of a skin change or animation: the redraw after it brings
  // the new look.
  if (!drawNonClientArea_ || !(HasBorder() || Frame.SizableWithoutBorder())) return Prev(message);
  if (Form->FormStyle() == fsMDIChild && (SkinChangeAnimating || ShowAnimating)) return Prev(message);
  if (IsIconic(Form->Handle())) SkinData->BackgroundChanged = true;
  if (AnimShowPending || !FormShowing() || Loading(this) || !CaptionButtons.SystemMenu()) return;
  if (Form->ControlState() & csCreating) {
    // No frame image is built while the window is being made (an MDI child is shown in the
    // making): the frame is asked for again, and painted once the window is whole.
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return;
  }
  if (!CtrlAdapter) CreateControlAdapter();
  // The first frame image is made 32-bit for a border window: the window must be there first.
  if (TsSkinManager* manager = Manager(); manager && (!SkinData->CacheBitmap || SkinData->CacheBitmap->Empty()) &&
                                          !UpdateBorderFormPresence(manager->ExtendedBorders()))
    return;
  PaintNonClient();
  message.Result = 0;
}

void TsSkinProvider::SetTextMessage(TMessage& message) {
  if (!FormShowing() || (Form->ControlState() & csCreating) || !drawNonClientArea_ || !HasBorder()) return Prev(message);
  if (TacMDIRoleHost* parent = MDI.ZoomedChildParent()) {
    // A maximized child's caption is shown in its parent's: the system would write it there
    // in its own look.
    parent->FormSkinData()->BackgroundChanged = true;
    PrevWithoutCaptionPaint(message, parent->HostForm()->Handle());
    parent->RefreshNonClient();
  } else {
    SkinData->BackgroundChanged = true;
    PrevWithoutCaptionPaint(message);
    RepaintNonClient();
    if (Form->AlphaBlend()) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  }
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
}

namespace {

// The parts of a window and its children still waiting to be painted. Switching redraw off
// validates them all (it does under Wine), so whatever was pending when the caption was kept
// off the screen is asked for again afterwards; else a form shown and activated at once
// stays black where its client was never painted.
class PendingPaints {
 public:
  explicit PendingPaints(HWND wnd) {
    Keep(wnd);
    EnumChildWindows(wnd, &KeepChild, reinterpret_cast<LPARAM>(this));
  }
  void Restore() {
    for (auto& [wnd, region] : pending_)
      if (IsWindow(wnd)) RedrawWindow(wnd, nullptr, region.get(), RDW_INVALIDATE | RDW_ERASE);
  }

 private:
  static BOOL CALLBACK KeepChild(HWND child, LPARAM self) {
    reinterpret_cast<PendingPaints*>(self)->Keep(child);
    return TRUE;
  }
  void Keep(HWND wnd) {
    efir::gdi::Object<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetUpdateRgn(wnd, region.get(), FALSE);
    if (kind != NULLREGION && kind != ERROR) pending_.emplace_back(wnd, std::move(region));
  }
  std::vector<std::pair<HWND, efir::gdi::Object<HRGN>>> pending_;
};

}  // namespace

void TsSkinProvider::PrevWithoutCaptionPaint(TMessage& message) { PrevWithoutCaptionPaint(message, Form->Handle()); }

void TsSkinProvider::PrevWithoutCaptionPaint(TMessage& message, HWND wnd) {
  PendingPaints pending(wnd);
  SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
  struct Redraw {
    HWND wnd;
    PendingPaints& pending;
    ~Redraw() {
      SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
      pending.Restore();
    }
  } redraw{wnd, pending};
  Prev(message);
}

// Snapping to the work area's edges while the form is moved.
void TsSkinProvider::WindowPosChanging(TMessage& message) {
  if (Frame.SettingRegion()) return;
  auto& pos = *reinterpret_cast<WINDOWPOS*>(message.LParam);
  if (screenSnap_ && !IsZoomed(Form->Handle()) && !(pos.flags & SWP_NOMOVE) && (pos.x != 0 || pos.y != 0)) {
    const RECT area = Form->MonitorWorkArea();
    const int w = (pos.flags & SWP_NOSIZE) ? Form->Width() : pos.cx;
    const int h = (pos.flags & SWP_NOSIZE) ? Form->Height() : pos.cy;
    SnapToWorkArea(pos.x, pos.y, w, h, area, snapBuffer_, Frame.ExtSideMargin(), Frame.ExtTopMargin());
  }
  Prev(message);
}
