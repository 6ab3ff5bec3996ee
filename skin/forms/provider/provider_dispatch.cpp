// The skin provider's window procedure: whether a message of the form takes the skinned path
// (decided anew for every message), the skin commands the form answers, and a skin's arrival,
// refresh and removal. The window messages it hands on are handled in provider_messages.cpp.
#include "skin/forms/provider/skin_provider.h"

#include "framework/controls/application.h"
#include "framework/graphics/bitmap.h"
#include "skin/engine/controls/common_wndproc.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/menus/skinnable_menus.h"

namespace {

using efir::Loading;

// Messages a skinned form drops with the answer 0: they would make the system paint or
// lay out what the provider draws.
bool DroppedMessage(UINT msg) {
  return msg == 0x93 || msg == CM_INVALIDATE || msg == 0xB04C || msg == 0xBC4D || msg == WM_ENTERIDLE ||
         msg == WM_PRINTCLIENT;
}

}  // namespace

void TsSkinProvider::FormWndProc(TMessage& message) {
  try {
    if (DropsTitleImage(message)) TitleBar.DropCaptionImage();
    if (message.Msg == SM_ALPHACMD && AnswerAnyState(message)) return;
    SpareBorderMessage(message);
    if (!Skinned()) {
      UnskinnedMessage(message);
      BorderFollowsMove(message);
      return;
    }
    if (message.Msg == SM_ALPHACMD) return SkinnedCommand(message);
    BorderMessageBefore(message);
    SkinnedMessage(message);
    BorderFollowsMove(message);
    BorderMessageAfter(message);
  } catch (...) {
    // A failure while painting would otherwise be reported at every paint; the message
    // gets the form's own handling instead.
    if (message.Msg == WM_PAINT || message.Msg == WM_ERASEBKGND || message.Msg == WM_PRINT) Prev(message);
    else throw;
  }
}

bool TsSkinProvider::AnswerAnyState(TMessage& message) {
  auto* manager = reinterpret_cast<TsSkinManager*>(message.LParam);
  switch (SkinSubCommand(message.WParam)) {
    case SKC_NEWSKIN:
      if (!FormDestroying() && manager == Manager() && !CaptionButtons.SystemMenu()) SetupForSkin();
      return false;
    case SKC_REMOVESKIN:
      RemoveSkin(manager);
      return true;
    case SKC_ISSKINNED: message.Result = 1; return true;
    case SKC_GETBGINFO: AnswerBackgroundInfo(message); return true;
    case SKC_CHILDTRANSPARENCY: message.Result = SkinData->SkinState; return true;
    case SKC_GETAPPLICATION: message.Result = reinterpret_cast<LRESULT>(&Application); return true;
    case SKC_GETCLIENTOFFSET: message.Result = MAKELONG(Frame.ClientOffsetX(), Frame.ClientOffsetY()); return true;
  }
  return false;
}

void TsSkinProvider::RemoveSkin(TsSkinManager* manager) {
  if (manager != Manager() || !Form) {
    if (Form) RelaySkinMessageToControls(Form, SKC_REMOVESKIN, reinterpret_cast<LPARAM>(manager));
    return;
  }
  ScrollBars.Free();
  if (Form->HandleAllocated()) SetDwmTransitions(Form->Handle(), false);
  RemoveAdapters();
  UpdateBorderFormPresence(false);
  TMessage command{SM_ALPHACMD, MakeSkinWParam(SKC_REMOVESKIN), reinterpret_cast<LPARAM>(manager), 0};
  SkinCommandHandler(command, SkinData.get());
  MenuLine.CountRowsAgain();
  TitleBar.ForgetSections();
  RelaySkinMessageToControls(Form, SKC_REMOVESKIN, reinterpret_cast<LPARAM>(manager));
  ClearMenuCache();
  if (FormDestroying()) return;
  SkinMenus(false);
  UpdateSysMenuStyle(false);
  // An MDI child's region held meanwhile stays as it is.
  if (!MDI.RegionHeld()) Frame.GiveRegionBack(true);
  MDI.UpdateCompanion(false);
  // The bar's items were measured for the skin: the system's look measures them again.
  MenuLine.RefreshMainMenu();
  // The labels the adapter recoloured had their own colours back when it was freed; the form
  // has the colour the program gave it.
  GiveOwnColourBack();
  SkinData->CacheBitmap.reset();
  // The MDI client shows its children again; any other form is redrawn with the desktop,
  // which also repaints what its shadow and extended frame covered.
  RedrawWindow(MDI.ClientWnd(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

void TsSkinProvider::AnswerBackgroundInfo(TMessage& message) {
  auto& info = *reinterpret_cast<BackgroundInfo*>(message.LParam);
  if (!Skinned()) {
    // Without a skin the form is its colour, as the skinned controls then are theirs.
    info.Kind = BG_COLOR;
    info.Color = static_cast<TColor>(ColorToRGB(Form ? Form->Color() : clBtnFace));
    return;
  }
  if (SkinData->BackgroundChanged && !SkinData->Updating && SkinData->CacheReusable()) BuildFormFrameImage();
  if (info.PaintNow) {
    info.OffsetX += Frame.ClientOffsetX();
    info.OffsetY += Frame.ClientOffsetY();
  }
  SkinData->FillBackgroundInfo(info, FormActive, Form->Handle());
  if (info.Kind == BG_BITMAP && !info.PaintNow) {
    if (!info.Bitmap) {
      BuildFormFrameImage();
      info.Bitmap = SkinData->CacheBitmap.get();
    }
    info.OffsetX = Frame.ClientOffsetX();
    info.OffsetY = Frame.ClientOffsetY();
  }
}

void TsSkinProvider::ApplyNewSkin() {
  TsSkinManager* manager = Manager();
  ClearMenuCache();
  UpdateSkinIndexes(*SkinData);
  TitleBar.FindSections();
  if (manager) {
    TitleBar.LoadButtonImages();
    UpdateSysMenuStyle(true);
  }
  SkinData->BackgroundChanged = true;
  MenuLine.CountRowsAgain();
  // The companion went with the last skin.
  if (MDI.ClientWnd() && !MDI.Companion()) MDI.UpdateCompanion(true);
}

void TsSkinProvider::UnskinnedMessage(TMessage& message) {
  if (message.Msg == SM_ALPHACMD) {
    const WORD command = SkinSubCommand(message.WParam);
    if (command == SKC_NEWSKIN && !FormDestroying()) {
      if (reinterpret_cast<TsSkinManager*>(message.LParam) != Manager()) return;
      ApplyNewSkin();
      // The activation the parent heard while unskinned was not kept.
      if (MDI.ActiveChildIsActiveForm()) FormActive = true;
      TsSkinManager* manager = Manager();
      if (manager && !manager->Loading()) SkinMenus(true);
      ApplyFormColor();
      if (Form->HandleAllocated()) SetDwmTransitions(Form->Handle(), true);
      if (!CtrlAdapter) CreateControlAdapter();
      else CtrlAdapter->AdaptControls(nullptr);
      return;
    }
    if (command == SKC_GETPROVIDER) {
      message.Result = reinterpret_cast<LRESULT>(this);
      return;
    }
  }
  Prev(message);
  // A child that is being freed is no longer skinned itself; its parent's menu line and
  // client still show it.
  if (message.Msg == WM_NCDESTROY && Form && Form->FormStyle() == fsMDIChild) TacMDIRole::RefreshParentAfterChild();
}

void TsSkinProvider::SkinnedCommand(TMessage& message) {
  TsSkinManager* manager = Manager();
  const bool own = reinterpret_cast<TsSkinManager*>(message.LParam) == manager;
  switch (SkinSubCommand(message.WParam)) {
    case SKC_NEWSKIN:
      if (!own) return;
      ApplyNewSkin();
      if (manager) SkinableMenusOf(*manager).UpdateActive();
      if (Form->HandleAllocated()) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
      return;
    case SKC_REFRESH:
      if (own) Refresh();
      return;
    case SKC_GETPROVIDER: message.Result = reinterpret_cast<LRESULT>(this); return;
    case SKC_SETUPDATING:
      SkinData->SetUpdating(SkinArgument(message.WParam) == 1);
      if (SkinData->Updating) SkinData->BackgroundChanged = true;
      return;
    case SKC_SETFOLLOWPARENT:
      SkinControlWndProc(message, SkinData.get());
      if (SkinData->CacheLocked) BuildFormFrameImage();
      return;
    case SKC_ISUPDATING:
      message.Result = !SkinChangeAnimating && !ShowAnimating && SkinData->CacheReusable() && SkinData->Updating;
      return;
    case SKC_ISBGVARYING: {
      const TsGeneralData* s = SkinData->Section();
      const int v = s ? s->GradientPercent + s->ImagePercent : 0;
      message.Result = message.LParam = v > 0;
      return;
    }
    case SKC_REPAINTGRAPHICS:
      if (BorderForm && Form->Modal()) BorderForm->UpdateBorderForm(false, 255);
      return;
    case SKC_REFRESHBORDERFORM:
      if (BorderForm) BorderForm->UpdateBorderForm(false, 255);
      return;
    case SKC_GETBGCOLOR: message.Result = static_cast<LRESULT>(FormBackgroundColor()); return;
    case SKC_CONTROLCHANGED:
      if (Form && !Loading(Form) && CtrlAdapter)
        CtrlAdapter->AdaptControls(dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(message.LParam)));
      return;
    case SKC_BEFORESCROLL:
      if (SkinData->BackgroundFollowsParent()) Form->Perform(WM_SETREDRAW, FALSE, 0);
      return;
    case SKC_AFTERSCROLL:
      if (SkinData->BackgroundFollowsParent()) {
        Form->Perform(WM_SETREDRAW, TRUE, 0);
        RedrawWindow(Form->Handle(), nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
        if (HWND client = MDI.ClientWnd())
          RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
      }
      return;
  }
  // Other skin commands get no answer and are not passed on.
}

void TsSkinProvider::Refresh() {
  TsSkinManager* manager = Manager();
  if (!CtrlAdapter) CreateControlAdapter();
  else CtrlAdapter->AdaptControls(nullptr);
  if (drawNonClientArea_) ScrollBars.Update();
  MenuLine.CountRowsAgain();
  if (manager && !manager->Loading()) {
    // The owner-drawn bar items take the new skin's measures.
    MenuLine.RefreshMainMenu();
    SkinMenus(SkinActiveFor(SkinData.get(), true));
  }
  if (HasBorder()) Frame.RegionOutOfDate();
  // A form whose redraw is locked round the refresh (as for a skin change) lacks WS_VISIBLE
  // for the while, and still shows.
  if (!FormShowing() && RedrawLockCount == 0) return;
  SkinData->BackgroundChanged = true;
  if (!UpdateBorderFormPresence(manager && manager->ExtendedBorders())) return;
  if (!SkinChangeAnimating && !ShowAnimating && !SkinChangeLocked) RedrawRefreshedForm();
  ApplyFormColor();
  if (TsMDIForm* companion = MDI.Companion()) companion->RefreshFrame();
  SkinData->SetUpdating(false);
  CaptionButtons.UpdateSystemMenuItems();
  BroadcastToAdapters(TMessage{SM_ALPHACMD, MakeSkinWParam(SKC_REFRESH), reinterpret_cast<LPARAM>(manager), 0});
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
}

void TsSkinProvider::RedrawRefreshedForm() {
  // A maximized MDI child's caption is drawn in its parent's frame.
  if (TForm* child = MDI.MaximizedChild()) {
    SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
    InvalidateRect(child->Handle(), nullptr, TRUE);
    return;
  }
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  if (HWND client = MDI.ClientWnd())
    RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void TsSkinProvider::SkinnedMessage(TMessage& message) {
  if (DroppedMessage(message.Msg)) {
    message.Result = 0;
    return;
  }
  if (Form->FormStyle() == fsMDIChild && MDI.ChildMessage(message)) return;
  if (Mouse.MouseMessage(message)) return;
  switch (message.Msg) {
    case WM_CREATE:
    case WM_NCCREATE: return CreateMessage(message);
    case WM_SETREDRAW: return SetRedrawMessage(message);
    case WM_SIZE: return SizeMessage(message);
    case WM_ACTIVATE: return ActivateMessage(message);
    case WM_NCACTIVATE: return NCActivateMessage(message);
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP: return MDI.MenuLoopMessage(message);
    case WM_NCPAINT: return NCPaintMessage(message);
    case WM_SETTEXT: return SetTextMessage(message);
    case WM_SETICON: return SetIconMessage(message);
    case WM_ERASEBKGND:
      if (MDI.EraseMessage(message)) return;
      return EraseMessage(message);
    case WM_PAINT: return PaintMessage(message);
    case WM_PRINT: return PrintMessage(message);
    case WM_SYSCOLORCHANGE: return SysColorChangeMessage(message);
    case WM_INITMENUPOPUP: return Mouse.InitMenuPopup(message);
    case WM_NOTIFY: return NotifyMessage(message);
    case WM_SETTINGCHANGE: return SettingChangeMessage(message);
    case WM_SHOWWINDOW: return ShowWindowMessage(message);
    case WM_GETMINMAXINFO: return Mouse.MinMaxInfo(message);
    case WM_WINDOWPOSCHANGING: return WindowPosChanging(message);
    case WM_MEASUREITEM: return MeasureItemMessage(message);
    case WM_CONTEXTMENU: return ContextMenuMessage(message);
    case WM_PARENTNOTIFY: return ParentNotifyMessage(message);
    case CM_VISIBLECHANGED: return VisibleChangedMessage(message);
    case CM_ENABLEDCHANGED: return EnabledChangedMessage(message);
    case CM_COLORCHANGED: return ColorChangedMessage(message);
    case CM_MENUCHANGED: return MenuChangedMessage(message);
    case CM_SHOWINGCHANGED: return ShowingChangedMessage(message);
    case CM_CONTROLLISTCHANGE: return ControlListChangeMessage(message);
    case CM_FLOAT: return FloatMessage(message);
  }
  Prev(message);
}

// A window made again (a new border style) takes the skin from its start. An MDI child is set
// up with its parent, and an MDI parent once its client window is there: that is made after
// the parent's own window.
