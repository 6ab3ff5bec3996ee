// The animated show of a skinned form (CM_SHOWINGCHANGED): the form is made visible with
// nothing on the screen, its children are prepared, and the form animation (form_animation.h)
// brings it up in one piece; without the animation its border window simply follows.
#include "skin/forms/provider/skin_provider.h"

#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/provider/form_animation.h"

namespace {

// WM_SETREDRAW to every visible child window of the form.
void SetChildrenRedraw(TWinControl* form, bool on) {
  for (int i = 0; i < form->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(form->Controls(i));
    if (child && child->HandleAllocated() && IsWindowVisible(child->Handle()))
      SendMessageW(child->Handle(), WM_SETREDRAW, on ? TRUE : FALSE, 0);
  }
}

}  // namespace

// The animated show: the form is made visible with nothing on the screen, its children are
// prepared, and the animation brings it up in one piece.
void TsSkinProvider::ShowingChanged(TMessage& message) {
  if (!message.WParam || !SkinData->BackgroundChanged || !drawNonClientArea_) {
    Prev(message);
    // Shown again as it first showed: its border window comes back with it.
    if (message.WParam && BorderForm) BorderForm->UpdateBorderForm(false, 255);
    return;
  }
  TsSkinManager* manager = Manager();
  SkinMenus(true);
  if (CtrlAdapter) CtrlAdapter->AdaptControls(nullptr);
  const TacFormAnimation& animation =
      Frame.HasNormalCaption() ? static_cast<const TacFormAnimation&>(manager->AnimEffects.FormShow)
                         : static_cast<const TacFormAnimation&>(manager->AnimEffects.DialogShow);
  AnimShowPending = Form->FormStyle() != fsMDIChild && !Form->Parent() && animation.Active;
  if (!AnimShowPending) {
    SkinData->SetUpdating(false);
    if (!UpdateBorderFormPresence(manager->ExtendedBorders())) return;
    Prev(message);
    ScrollBars.Update();
    RefreshParentOfMaximizedChild();
    return;
  }
  SkinData->SetUpdating(true);
  ShowAnimating = true;
  bool hidden = false;
  // Whatever fails on the way, the form ends visible and the flags cleared.
  struct ShowEnd {
    TsSkinProvider& p;
    ~ShowEnd() {
      p.AnimShowPending = false;
      p.ShowAnimating = false;
      p.Frame.EndRegionUpdate();
    }
  } end{*this};
  hidden = SetLayeredHidden(Form, true);
  if (hidden) {
    Frame.UpdateWindowRegion(false);
    Frame.EndRegionUpdate();
  }
  SetChildrenRedraw(Form, false);
  // Waits while the form is being shown: runs nothing of the program's.
  UpdateBorderFormPresence(manager->ExtendedBorders());
  try {
    Prev(message);
  } catch (...) {
    SetChildrenRedraw(Form, true);
    if (hidden) SetLayeredHidden(Form, false);
    AnimateFormAppearance(Form, 0);
    throw;
  }
  ScrollBars.Update();
  SetChildrenRedraw(Form, true);
  if (hidden) SetLayeredHidden(Form, false);
  AnimShowPending = false;
  AnimateFormAppearance(Form, animation.Time);
  Frame.UpdateWindowRegion(false);
  ShowAnimating = false;
  RedrawWindow(Form->Handle(), nullptr, nullptr,
               RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE |
                   (SkinData->CacheReusable() ? RDW_NOERASE : RDW_ERASE));
}
