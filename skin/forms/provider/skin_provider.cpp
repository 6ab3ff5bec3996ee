#include "skin/forms/provider/skin_provider.h"

#include "framework/controls/application.h"
#include "framework/graphics/bitmap.h"
#include "framework/core/flag_scope.h"
#include "framework/controls/main_menu.h"
#include "framework/controls/menus.h"
#include "skin/engine/controls/s_label.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/controls/common_wndproc.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/frames/frame_geometry.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/adapters/window_relays.h"

#include <commctrl.h>

#include <utility>
#include <vector>

namespace {

using efir::Destroying;
using efir::Loading;

// Messages a skinned form drops with the answer 0: they would make the system paint or
// lay out what the provider draws.
bool DroppedMessage(UINT msg) {
  return msg == 0x93 || msg == CM_INVALIDATE || msg == 0xB04C || msg == 0xBC4D || msg == WM_ENTERIDLE ||
         msg == WM_PRINTCLIENT;
}

// WM_SETREDRAW to every visible child window of the form.
void SetChildrenRedraw(TWinControl* form, bool on) {
  for (int i = 0; i < form->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(form->Controls(i));
    if (child && child->HandleAllocated() && IsWindowVisible(child->Handle()))
      SendMessageW(child->Handle(), WM_SETREDRAW, on ? TRUE : FALSE, 0);
  }
}

}  // namespace

TsSkinProvider::TsSkinProvider(TComponent* AOwner) : TComponent(AOwner) {
  for (TComponent* c = AOwner; c && !Form; c = c->Owner()) Form = dynamic_cast<TForm*>(c);
  SkinData = std::make_unique<TsCommonData>(this, false);
  RegisterMenuLineHosts();
  SkinData->OnSectionChanged = [this] {
    SkinData->BackgroundChanged = true;
    TitleBar.TitleBmp.reset();
  };
  SkinData->SetSkinSection("FORM");
  SkinData->ControlKind = ckForm;
  if (Form && Form->ControlState() != 0) SkinData->Updating = true;
  if (!Form) return;
  // A newer provider replaces the older one, which first gives back the procedure it took.
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    auto* older = dynamic_cast<TsSkinProvider*>(Form->Components(i));
    if (older && older != this && older->Form) {
      older->Free();
      break;
    }
  }
  Form->SetDoubleBuffered(false);
  SetupPending = true;
  oldWndProc_ = Form->WindowProc();
  Form->SetWindowProc([this](TMessage& m) { FormWndProc(m); });
  hooked_ = true;
  RegisterSkinnedForm(Form);
  FormActive = true;
}

TsSkinProvider::~TsSkinProvider() {
  TitleBar.StopButtonAnimations();
  BorderForm.reset();
  ForgetMDIParent();
  if (auto forget = std::move(Forget)) forget();
  TacCaptionButtons& buttons = CaptionButtons;
  for (TitleButtonData* button : {&buttons.ButtonMin, &buttons.ButtonMax, &buttons.ButtonClose, &buttons.ButtonHelp})
    buttons.ReleaseTitleButtonGlow(*button);
  // A form that is being freed is past its control part by now: leave it alone.
  if (Form && !Destroying(Form)) {
    UnregisterSkinnedForm(Form);
    if (hooked_) Form->SetWindowProc(oldWndProc_);
    RefreshMergedMenuLine();
  }
  hooked_ = false;
  CtrlAdapter.reset();
  ScrollBars.Free();
  SkinData.reset();
}

void TsSkinProvider::AfterConstruction() {
  TComponent::AfterConstruction();
  TsSkinManager* manager = Manager();
  if (manager && manager->Active()) SetupForSkin();
}

// A provider placed in a form's layout is made ready for the skin once the layout is complete.
void TsSkinProvider::Loaded() {
  TComponent::Loaded();
  if (!Manager() || !SkinActiveFor(SkinData.get(), true)) return;
  if (Form && Form->HandleAllocated()) SetDwmTransitions(Form->Handle(), true);
  if (!CtrlAdapter) CreateControlAdapter();
  SetupForSkin();
  if (CaptionButtons.SystemMenu) CaptionButtons.SystemMenu->UpdateItems(false);
  if (MDIForm) MDIForm->ConnectToClient();
}

void TsSkinProvider::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  auto* manager = dynamic_cast<TsSkinManager*>(component);
  if (manager && operation == opInsert && !SkinData->SkinManager()) SkinData->SetSkinManager(manager);
  if (manager && operation == opRemove && SkinData->SkinManager() == manager) SkinData->SetSkinManager(nullptr);
  auto* windowed = dynamic_cast<TWinControl*>(component);
  if (windowed && operation == opInsert && CtrlAdapter && CtrlAdapter->AcceptControl(windowed))
    CtrlAdapter->AddControl(windowed);
}

TsSkinProvider* ProviderOfForm(TForm* form) {
  if (!form || !form->HandleAllocated()) return nullptr;
  return reinterpret_cast<TsSkinProvider*>(SendSkinCommandToWindow(form->Handle(), SKC_GETPROVIDER));
}

// ---------------------------------------------------------------------------- kinds

bool TsSkinProvider::GripVisible() const {
  return Form && GripMode == gmRightBottom && Form->WindowState() != wsMaximized && Form->HandleAllocated() &&
         (GetWindowLongPtrW(Form->Handle(), GWL_STYLE) & WS_THICKFRAME);
}

TsSkinManager* TsSkinProvider::Manager() const { return SkinData ? SkinData->SkinManager() : nullptr; }

void TsSkinProvider::AskSkinItem(TComponent* item, bool& canBeAdded, std::string& section) {
  if (OnSkinItem) OnSkinItem(item, canBeAdded, section);
}

// The form's controls are walked whole: the control adapter skips those it holds already.
bool TsSkinProvider::AdaptChildren(HWND parent) {
  if (parent && MDIClientWnd() == parent) {
    for (HWND child = GetTopWindow(parent); child; child = GetWindow(child, GW_HWNDNEXT))
      if (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_MDICHILD) SkinActivatedWindow(child);
    return true;
  }
  if (CtrlAdapter) CtrlAdapter->AdaptControls(nullptr);
  return true;
}

bool TsSkinProvider::Skinned() const { return !FormDestroying() && SkinActiveFor(SkinData.get(), true); }

bool TsSkinProvider::FormDestroying() const { return !Form || Destroying(Form) || Destroying(this); }

bool TsSkinProvider::FormShowing() const {
  return Form && Form->HandleAllocated() && IsWindowVisible(Form->Handle());
}

void TsSkinProvider::Prev(TMessage& message) {
  if (oldWndProc_) oldWndProc_(message);
}

// ---------------------------------------------------------------------------- operations

void TsSkinProvider::SetUseGlobalColor(bool value) {
  if (useGlobalColor_ == value) return;
  useGlobalColor_ = value;
  if (!Form) return;
  TsSkinManager* manager = Manager();
  if (SkinActiveFor(SkinData.get(), true) && value && !SkinData->CustomColor()) Form->SetColor(GlobalInfoColor(manager));
  else Form->SetColor(clBtnFace);
}

void TsSkinProvider::RepaintFrame() {
  SkinData->BackgroundChanged = true;
  TitleBar.TitleBmp.reset();  // a whole new picture, not the kept caption
  if (!Form || !Form->HandleAllocated() || !IsWindowVisible(Form->Handle())) return;
  SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  // With a border window the caption and the frame lie in it.
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
}

void TsSkinProvider::SetCaptionAlignment(TAlignment value) {
  if (captionAlignment_ == value) return;
  captionAlignment_ = value;
  RepaintFrame();
}

void TsSkinProvider::SetShowAppIcon(bool value) {
  if (showAppIcon_ == value) return;
  showAppIcon_ = value;
  RepaintFrame();
}

void TsSkinProvider::SetTitleSkin(const std::string& value) {
  if (titleSkin_ == value) return;
  titleSkin_ = value;
  TitleBar.TitleSectionIndex = TitleBar.TitleSectionOfSkin();
  RepaintFrame();
}

// The line is drawn from the new section at once, as a change of the title's is.
void TsSkinProvider::SetMenuLineSkin(const std::string& value) {
  if (menuLineSkin_ == value) return;
  menuLineSkin_ = value;
  RepaintFrame();
}

void TsSkinProvider::SetAllowExtBorders(bool value) {
  if (allowExtBorders_ == value) return;
  allowExtBorders_ = value;
  if (Loading(this)) return;
  // Only a skin with extended borders has a border window to give.
  TsSkinManager* manager = Manager();
  UpdateBorderFormPresence(manager && Skinned() && manager->ExtendedBorders());
  SkinData->BackgroundChanged = true;
  if (Form && Form->HandleAllocated()) RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TsSkinProvider::LockRedraw() {
  SkinData->StartUpdate();
  if (Form) Form->Perform(WM_SETREDRAW, FALSE, 0);
}

void TsSkinProvider::UnlockRedraw() {
  SkinData->FinishUpdate();
  if (Form) Form->Perform(WM_SETREDRAW, TRUE, 0);
}

void TsSkinProvider::SetupForSkin() {
  TsSkinManager* manager = Manager();
  if (!manager || !Form || !Form->HandleAllocated()) return;
  SkinData->ApplySkinColors();
  UpdateSysMenuStyle(manager->Active());
  if (!CaptionButtons.SystemMenu) {
    CaptionButtons.SystemMenu = std::make_unique<TsSystemMenu>(nullptr, Form);
    CaptionButtons.SystemMenu->SysMenuStyleRemoved = SysMenuStyleRemoved;
    CaptionButtons.SystemMenu->UpdateItems(false);
  }
  if (SetupPending && manager->Active()) SetupPending = false;
  UpdateSkinIndexes(*SkinData);
  TitleBar.FindSections();
  TitleBar.LoadButtonImages();
  if (!(Form->ControlState() & csCreating) && !Loading(Form) && !Loading(this)) ApplyFormColor();
  SkinMenus(SkinActiveFor(SkinData.get(), false));
  MenuLine.RefreshMainMenuOnce();
  if (!Loading(Form)) UpdateBorderFormPresence(manager->ExtendedBorders());
  if (manager->Active()) SetupMDIForSkin();
}

void TsSkinProvider::ApplyFormColor() {
  TsSkinManager* manager = Manager();
  if (manager && useGlobalColor_ && !SkinData->CustomColor()) Form->SetColor(GlobalInfoColor(manager));
}

// While the provider draws the frame, the window has no WS_SYSMENU: the system then neither
// draws nor hit-tests caption buttons of its own.
void TsSkinProvider::UpdateSysMenuStyle(bool skinActive) {
  if (!Form || !Form->HandleAllocated()) return;
  HWND wnd = Form->Handle();
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  if (!skinActive) {
    if (SysMenuStyleRemoved) SetWindowLongPtrW(wnd, GWL_STYLE, style | WS_SYSMENU);
    SysMenuStyleRemoved = false;
  } else if ((style & WS_SYSMENU) || SysMenuStyleRemoved) {
    // A borderless form has no skinned caption to offer the window menu: it keeps the system's.
    const bool remove = DrawNonClientArea && HasBorder();
    // Some systems make the window menu only for a window that has WS_SYSMENU at the first
    // request: make it while the bit is still there.
    if (style & WS_SYSMENU) GetSystemMenu(wnd, FALSE);
    SetWindowLongPtrW(wnd, GWL_STYLE, remove ? style & ~WS_SYSMENU : style | WS_SYSMENU);
    SysMenuStyleRemoved = true;
  } else {
    SysMenuStyleRemoved = false;
  }
  if (CaptionButtons.SystemMenu) CaptionButtons.SystemMenu->SysMenuStyleRemoved = SysMenuStyleRemoved;
}

void TsSkinProvider::SkinMenus(bool active) {
  TsSkinManager* manager = Manager();
  if (!manager || !manager->IsDefault() || !Form) return;
  const bool popups = active && manager->SkinnedPopups();
  TsSkinableMenus& menus = SkinableMenusOf(*manager);
  // Items the form keeps outside its menus (to be put in one later) are drawn by the skin too;
  // an item of the main menu hands on the items it owns.
  std::function<void(TComponent*)> skin = [&](TComponent* component) {
    if (auto* menu = dynamic_cast<TPopupMenu*>(component)) {
      menus.HookMenuOwnerDraw(menu, popups);
    } else if (auto* bar = dynamic_cast<TMainMenu*>(component)) {
      menus.HookMainMenu(bar, active && DrawNonClientArea);
      for (int j = 0; j < bar->Items()->Count(); ++j) menus.HookMenuItems(bar->Items()->Items(j), popups);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      if (!dynamic_cast<TMainMenu*>(item->GetParentMenu())) return menus.HookMenuItems(item, popups);
      for (int j = 0; j < item->ComponentCount(); ++j) skin(item->Components(j));
    }
  };
  for (int i = 0; i < Form->ComponentCount(); ++i) skin(Form->Components(i));
}

void TsSkinProvider::CreateControlAdapter() {
  if (!SkinActiveFor(SkinData.get(), false)) return;
  CtrlAdapter = std::make_unique<TacCtrlAdapter>(this);
  CtrlAdapter->AdaptControls(nullptr);
}

void TsSkinProvider::RemoveAdapters() {
  if (CtrlAdapter)
    CtrlAdapter->BroadcastMessage(SM_ALPHACMD, MakeSkinWParam(SKC_REMOVESKIN), reinterpret_cast<LPARAM>(Manager()));
  CtrlAdapter.reset();
}

void TsSkinProvider::BroadcastToAdapters(const TMessage& message) {
  if (CtrlAdapter) CtrlAdapter->BroadcastMessage(message.Msg, message.WParam, message.LParam);
}

// ---------------------------------------------------------------------------- the border window

namespace {

// After a move or resize by the user, every skinned window repaints what the moving frame
// may have left on its graphic controls. The windows are gathered first: a repaint may change
// the hook's list.
void RepaintGraphicsOfSkinnedWindows() {
  std::vector<HWND> windows;
  for (TacProvider* provider : HookProviders()) {
    TForm* form = provider->FormProvider ? provider->FormProvider->Form : nullptr;
    windows.push_back(form && form->HandleAllocated() ? form->Handle() : provider->Wnd);
  }
  for (HWND wnd : windows)
    if (wnd && IsWindow(wnd)) SendSkinCommandToWindow(wnd, SKC_REPAINTGRAPHICS, 0);
}

}  // namespace

void TsSkinProvider::UpdateBorderFormPresence(bool wanted) {
  TBitmap* image = SkinData ? SkinData->CacheBitmap.get() : nullptr;
  if (wanted && Form && HasBorder() && DrawNonClientArea && !Form->Parent() && Form->FormStyle() != fsMDIChild &&
      AllowExtBorders() && Form->HandleAllocated()) {
    if (BorderForm) return;
    // Fades placed over the form's own window would now lie in the wrong place.
    TitleBar.StopButtonAnimations();
    BorderForm = std::make_unique<TacBorderForm>(MakeProviderBorderOwner(*this));
    SkinData->BackgroundChanged = true;
    if (image) image->SetPixelFormat(pf32bit);
    BorderForm->UpdateBorderForm(true, 255);
    return;
  }
  if (!BorderForm) return;
  BorderForm.reset();
  if (image) image->SetPixelFormat(pf24bit);
}

void TsSkinProvider::BorderMessageBefore(const TMessage& message) {
  if (EndsButtonFades(message)) TitleBar.StopButtonAnimations();
  if (message.Msg == WM_DESTROY) BorderForm.reset();
}

void TsSkinProvider::FollowZoomedShortTitle() {
  if (!Frame.UpdateZoomedShortTitle()) return;
  // The caption, the region and the menu line's place change with it.
  SkinData->BackgroundChanged = true;
  RebuildTitle = true;
  MenuLine.MenuLineCount = -1;
  if (FormShowing() && DrawNonClientArea && HasBorder() && !ShowAnimating && !SkinChangeAnimating)
    SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
}

void TsSkinProvider::BorderMessageAfter(const TMessage& message) {
  if (message.Msg == WM_WINDOWPOSCHANGED) FollowZoomedShortTitle();
  if (!BorderForm) return;
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_SIZING:
    case CM_ACTIVATE: BorderForm->UpdateBorderForm(false, 255); return;
    case WM_NCACTIVATE: BorderForm->UpdateBorderForm(true, 255); return;
    case WM_EXITSIZEMOVE:
      RepaintGraphicsOfSkinnedWindows();
      if (BorderForm && Form->Modal()) BorderForm->UpdateBorderForm(false, 255);
      return;
  }
}

// ---------------------------------------------------------------------------- dispatch

void TsSkinProvider::FormWndProc(TMessage& message) {
  try {
    if (DropsTitleImage(message)) TitleBar.TitleBmp.reset();
    if (message.Msg == SM_ALPHACMD && AnswerAnyState(message)) return;
    if (!Skinned()) return UnskinnedMessage(message);
    if (message.Msg == SM_ALPHACMD) return SkinnedCommand(message);
    BorderMessageBefore(message);
    SkinnedMessage(message);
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
      if (!FormDestroying() && manager == Manager() && !CaptionButtons.SystemMenu) SetupForSkin();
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
  MenuLine.MenuLineCount = -1;
  TitleBar.ForgetSections();
  RelaySkinMessageToControls(Form, SKC_REMOVESKIN, reinterpret_cast<LPARAM>(manager));
  ClearMenuCache();
  if (FormDestroying()) return;
  SkinMenus(false);
  UpdateSysMenuStyle(false);
  if (HasBorder() && !InMenuLoop && Form->HandleAllocated()) SetWindowRgn(Form->Handle(), nullptr, TRUE);
  UpdateMDIForm(false);
  // The bar's items were measured for the skin: the system's look measures them again.
  MenuLine.RefreshMainMenu();
  // The labels the adapter recoloured get the system's text colour back; the skinned labels
  // follow the skin themselves.
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    auto* label = dynamic_cast<TLabel*>(Form->Components(i));
    if (label && !dynamic_cast<TsCustomLabel*>(label)) label->Font().SetColor(clWindowText);
  }
  if (useGlobalColor_ && !SkinData->CustomColor()) Form->SetColor(clBtnFace);
  SkinData->CacheBitmap.reset();
  // The MDI client shows its children again; any other form is redrawn with the desktop,
  // which also repaints what its shadow and extended frame covered.
  RedrawWindow(MDIClientWnd(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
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
  MenuLine.MenuLineCount = -1;
  // The companion went with the last skin.
  if (MDIClientWnd() && !MDIForm) UpdateMDIForm(true);
}

void TsSkinProvider::UnskinnedMessage(TMessage& message) {
  if (message.Msg == SM_ALPHACMD) {
    const WORD command = SkinSubCommand(message.WParam);
    if (command == SKC_NEWSKIN && !FormDestroying()) {
      if (reinterpret_cast<TsSkinManager*>(message.LParam) != Manager()) return;
      ApplyNewSkin();
      // The activation the parent heard while unskinned was not kept.
      if (ActiveChildIsActiveForm()) FormActive = true;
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
  if (message.Msg == WM_NCDESTROY && Form && Form->FormStyle() == fsMDIChild) RefreshMDIParentAfterChild();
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
        if (HWND client = MDIClientWnd())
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
  if (DrawNonClientArea) ScrollBars.Update();
  MenuLine.MenuLineCount = -1;
  if (manager && !manager->Loading()) {
    // The owner-drawn bar items take the new skin's measures.
    MenuLine.RefreshMainMenu();
    SkinMenus(SkinActiveFor(SkinData.get(), true));
  }
  if (HasBorder()) Frame.RegionChanged = true;
  // A form whose redraw is locked round the refresh (as for a skin change) lacks WS_VISIBLE
  // for the while, and still shows.
  if (!FormShowing() && RedrawLockCount == 0) return;
  SkinData->BackgroundChanged = true;
  UpdateBorderFormPresence(manager && manager->ExtendedBorders());
  if (!SkinChangeAnimating && !ShowAnimating && !SkinChangeLocked) RedrawRefreshedForm();
  ApplyFormColor();
  if (MDIForm) MDIForm->RefreshFrame();
  SkinData->SetUpdating(false);
  if (CaptionButtons.SystemMenu) CaptionButtons.SystemMenu->UpdateItems(false);
  BroadcastToAdapters(TMessage{SM_ALPHACMD, MakeSkinWParam(SKC_REFRESH), reinterpret_cast<LPARAM>(manager), 0});
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
}

void TsSkinProvider::RedrawRefreshedForm() {
  // A maximized MDI child's caption is drawn in its parent's frame.
  if (TForm* child = MaximizedMDIChild()) {
    SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
    InvalidateRect(child->Handle(), nullptr, TRUE);
    return;
  }
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  if (HWND client = MDIClientWnd())
    RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void TsSkinProvider::SkinnedMessage(TMessage& message) {
  if (DroppedMessage(message.Msg)) {
    message.Result = 0;
    return;
  }
  if (Form->FormStyle() == fsMDIChild && MDIChildMessage(message)) return;
  if (FormMouseMessage(message)) return;
  switch (message.Msg) {
    case WM_CREATE:
    case WM_NCCREATE: return CreateMessage(message);
    case WM_SETREDRAW: return SetRedrawMessage(message);
    case WM_SIZE: return SizeMessage(message);
    case WM_ACTIVATE: return ActivateMessage(message);
    case WM_NCACTIVATE: return NCActivateMessage(message);
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP: return MenuLoopMessage(message);
    case WM_NCPAINT: return NCPaintMessage(message);
    case WM_SETTEXT: return SetTextMessage(message);
    case WM_SETICON: return SetIconMessage(message);
    case WM_ERASEBKGND:
      if (MDIEraseMessage(message)) return;
      return EraseMessage(message);
    case WM_PAINT: return PaintMessage(message);
    case WM_PRINT: return PrintMessage(message);
    case WM_SYSCOLORCHANGE: return SysColorChangeMessage(message);
    case WM_INITMENUPOPUP: return InitMenuPopup(message);
    case WM_NOTIFY: return NotifyMessage(message);
    case WM_SETTINGCHANGE: return SettingChangeMessage(message);
    case WM_SHOWWINDOW: return ShowWindowMessage(message);
    case WM_GETMINMAXINFO: return MinMaxInfo(message);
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
  if (FormShowing() && HasBorder() && DrawNonClientArea) PrevWithoutCaptionPaint(message);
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
  MeasureMenuBarItem(message);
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
  if (DrawNonClientArea && ScrollBars.ScrollWnd) ScrollBars.ScrollWnd->RefreshScrollBars(true);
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
  if (!DrawNonClientArea) return;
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
  RefreshParentOfMaximizedChild();
  // Children made while the parent was out of sight are skinned with it.
  if (MDIClientWnd()) {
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
    if (CaptionButtons.SystemMenu) CaptionButtons.SystemMenu->UpdateItems(false);
    SkinData->BackgroundChanged = true;
  }
  if (!FormShowing()) {
    SkinData->BackgroundChanged = true;
  } else if (Frame.FrameImageSizeChanged() && !(IsIconic(wnd) && DwmCompositionEnabled())) {
    SkinData->BackgroundChanged = true;
    Frame.RegionChanged = true;
    // The bar may wrap into another number of rows.
    MenuLine.MenuLineCount = -1;
    if (DrawNonClientArea && (HasBorder() || Frame.SizableWithoutBorder())) SendMessageW(wnd, WM_NCPAINT, 0, 0);
    // The whole client: the grip, the section's right-hand pictures and its gradient all
    // follow the size.
    if (!DwmCompositionEnabled()) InvalidateRect(wnd, nullptr, FALSE);
  } else if (MDIClientWnd() && SkinData->CacheReusable()) {
    SendMessageW(wnd, WM_NCPAINT, 0, 0);
  } else if (message.WParam == SIZE_MAXIMIZED && Form->FormStyle() == fsMDIChild && MDISkinProvider &&
             MDISkinProvider != this) {
    // A maximized child's caption and buttons are drawn in its parent's frame.
    MDISkinProvider->SkinData->BackgroundChanged = true;
    MDISkinProvider->RebuildTitle = true;
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  }
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
  if (stateChanged && DrawNonClientArea && HasBorder() && FormShowing())
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void TsSkinProvider::ActivateMessage(TMessage& message) {
  Prev(message);
  if (!FormShowing()) return;
  if (!ScrollBars.ScrollWnd && DrawNonClientArea) ScrollBars.Update();
  if (Form->ControlState() & csCreating) return;
  MenuLine.MenuLineCount = -1;
  if (Form->FormStyle() == fsMDIChild) RepaintOtherMDIChildren();
  TsSkinManager* manager = Manager();
  if (manager) SkinMenus(SkinActiveFor(SkinData.get(), true));
  if (CaptionButtons.SystemMenu) CaptionButtons.SystemMenu->UpdateItems(false);
  if (Form->BorderStyle() == bsNone) NotifyChildrenParentUpdated(Form);
}

void TsSkinProvider::NCActivateMessage(TMessage& message) {
  if (Destroying(this)) return Prev(message);
  const bool active = message.WParam != 0;
  FormActive = active;
  if (!active && ShownState == 3) ShownState = 0;
  else if (ShownState == 3) SkinData->SetUpdating(true);
  else {
    SkinData->BackgroundChanged = true;
    SkinData->SetUpdating(false);
  }
  const bool framed = FormShowing() && (HasBorder() || Frame.SizableWithoutBorder()) && DrawNonClientArea;
  // With a border window the form keeps only its client part: what the activation draws of the
  // system's frame must not show round it.
  if (framed && BorderForm && !ShowAnimating) Frame.UpdateWindowRegion(false);
  if (framed) PrevWithoutCaptionPaint(message);
  else Prev(message);
  if (Form->FormStyle() == fsMDIChild) RefreshMDIParentOnActivation();
  if (GetWindowLongPtrW(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  if (Form->ControlState() & csCreating) return;
  // The parent of a maximized child stays drawn active while the child is.
  if (HasBorder() && CaptionButtons.ShowMDIChildButtons()) {
    TForm* child = Form->ActiveMDIChild();
    if (active || (child && child->Active())) {
      FormActive = true;
      MenuLine.MenuLineCount = -1;
    }
  }
  if (framed) SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  // The border window is brought up to date after the message, in BorderMessageAfter.
  if (Manager()) SkinMenus(SkinActiveFor(SkinData.get(), true));
  MenuLine.RefreshMainMenuOnce();
  if (Skinned() && !CtrlAdapter) CreateControlAdapter();
}

void TsSkinProvider::NCPaintMessage(TMessage& message) {
  // A borderless form has no frame of its own to paint over, unless it can be sized. An MDI
  // child's frame waits for the end of a skin change or animation: the redraw after it brings
  // the new look.
  if (!DrawNonClientArea || !(HasBorder() || Frame.SizableWithoutBorder())) return Prev(message);
  if (Form->FormStyle() == fsMDIChild && (SkinChangeAnimating || ShowAnimating)) return Prev(message);
  if (IsIconic(Form->Handle())) SkinData->BackgroundChanged = true;
  if (AnimShowPending || !FormShowing() || Loading(this) || !CaptionButtons.SystemMenu) return;
  if (Form->ControlState() & csCreating) {
    // No frame image is built while the window is being made (an MDI child is shown in the
    // making): the frame is asked for again, and painted once the window is whole.
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return;
  }
  if (!CtrlAdapter) CreateControlAdapter();
  // The first frame image is made 32-bit for a border window: the window must be there first.
  if (TsSkinManager* manager = Manager(); manager && (!SkinData->CacheBitmap || SkinData->CacheBitmap->Empty()))
    UpdateBorderFormPresence(manager->ExtendedBorders());
  PaintNonClient();
  message.Result = 0;
}

void TsSkinProvider::SetTextMessage(TMessage& message) {
  if (!FormShowing() || (Form->ControlState() & csCreating) || !DrawNonClientArea || !HasBorder()) return Prev(message);
  TsSkinProvider* parent = MDISkinProvider;
  if (Form->FormStyle() == fsMDIChild && IsZoomed(Form->Handle()) && parent && !parent->FormDestroying()) {
    // A maximized child's caption is shown in its parent's: the system would write it there
    // in its own look.
    parent->SkinData->BackgroundChanged = true;
    PrevWithoutCaptionPaint(message, parent->Form->Handle());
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
  if (Frame.RegionUpdating) return;
  auto& pos = *reinterpret_cast<WINDOWPOS*>(message.LParam);
  if (ScreenSnap && !IsZoomed(Form->Handle()) && !(pos.flags & SWP_NOMOVE) && (pos.x != 0 || pos.y != 0)) {
    const RECT area = Form->MonitorWorkArea();
    const int w = (pos.flags & SWP_NOSIZE) ? Form->Width() : pos.cx;
    const int h = (pos.flags & SWP_NOSIZE) ? Form->Height() : pos.cy;
    SnapToWorkArea(pos.x, pos.y, w, h, area, SnapBuffer, Frame.ExtSideMargin(), Frame.ExtTopMargin());
  }
  Prev(message);
}

// The animated show: the form is made visible with nothing on the screen, its children are
// prepared, and the animation brings it up in one piece.
void TsSkinProvider::ShowingChanged(TMessage& message) {
  if (!message.WParam || !SkinData->BackgroundChanged || !DrawNonClientArea) return Prev(message);
  TsSkinManager* manager = Manager();
  SkinMenus(true);
  if (CtrlAdapter) CtrlAdapter->AdaptControls(nullptr);
  const TacFormAnimation& animation =
      Frame.HasNormalCaption() ? static_cast<const TacFormAnimation&>(manager->AnimEffects.FormShow)
                         : static_cast<const TacFormAnimation&>(manager->AnimEffects.DialogShow);
  AnimShowPending = Form->FormStyle() != fsMDIChild && !Form->Parent() && animation.Active;
  if (!AnimShowPending) {
    SkinData->SetUpdating(false);
    UpdateBorderFormPresence(manager->ExtendedBorders());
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
      p.Frame.RegionUpdating = false;
    }
  } end{*this};
  hidden = SetLayeredHidden(Form, true);
  if (hidden) {
    Frame.UpdateWindowRegion(false);
    Frame.RegionUpdating = false;
  }
  SetChildrenRedraw(Form, false);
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

namespace {

// The menu line that paints the item: the MDI parent's, else that of the form showing the
// item's main menu.
TacMenuLineHost* MenuLineHostOfItem(const TMenuItem* item) {
  if (MDISkinProvider) return &MDISkinProvider->MenuLine;
  auto* menu = dynamic_cast<TMainMenu*>(item->GetParentMenu());
  TsSkinProvider* provider = menu ? ProviderOfForm(menu->Form()) : nullptr;
  return provider ? &provider->MenuLine : nullptr;
}

}  // namespace

void TsSkinProvider::RegisterMenuLineHosts() { SetMenuLineHostLookup(&MenuLineHostOfItem); }
