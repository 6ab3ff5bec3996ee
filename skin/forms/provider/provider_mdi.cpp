// The MDI side of the form provider: the companion that skins an MDI parent's client, the
// MDIAREA section painted into the part of the frame image the client shows, and what an MDI
// child's state changes in its parent's frame (its buttons on the parent's menu line).
#include "framework/controls/application.h"
#include "framework/controls/menus.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/menus/skinnable_menus.h"

#include <vector>

namespace {

// The provider of the application's MDI parent form: set when it makes its companion or
// measures a menu item, cleared as it goes.
TsSkinProvider* mdiParent = nullptr;

// The total height (alTop, alBottom) or width (alLeft, alRight) of the form's visible
// windowed children aligned to that side: the client window fills what they leave.
int Aligned(TForm* form, TAlign side) {
  int total = 0;
  for (int i = 0; i < form->ControlCount(); ++i) {
    TControl* c = form->Controls(i);
    if (!c->IsWindowed() || !c->Visible() || c->Align() != side) continue;
    total += side == alTop || side == alBottom ? c->Height() : c->Width();
  }
  return total;
}

}  // namespace

void TsSkinProvider::UpdateMDIForm(bool create) {
  if (!create) {
    MDIForm.reset();
    return;
  }
  if (MDIForm || !Form || Form->FormStyle() != fsMDIForm) return;
  mdiParent = this;
  MDIForm = std::make_unique<TsMDIForm>(this);
  MDIForm->ConnectToClient();
  // A frame image built before (a menu bar refreshed while the skin was set up paints the
  // frame) has no MDI area, and the client would be erased from it: it is built anew, whole.
  SkinData->BackgroundChanged = true;
  TitleBar.DropCaptionImage();
}

void TsSkinProvider::SetupMDIForSkin() {
  if (!Form) return;
  if (Form->FormStyle() == fsMDIForm) UpdateMDIForm(true);
  TsSkinProvider* parent = mdiParent;
  if (Form->FormStyle() != fsMDIChild || !parent || parent->FormDestroying() || !SkinActiveFor(SkinData.get(), true))
    return;
  parent->SkinData->BackgroundChanged = true;
  parent->MenuLine.CountRowsAgain();
  // A child skinned after it came to the front missed its activation.
  if (parent->Form->ActiveMDIChild() == Form) SetActiveMDIChildProvider(this);
}

void TsSkinProvider::ForgetMDIParent() {
  MDIForm.reset();
  if (mdiParent == this) mdiParent = nullptr;
  if (ActiveMDIChildProvider() == this) SetActiveMDIChildProvider(nullptr);
}

void TsSkinProvider::PaintMDIArea(TBitmap& image) {
  if (!MDIForm || !Form) return;
  TsSkinManager* manager = Manager();
  const int section = SectionIndexByName(manager, "MDIAREA");
  if (!SectionIndexValid(manager, section) || !Form->HandleAllocated()) return;
  // The client part of the image (below the caption and the menu line), less the aligned
  // children around the client window.
  RECT client;
  GetClientRect(Form->Handle(), &client);
  OffsetRect(&client, Frame.ClientOffsetX(), Frame.ClientOffsetY());
  const RECT area{client.left + Aligned(Form, alLeft), client.top + Aligned(Form, alTop),
                  client.right - Aligned(Form, alRight), client.bottom - Aligned(Form, alBottom)};
  if (area.right <= area.left || area.bottom <= area.top) return;
  CacheSourceInfo behind;
  MakeCacheSourceInfo(&image, 0, 0, behind);
  RenderSectionItemToDC(section, "MDIAREA", behind, true, 0, area, {area.left, area.top}, image.Canvas().Handle(),
                        manager);
}

POINT TsSkinProvider::MDIClientShift() const {
  if (!BorderForm) return {0, 0};
  const RECT shadow = Frame.ExtShadowMargins();
  return {shadow.left + Frame.ExtSideMargin(), shadow.top + Frame.ExtTopMargin()};
}

void TsSkinProvider::FrameOutOfDate() {
  SkinData->BackgroundChanged = true;
  MenuLine.CountRowsAgain();
}

void TsSkinProvider::CaptionOutOfDate() {
  SkinData->BackgroundChanged = true;
  RebuildTitle = true;
}

TsSystemMenu* TsSkinProvider::MDIChildMenu() const {
  TsSkinProvider* child = ActiveMDIChildProvider();
  return child ? child->CaptionButtons.FormSystemMenu() : nullptr;
}

TsSkinProvider* TsSkinProvider::MDIParentProvider() { return mdiParent; }

TsSkinProvider* TsSkinProvider::ActiveMDIChildProvider() {
  return mdiParent ? mdiParent->activeMDIChild_ : nullptr;
}

void TsSkinProvider::SetActiveMDIChildProvider(TsSkinProvider* child) {
  if (mdiParent) mdiParent->ChildActivated(child);
}

bool TsSkinProvider::MaximizePending() { return mdiParent && mdiParent->maximizePending_; }

void TsSkinProvider::SetMaximizePending(bool pending) {
  if (mdiParent) mdiParent->ExpectMaximizedChild(pending);
}

void TsSkinProvider::UpdateSystemMenuItems() {
  CaptionButtons.UpdateSystemMenuItems();
}

void MDIParentMenuChanged() {
  if (!mdiParent) return;
  mdiParent->FrameOutOfDate();
  mdiParent->CaptionOutOfDate();
}

void TsSkinProvider::InvalidateMDIParentFrame() {
  TsSkinProvider* parent = mdiParent;
  if (!parent || parent->FormDestroying() || !parent->Form->HandleAllocated()) return;
  parent->FrameOutOfDate();
  parent->CaptionOutOfDate();
  SendMessageW(parent->Form->Handle(), WM_NCPAINT, 1, 0);
}

void TsSkinProvider::RefreshMDIParentFrame(bool repaint) {
  TsSkinProvider* parent = mdiParent;
  const auto going = [](const TComponent* c) { return (c->ComponentState() & csDestroying) != 0; };
  if (!parent || !parent->Form || going(parent) || going(parent->Form) || !parent->Form->HandleAllocated()) return;
  parent->SkinData->StartUpdate();
  if (parent->MDIForm) parent->MDIForm->RefreshFrame();
  parent->FrameOutOfDate();
  parent->CaptionOutOfDate();
  parent->SkinData->FinishUpdate();
  if (HWND client = parent->Form->ClientHandle())
    RedrawWindow(client, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_FRAME | (repaint ? RDW_UPDATENOW : 0));
  RedrawWindow(parent->Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  if (repaint && parent->BorderForm) parent->BorderForm->UpdateBorderForm(true, 255);
}

void TsSkinProvider::RefreshMDIParentOnActivation() {
  TsSkinProvider* parent = mdiParent;
  if (!parent || !parent->MDIForm || parent->FormDestroying() || !IsWindowVisible(Form->Handle()) ||
      (Form->ControlState() & csCreating) || !FormShowing())
    return;
  // A child activated before its first paint has no system menu yet: its buttons need one.
  if (!CaptionButtons.SystemMenu()) SetupForSkin();
  parent->MDIForm->RefreshFrame();
  SendMessageW(parent->Form->Handle(), WM_NCPAINT, 0, 0);
  if (HWND client = parent->Form->ClientHandle()) SendMessageW(client, WM_NCPAINT, 0, 0);
}

bool TsSkinProvider::MDIChildMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_CREATE: {
      // A child made before its parent was skinned brings the parent's skinning forward.
      TForm* main = Application.MainForm();
      if (!mdiParent && main && main != Form && main->HandleAllocated()) SkinActivatedWindow(main->Handle());
      TForm* parent = mdiParent ? mdiParent->Form : nullptr;
      TForm* active = parent ? parent->ActiveMDIChild() : nullptr;
      SetMaximizePending(active && active != Form && active->HandleAllocated() && IsZoomed(active->Handle()));
      Prev(message);
      return true;
    }
    case WM_CHILDACTIVATE: {
      Prev(message);
      MenuLine.RefreshMainMenu();
      // The buttons on the parent's menu line are the newly active child's now.
      TsSkinProvider* parent = mdiParent;
      TForm* active = parent && parent->MDIForm ? parent->Form->ActiveMDIChild() : nullptr;
      if (active && active->HandleAllocated() && IsZoomed(active->Handle())) parent->MDIForm->RefreshFrame();
      return true;
    }
    case WM_MDIACTIVATE:
      Prev(message);
      // A maximized child's caption lives in the parent's frame, which it repaints itself.
      if (!IsZoomed(Form->Handle())) {
        MenuLine.MeasureItemsAgain();
        InvalidateMDIParentFrame();
      }
      // The child that comes to the front shows its buttons on the menu line (the one that
      // leaves hears the message too, before or after it).
      if (reinterpret_cast<HWND>(message.LParam) == Form->Handle()) SetActiveMDIChildProvider(this);
      return true;
    case WM_NCDESTROY: {
      // A child that goes before its first paint does not keep the others from restoring.
      SetMaximizePending(false);
      Prev(message);
      RefreshMDIParentAfterChild();
      return true;
    }
  }
  return false;
}

void TsSkinProvider::RefreshMDIParentAfterChild() {
  TsSkinProvider* parent = mdiParent;
  if (!parent || !parent->MDIForm || parent->FormDestroying() || !SkinActiveFor(parent->SkinData.get(), true))
    return;
  InvalidateMDIParentFrame();
  if (!parent->Form->ActiveMDIChild() && parent->Form->ClientHandle())
    RedrawWindow(parent->Form->ClientHandle(), nullptr, nullptr,
                 RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
}

bool TsSkinProvider::CoveredByMaximizedChild() const {
  if (!Form || Form->FormStyle() != fsMDIChild || !mdiParent || !mdiParent->Form) return false;
  TForm* active = mdiParent->Form->ActiveMDIChild();
  return active && active != Form && active->HandleAllocated() && IsZoomed(active->Handle());
}

TForm* TsSkinProvider::MaximizedMDIChild() const {
  TForm* child = MDIClientWnd() ? Form->ActiveMDIChild() : nullptr;
  return child && child->HandleAllocated() && IsZoomed(child->Handle()) ? child : nullptr;
}

// The framework counts the frame as the active form of an MDI program: the child in front is
// the one the user works in.
bool TsSkinProvider::ActiveChildIsActiveForm() const {
  return MDIClientWnd() && Form->ActiveMDIChild() && Screen.ActiveForm() == Form;
}

bool TsSkinProvider::MDIEraseMessage(TMessage& message) {
  // A copy of the picture into a given DC is the form's own step, for every form.
  if (!FormShowing() || (Form->ControlState() & csPaintCopy) || message.WParam == static_cast<WPARAM>(message.LParam))
    return false;
  if (Form->FormStyle() == fsMDIChild && !SkinData->CacheReusable()) CutMDIChildImageToTitle();
  if (!MaximizedMDIChild()) return false;
  EraseBackground(reinterpret_cast<HDC>(message.WParam));
  message.Result = 1;
  return true;
}

void TsSkinProvider::CutMDIChildImageToTitle() {
  TBitmap* image = SkinData->CacheBitmap.get();
  HWND client = Form->HandleAllocated() ? GetParent(Form->Handle()) : nullptr;
  if (!image || !client) return;
  RECT bounds, area, both;
  GetWindowRect(Form->Handle(), &bounds);
  MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&bounds), 2);
  GetClientRect(client, &area);
  if (!IntersectRect(&both, &bounds, &area) || !EqualRect(&both, &bounds)) return;
  const int title = Frame.FrameTopBorderWidth(true) + Frame.CaptionHeight(true) + MenuLine.MenuLineRows() * MenuLine.MenuHeight() + 1;
  if (title < image->Height()) image->SetHeight(title);
  SkinData->BackgroundChanged = true;
}

void TsSkinProvider::EndMaximizePending() {
  if (!MaximizePending() || Form->FormStyle() != fsMDIChild) return;
  SetMaximizePending(false);
  SetActiveMDIChildProvider(this);
  // Posted: not from inside the paint. (Sent to a child that is maximized already, the command
  // would maximize the parent.)
  if (!IsZoomed(Form->Handle())) PostMessageW(Form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

namespace {

// A child is restored: each of its siblings repaints its frame, a maximized one restored first.
void RestoreOtherChildren(TForm& parent, const TForm* child) {
  for (int i = 0; i < parent.MDIChildCount(); ++i) {
    TForm* other = parent.MDIChildren(i);
    if (other == child || !other->HandleAllocated()) continue;
    if (IsZoomed(other->Handle())) other->SetWindowState(wsNormal);
    RedrawWindow(other->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
  }
}

}  // namespace

void TsSkinProvider::MDIChildSysCommand(TMessage& message) {
  HWND wnd = Form->Handle();
  TsSkinProvider* parent = mdiParent;
  const WPARAM command = message.WParam & 0xFFF0;
  // A maximized child's buttons live in the parent's frame: it is built again after the change.
  bool lock = IsZoomed(wnd) && command != SC_MAXIMIZE;
  if (lock && parent) parent->SkinData->StartUpdate();
  auto updateMenu = [&] {
    if (IsWindow(wnd)) CaptionButtons.UpdateSystemMenuItems();
  };
  switch (command) {
    case SC_CLOSE: {
      const bool refresh = lock && parent && parent->MDIForm;
      if (refresh) RefreshMDIParentFrame(true);
      // The parent's region stays as it is while the system takes the child down; it is set
      // once, at the refresh after.
      if (parent) parent->HoldRegionWhileChildCloses(true);
      Prev(message);
      if (parent && parent == mdiParent) parent->HoldRegionWhileChildCloses(false);
      if (!IsWindow(wnd)) return;
      CaptionButtons.SetHotButton(0, false);
      if (refresh) RefreshMDIParentFrame(true);
      return;
    }
    case SC_RESTORE: {
      if (IsIconic(wnd)) lock = true;
      // The child being made comes up maximized: the active one keeps its state till then.
      if (MaximizePending()) return;
      LockRedraw();
      if (parent) parent->LockRedraw();
      Prev(message);
      if (!IsWindow(wnd)) return;
      SkinData->BackgroundChanged = true;
      UpdateSysMenuStyle(true);
      if (parent) parent->UnlockRedraw();
      UnlockRedraw();
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
      if (parent && parent->Form) RestoreOtherChildren(*parent->Form, Form);
      if (lock) RefreshMDIParentFrame(true);
      updateMenu();
      return;
    }
    case SC_MINIMIZE:
      Prev(message);
      if (!IsWindow(wnd)) return;
      updateMenu();
      CaptionOutOfDate();
      RefreshMDIParentFrame(true);
      return;
    case SC_MAXIMIZE: {
      SetActiveMDIChildProvider(this);
      // Kept out of sight while the system maximizes it: it shows once, maximized.
      const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
      SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
      Prev(message);
      if (!IsWindow(wnd)) return;
      SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | (style & WS_VISIBLE));
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
      if (parent && parent->MDIForm) RefreshMDIParentFrame(true);
      updateMenu();
      return;
    }
    case SC_KEYMENU: {
      // Alt and a letter go on: the system finds the parent's menu bar from the child. Only
      // the child's own window menu (space, '-' or no key), which would open unskinned, is
      // held back.
      const WORD key = LOWORD(message.LParam);
      if (key == 0 || key == ' ' || key == '-') {
        if (parent) parent->SkinData->FinishUpdate();
        return;
      }
      break;
    }
  }
  Prev(message);
  if (parent && IsWindow(wnd)) parent->SkinData->FinishUpdate();
}

// A maximized child's buttons and icon live on the parent's menu line.
void TsSkinProvider::RefreshParentOfMaximizedChild() {
  if (Form->FormStyle() != fsMDIChild || !mdiParent || mdiParent == this) return;
  if (Form->HandleAllocated() && IsZoomed(Form->Handle())) mdiParent->RefreshNonClient();
}

// A child's own main menu is merged into the parent's line, which is counted and drawn anew.
void TsSkinProvider::RefreshMergedMenuLine() {
  TsSkinProvider* parent = mdiParent;
  if (Form->FormStyle() != fsMDIChild || !Form->Menu() || !parent || parent == this || parent->FormDestroying() ||
      !parent->Form->HandleAllocated())
    return;
  parent->SkinData->BackgroundChanged = true;
  parent->MenuLine.CountRowsAgain();
  SendMessageW(parent->Form->Handle(), WM_NCPAINT, 0, 0);
}

// A menu opened on an MDI parent whose maximized child's buttons sit on the menu line: the
// region is held while the loop runs, and the line, which the system draws in its own look
// as it tracks the menu, is painted from the skin again when the loop ends.
void TsSkinProvider::MenuLoopMessage(TMessage& message) {
  if (message.Msg == WM_ENTERMENULOOP) {
    if (Form->FormStyle() == fsMDIForm && CaptionButtons.ShowMDIChildButtons()) InMenuLoop = true;
    return Prev(message);
  }
  const bool held = InMenuLoop;
  InMenuLoop = false;
  Prev(message);
  if (!held || FormDestroying() || !Form->HandleAllocated()) return;
  MenuLine.CountRowsAgain();
  SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
}

HWND TsSkinProvider::MDIClientWnd() const {
  return Form && Form->FormStyle() == fsMDIForm && Form->HandleAllocated() ? Form->ClientHandle() : nullptr;
}

// The other children's captions follow the change of the active one; the parent's frame,
// which shows the active child's buttons, is built again.
void TsSkinProvider::RepaintOtherMDIChildren() {
  TsSkinProvider* parent = mdiParent;
  if (!parent || parent->FormDestroying()) return;
  parent->SkinData->BackgroundChanged = true;
  for (int i = 0; i < parent->Form->MDIChildCount(); ++i) {
    TForm* child = parent->Form->MDIChildren(i);
    if (child && child != Form && child->HandleAllocated() && IsWindowVisible(child->Handle()))
      SendMessageW(child->Handle(), WM_NCPAINT, 0, 0);
  }
}

// The form's controls are walked whole: the control adapter skips those it holds already.
bool TsSkinProvider::AdaptChildren(HWND parent) {
  if (parent && MDIClientWnd() == parent) {
    // Gathered first: skinning a child runs its code, which may free or reorder the others.
    std::vector<HWND> children;
    for (HWND child = GetTopWindow(parent); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    for (HWND child : children)
      if (IsWindow(child) && (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_MDICHILD)) SkinActivatedWindow(child);
    return true;
  }
  if (CtrlAdapter) CtrlAdapter->AdaptControls(nullptr);
  return true;
}

void TsSkinProvider::MeasureMenuBarItem(const TMessage& message) {
  if (Form && Form->FormStyle() == fsMDIForm) mdiParent = this;
  const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  TsSkinManager* manager = Manager();
  if (!Form || Form->FormStyle() == fsMDIChild || !Form->Menu() || !manager || !measure || measure->CtlType != ODT_MENU)
    return;
  TMenuItem* item = TMenuItem::FromItemData(measure->itemData);
  if (item && MenuLine.HoldsItem(item)) SkinableMenusOf(*manager).InstallItemPainters(item, true);
}

bool MDIChildIconOnMenuLine() {
  TForm* parent = mdiParent ? mdiParent->HostForm() : nullptr;
  if (!parent || parent->FormStyle() != fsMDIForm) return false;
  TForm* child = parent->ActiveMDIChild();
  return child && child->HandleAllocated() && IsZoomed(child->Handle()) && (child->BorderIcons() & biSystemMenu);
}

bool TsSkinProvider::ChildIconOnMenuLine() const { return this == mdiParent && MDIChildIconOnMenuLine(); }
