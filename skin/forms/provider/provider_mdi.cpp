// The MDI role of a skinned form (provider_mdi.h): the companion that skins an MDI parent's
// client, the MDIAREA section painted into the part of the frame image the client shows, and
// what an MDI child's state changes in its parent's frame (its buttons on the parent's menu
// line).
#include "skin/forms/provider/provider_mdi.h"

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "framework/controls/menus.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/form_frame.h"
#include "skin/forms/provider/provider_menu_line.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/title_buttons.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/menus/skinnable_menus.h"

#include <vector>

namespace {

// The role of the application's MDI parent form: set when it makes its companion or measures
// a menu item, cleared as it goes.
TacMDIRole* mdiParent = nullptr;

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

void TacMDIRole::UpdateCompanion(bool create) {
  if (!create) {
    companion_.reset();
    return;
  }
  TForm* form = host_.HostForm();
  if (companion_ || !form || form->FormStyle() != fsMDIForm) return;
  mdiParent = this;
  companion_ = std::make_unique<TsMDIForm>(&host_);
  companion_->ConnectToClient();
  // A frame image built before (a menu bar refreshed while the skin was set up paints the
  // frame) has no MDI area, and the client would be erased from it: it is built anew, whole.
  host_.FormSkinData()->BackgroundChanged = true;
  host_.DropCaptionImage();
}

void TacMDIRole::SetupForSkin() {
  TForm* form = host_.HostForm();
  if (!form) return;
  if (form->FormStyle() == fsMDIForm) UpdateCompanion(true);
  TacMDIRole* parent = mdiParent;
  if (form->FormStyle() != fsMDIChild || !parent || parent->host_.FormDestroying() ||
      !SkinActiveFor(host_.FormSkinData(), true))
    return;
  parent->host_.FormSkinData()->BackgroundChanged = true;
  parent->host_.FormMenuLine().CountRowsAgain();
  // A child skinned after it came to the front missed its activation.
  if (parent->host_.HostForm()->ActiveMDIChild() == form) SetActiveChild(this);
}

void TacMDIRole::ForgetParent() {
  companion_.reset();
  if (mdiParent == this) mdiParent = nullptr;
  if (ActiveChild() == this) SetActiveChild(nullptr);
}

void TacMDIRole::PaintArea(TBitmap& image) {
  TForm* form = host_.HostForm();
  if (!companion_ || !form) return;
  TsSkinManager* manager = host_.Manager();
  const int section = SectionIndexByName(manager, "MDIAREA");
  if (!SectionIndexValid(manager, section) || !form->HandleAllocated()) return;
  // The client part of the image (below the caption and the menu line), less the aligned
  // children around the client window.
  RECT client;
  GetClientRect(form->Handle(), &client);
  const TacFormFrame& frame = host_.FormFrame();
  OffsetRect(&client, frame.ClientOffsetX(), frame.ClientOffsetY());
  const RECT area{client.left + Aligned(form, alLeft), client.top + Aligned(form, alTop),
                  client.right - Aligned(form, alRight), client.bottom - Aligned(form, alBottom)};
  if (area.right <= area.left || area.bottom <= area.top) return;
  CacheSourceInfo behind;
  MakeCacheSourceInfo(&image, 0, 0, behind);
  RenderSectionItemToDC(section, "MDIAREA", behind, true, 0, area, {area.left, area.top}, image.Canvas().Handle(),
                        manager);
}

TsSystemMenu* TacMDIRole::ActiveChildMenu() const {
  TacMDIRole* child = ActiveChild();
  return child ? child->host_.FormCaptionButtons().FormSystemMenu() : nullptr;
}

TacMDIRole* TacMDIRole::Parent() { return mdiParent; }

TacMDIRole* TacMDIRole::ActiveChild() { return mdiParent ? mdiParent->activeChild_ : nullptr; }

void TacMDIRole::SetActiveChild(TacMDIRole* child) {
  if (mdiParent) mdiParent->activeChild_ = child;
}

bool TacMDIRole::MaximizePending() { return mdiParent && mdiParent->maximizePending_; }

void TacMDIRole::SetMaximizePending(bool pending) {
  if (mdiParent) mdiParent->host_.ExpectMaximizedChild(pending);
}

void MDIParentMenuChanged() {
  if (!mdiParent) return;
  mdiParent->Host().FrameOutOfDate();
  mdiParent->Host().CaptionOutOfDate();
}

void TacMDIRole::InvalidateParentFrame() {
  TacMDIRole* parent = mdiParent;
  if (!parent || parent->host_.FormDestroying() || !parent->host_.HostForm()->HandleAllocated()) return;
  parent->host_.FrameOutOfDate();
  parent->host_.CaptionOutOfDate();
  SendMessageW(parent->host_.HostForm()->Handle(), WM_NCPAINT, 1, 0);
}

void TacMDIRole::RefreshParentFrame(bool repaint) {
  TacMDIRole* parent = mdiParent;
  // Neither the parent's provider nor its form may be on its way out.
  if (!parent || parent->host_.FormDestroying() || !parent->host_.HostForm()->HandleAllocated()) return;
  TacMDIRoleHost& host = parent->host_;
  TForm* form = host.HostForm();
  host.FormSkinData()->StartUpdate();
  if (parent->companion_) parent->companion_->RefreshFrame();
  host.FrameOutOfDate();
  host.CaptionOutOfDate();
  host.FormSkinData()->FinishUpdate();
  if (HWND client = form->ClientHandle())
    RedrawWindow(client, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_FRAME | (repaint ? RDW_UPDATENOW : 0));
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  if (repaint && host.BorderWindow()) host.BorderWindow()->UpdateBorderForm(true, 255);
}

void TacMDIRole::RefreshParentOnActivation() {
  TacMDIRole* parent = mdiParent;
  TForm* form = host_.HostForm();
  if (!parent || !parent->companion_ || parent->host_.FormDestroying() || !IsWindowVisible(form->Handle()) ||
      (form->ControlState() & csCreating) || !host_.FormShowing())
    return;
  // A child activated before its first paint has no system menu yet: its buttons need one.
  if (!host_.FormCaptionButtons().SystemMenu()) host_.SetupForSkin();
  parent->companion_->RefreshFrame();
  SendMessageW(parent->host_.HostForm()->Handle(), WM_NCPAINT, 0, 0);
  if (HWND client = parent->host_.HostForm()->ClientHandle()) SendMessageW(client, WM_NCPAINT, 0, 0);
}

bool TacMDIRole::ChildMessage(TMessage& message) {
  TForm* form = host_.HostForm();
  switch (message.Msg) {
    case WM_CREATE: {
      // A child made before its parent was skinned brings the parent's skinning forward.
      TForm* main = Application.MainForm();
      if (!mdiParent && main && main != form && main->HandleAllocated()) SkinActivatedWindow(main->Handle());
      TForm* parent = mdiParent ? mdiParent->host_.HostForm() : nullptr;
      TForm* active = parent ? parent->ActiveMDIChild() : nullptr;
      SetMaximizePending(active && active != form && active->HandleAllocated() && IsZoomed(active->Handle()));
      host_.Prev(message);
      return true;
    }
    case WM_CHILDACTIVATE: {
      host_.Prev(message);
      host_.FormMenuLine().RefreshMainMenu();
      // The buttons on the parent's menu line are the newly active child's now.
      TacMDIRole* parent = mdiParent;
      TForm* active = parent && parent->companion_ ? parent->host_.HostForm()->ActiveMDIChild() : nullptr;
      if (active && active->HandleAllocated() && IsZoomed(active->Handle())) parent->companion_->RefreshFrame();
      return true;
    }
    case WM_MDIACTIVATE:
      host_.Prev(message);
      // A maximized child's caption lives in the parent's frame, which it repaints itself.
      if (!IsZoomed(form->Handle())) {
        host_.FormMenuLine().MeasureItemsAgain();
        InvalidateParentFrame();
      }
      // The child that comes to the front shows its buttons on the menu line (the one that
      // leaves hears the message too, before or after it).
      if (reinterpret_cast<HWND>(message.LParam) == form->Handle()) SetActiveChild(this);
      return true;
    case WM_NCDESTROY: {
      // A child that goes before its first paint does not keep the others from restoring.
      SetMaximizePending(false);
      host_.Prev(message);
      RefreshParentAfterChild();
      return true;
    }
  }
  return false;
}

void TacMDIRole::RefreshParentAfterChild() {
  TacMDIRole* parent = mdiParent;
  if (!parent || !parent->companion_ || parent->host_.FormDestroying() ||
      !SkinActiveFor(parent->host_.FormSkinData(), true))
    return;
  InvalidateParentFrame();
  TForm* form = parent->host_.HostForm();
  if (!form->ActiveMDIChild() && form->ClientHandle())
    RedrawWindow(form->ClientHandle(), nullptr, nullptr,
                 RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
}

bool TacMDIRole::CoveredByMaximizedChild() const {
  TForm* form = host_.HostForm();
  if (!form || form->FormStyle() != fsMDIChild || !mdiParent || !mdiParent->host_.HostForm()) return false;
  TForm* active = mdiParent->host_.HostForm()->ActiveMDIChild();
  return active && active != form && active->HandleAllocated() && IsZoomed(active->Handle());
}

TForm* TacMDIRole::MaximizedChild() const {
  TForm* child = ClientWnd() ? host_.HostForm()->ActiveMDIChild() : nullptr;
  return child && child->HandleAllocated() && IsZoomed(child->Handle()) ? child : nullptr;
}

// The framework counts the frame as the active form of an MDI program: the child in front is
// the one the user works in.
bool TacMDIRole::ActiveChildIsActiveForm() const {
  return ClientWnd() && host_.HostForm()->ActiveMDIChild() && Screen.ActiveForm() == host_.HostForm();
}

bool TacMDIRole::EraseMessage(TMessage& message) {
  TForm* form = host_.HostForm();
  // A copy of the picture into a given DC is the form's own step, for every form.
  if (!host_.FormShowing() || (form->ControlState() & csPaintCopy) ||
      message.WParam == static_cast<WPARAM>(message.LParam))
    return false;
  if (form->FormStyle() == fsMDIChild && !host_.FormSkinData()->CacheReusable()) CutChildImageToTitle();
  if (!MaximizedChild()) return false;
  host_.EraseBackground(reinterpret_cast<HDC>(message.WParam));
  message.Result = 1;
  return true;
}

void TacMDIRole::CutChildImageToTitle() {
  TForm* form = host_.HostForm();
  TsCommonData* data = host_.FormSkinData();
  TBitmap* image = data->CacheBitmap.get();
  HWND client = form->HandleAllocated() ? GetParent(form->Handle()) : nullptr;
  if (!image || !client) return;
  RECT bounds, area, both;
  GetWindowRect(form->Handle(), &bounds);
  MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&bounds), 2);
  GetClientRect(client, &area);
  if (!IntersectRect(&both, &bounds, &area) || !EqualRect(&both, &bounds)) return;
  const TacFormFrame& frame = host_.FormFrame();
  TacMenuLine& line = host_.FormMenuLine();
  const int title = frame.FrameTopBorderWidth(true) + frame.CaptionHeight(true) + line.MenuLineRows() * line.MenuHeight() + 1;
  if (title < image->Height()) image->SetHeight(title);
  data->BackgroundChanged = true;
}

void TacMDIRole::EndMaximizePending() {
  TForm* form = host_.HostForm();
  if (!MaximizePending() || form->FormStyle() != fsMDIChild) return;
  SetMaximizePending(false);
  SetActiveChild(this);
  // Posted: not from inside the paint. (Sent to a child that is maximized already, the command
  // would maximize the parent.)
  if (!IsZoomed(form->Handle())) PostMessageW(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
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

void TacMDIRole::ChildSysCommand(TMessage& message) {
  TForm* form = host_.HostForm();
  HWND wnd = form->Handle();
  TacMDIRole* parent = mdiParent;
  const WPARAM command = message.WParam & 0xFFF0;
  // A maximized child's buttons live in the parent's frame: it is built again after the change.
  bool lock = IsZoomed(wnd) && command != SC_MAXIMIZE;
  if (lock && parent) parent->host_.FormSkinData()->StartUpdate();
  auto updateMenu = [&] {
    if (IsWindow(wnd)) host_.FormCaptionButtons().UpdateSystemMenuItems();
  };
  switch (command) {
    case SC_CLOSE: {
      const bool refresh = lock && parent && parent->companion_;
      if (refresh) RefreshParentFrame(true);
      // The parent's region stays as it is while the system takes the child down; it is set
      // once, at the refresh after.
      if (parent) parent->HoldRegionWhileChildCloses(true);
      host_.Prev(message);
      if (parent && parent == mdiParent) parent->HoldRegionWhileChildCloses(false);
      if (!IsWindow(wnd)) return;
      host_.FormCaptionButtons().SetHotButton(0, false);
      if (refresh) RefreshParentFrame(true);
      return;
    }
    case SC_RESTORE: {
      if (IsIconic(wnd)) lock = true;
      // The child being made comes up maximized: the active one keeps its state till then.
      if (MaximizePending()) return;
      host_.LockRedraw();
      if (parent) parent->host_.LockRedraw();
      host_.Prev(message);
      if (!IsWindow(wnd)) return;
      host_.FormSkinData()->BackgroundChanged = true;
      host_.UpdateSysMenuStyle(true);
      if (parent) parent->host_.UnlockRedraw();
      host_.UnlockRedraw();
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
      if (parent && parent->host_.HostForm()) RestoreOtherChildren(*parent->host_.HostForm(), form);
      if (lock) RefreshParentFrame(true);
      updateMenu();
      return;
    }
    case SC_MINIMIZE:
      host_.Prev(message);
      if (!IsWindow(wnd)) return;
      updateMenu();
      host_.CaptionOutOfDate();
      RefreshParentFrame(true);
      return;
    case SC_MAXIMIZE: {
      SetActiveChild(this);
      // Kept out of sight while the system maximizes it: it shows once, maximized.
      const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
      SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
      host_.Prev(message);
      if (!IsWindow(wnd)) return;
      SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | (style & WS_VISIBLE));
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
      if (parent && parent->companion_) RefreshParentFrame(true);
      updateMenu();
      return;
    }
    case SC_KEYMENU: {
      // Alt and a letter go on: the system finds the parent's menu bar from the child. Only
      // the child's own window menu (space, '-' or no key), which would open unskinned, is
      // held back.
      const WORD key = LOWORD(message.LParam);
      if (key == 0 || key == ' ' || key == '-') {
        if (parent) parent->host_.FormSkinData()->FinishUpdate();
        return;
      }
      break;
    }
  }
  host_.Prev(message);
  if (parent && IsWindow(wnd)) parent->host_.FormSkinData()->FinishUpdate();
}

void TacMDIRole::RefreshParentOfMaximizedChild() {
  TForm* form = host_.HostForm();
  if (form->FormStyle() != fsMDIChild || !mdiParent || mdiParent == this) return;
  if (form->HandleAllocated() && IsZoomed(form->Handle())) mdiParent->host_.RefreshNonClient();
}

void TacMDIRole::RefreshMergedMenuLine() {
  TForm* form = host_.HostForm();
  TacMDIRole* parent = mdiParent;
  if (form->FormStyle() != fsMDIChild || !form->Menu() || !parent || parent == this ||
      parent->host_.FormDestroying() || !parent->host_.HostForm()->HandleAllocated())
    return;
  parent->host_.FormSkinData()->BackgroundChanged = true;
  parent->host_.FormMenuLine().CountRowsAgain();
  SendMessageW(parent->host_.HostForm()->Handle(), WM_NCPAINT, 0, 0);
}

TacMDIRoleHost* TacMDIRole::ZoomedChildParent() const {
  TForm* form = host_.HostForm();
  TacMDIRole* parent = mdiParent;
  if (form->FormStyle() != fsMDIChild || !IsZoomed(form->Handle()) || !parent || parent->host_.FormDestroying())
    return nullptr;
  return &parent->host_;
}

bool TacMDIRole::MaximizedChildSized() {
  TacMDIRole* parent = mdiParent;
  if (host_.HostForm()->FormStyle() != fsMDIChild || !parent || parent == this) return false;
  parent->host_.CaptionOutOfDate();
  return true;
}

void TacMDIRole::ChildZoomChanging() {
  if (host_.HostForm()->FormStyle() != fsMDIChild) return;
  ParentUpdateStarts();
  if (ActiveChild() == this) SetActiveChild(nullptr);
}

void TacMDIRole::ParentUpdateStarts() {
  if (mdiParent) mdiParent->host_.FormSkinData()->StartUpdate();
}

// A menu opened on an MDI parent whose maximized child's buttons sit on the menu line: the
// region is held while the loop runs, and the line, which the system draws in its own look
// as it tracks the menu, is painted from the skin again when the loop ends.
void TacMDIRole::MenuLoopMessage(TMessage& message) {
  TForm* form = host_.HostForm();
  if (message.Msg == WM_ENTERMENULOOP) {
    if (form->FormStyle() == fsMDIForm && host_.FormCaptionButtons().ShowMDIChildButtons()) regionHeld_ = true;
    return host_.Prev(message);
  }
  const bool held = regionHeld_;
  regionHeld_ = false;
  host_.Prev(message);
  if (!held || host_.FormDestroying() || !form->HandleAllocated()) return;
  host_.FormMenuLine().CountRowsAgain();
  SendMessageW(form->Handle(), WM_NCPAINT, 0, 0);
}

HWND TacMDIRole::ClientWnd() const {
  TForm* form = host_.HostForm();
  return form && form->FormStyle() == fsMDIForm && form->HandleAllocated() ? form->ClientHandle() : nullptr;
}

// The other children's captions follow the change of the active one; the parent's frame,
// which shows the active child's buttons, is built again.
void TacMDIRole::RepaintOtherChildren() {
  TacMDIRole* parent = mdiParent;
  if (!parent || parent->host_.FormDestroying()) return;
  parent->host_.FormSkinData()->BackgroundChanged = true;
  TForm* parentForm = parent->host_.HostForm();
  for (int i = 0; i < parentForm->MDIChildCount(); ++i) {
    TForm* child = parentForm->MDIChildren(i);
    if (child && child != host_.HostForm() && child->HandleAllocated() && IsWindowVisible(child->Handle()))
      SendMessageW(child->Handle(), WM_NCPAINT, 0, 0);
  }
}

bool TacMDIRole::AdaptClientChildren(HWND parent) {
  if (!parent || ClientWnd() != parent) return false;
  // Gathered first: skinning a child runs its code, which may free or reorder the others.
  std::vector<HWND> children;
  for (HWND child = GetTopWindow(parent); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  for (HWND child : children)
    if (IsWindow(child) && (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_MDICHILD)) SkinActivatedWindow(child);
  return true;
}

void TacMDIRole::MeasureMenuBarItem(const TMessage& message) {
  TForm* form = host_.HostForm();
  if (form && form->FormStyle() == fsMDIForm) mdiParent = this;
  const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  TsSkinManager* manager = host_.Manager();
  if (!form || form->FormStyle() == fsMDIChild || !form->Menu() || !manager || !measure || measure->CtlType != ODT_MENU)
    return;
  TMenuItem* item = TMenuItem::FromItemData(measure->itemData);
  if (item && host_.FormMenuLine().HoldsItem(item)) SkinableMenusOf(*manager).InstallItemPainters(item, true);
}

bool MDIChildIconOnMenuLine() {
  TForm* parent = mdiParent ? mdiParent->Host().HostForm() : nullptr;
  if (!parent || parent->FormStyle() != fsMDIForm) return false;
  TForm* child = parent->ActiveMDIChild();
  return child && child->HandleAllocated() && IsZoomed(child->Handle()) && (child->BorderIcons() & biSystemMenu);
}

bool TacMDIRole::ChildIconOnMenuLine() const { return this == mdiParent && MDIChildIconOnMenuLine(); }
