// The skin provider's life (made on its form, taking over the form's procedure, freed), what
// kind of form it skins, its published properties' changes, the set-up for a skin (colour,
// system-menu style, menus) and the form's control adapter. The window procedure is in
// provider_dispatch.cpp, the frame image and painting in provider_paint.cpp.
#include "skin/forms/provider/skin_provider.h"

#include "framework/controls/main_menu.h"
#include "framework/core/flag_scope.h"
#include "framework/controls/menus.h"
#include "framework/graphics/bitmap.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/provider/mdi_client.h"

#include <utility>

namespace {

using efir::Destroying;
using efir::Loading;

}  // namespace

TsSkinProvider::TsSkinProvider(TComponent* AOwner) : TComponent(AOwner) {
  for (TComponent* c = AOwner; c && !Form; c = c->Owner()) Form = dynamic_cast<TForm*>(c);
  SkinData = std::make_unique<TsCommonData>(this, false);
  RegisterMenuLineHosts();
  SkinData->OnSectionChanged = [this] {
    SkinData->BackgroundChanged = true;
    TitleBar.DropCaptionImage();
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
  doubleBuffered_.Write(Form->DoubleBuffered(), false, [this] { return Form->DoubleBufferedWrites(); },
                        [this] { Form->SetDoubleBuffered(false); });
  SetupPending = true;
  procedure_ = std::make_unique<TProcedureLink>(*Form, [this](TMessage& m) { FormWndProc(m); });
  RegisterSkinnedForm(Form);
  FormActive = true;
}

TsSkinProvider::~TsSkinProvider() {
  TitleBar.StopButtonAnimations();
  BorderForm.reset();
  MDI.ForgetParent();
  if (auto forget = std::move(Forget)) forget();
  TacCaptionButtons& buttons = CaptionButtons;
  for (TitleButtonData* button : {&buttons.ButtonMin, &buttons.ButtonMax, &buttons.ButtonClose, &buttons.ButtonHelp})
    buttons.ReleaseTitleButtonGlow(*button);
  // A form that is being freed is past its control part by now: leave it alone.
  if (Form && !Destroying(Form)) {
    UnregisterSkinnedForm(Form);
    if (procedure_) procedure_->GiveBack();
    // Past the procedure: the form hears its own look come back as the program set it.
    GiveOwnColourBack();
    if (const std::optional<bool> own = doubleBuffered_.TakeOwn(Form->DoubleBuffered(), Form->DoubleBufferedWrites()))
      Form->SetDoubleBuffered(*own);
    UpdateSysMenuStyle(false);
    // The skin's menu painters and corners go with the provider, as they go with the skin.
    if (TsSkinManager* manager = Manager(); manager && !Destroying(manager) && manager->Active()) {
      SkinMenus(false);
      Frame.GiveRegionBack(true);
    }
    MDI.RefreshMergedMenuLine();
  }
  procedure_.reset();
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
  CaptionButtons.UpdateSystemMenuItems();
  if (TsMDIForm* companion = MDI.Companion()) companion->ConnectToClient();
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
  return Form && gripMode_ == gmRightBottom && Form->WindowState() != wsMaximized && Form->HandleAllocated() &&
         (GetWindowLongPtrW(Form->Handle(), GWL_STYLE) & WS_THICKFRAME);
}

TsSkinManager* TsSkinProvider::Manager() const { return SkinData ? SkinData->SkinManager() : nullptr; }

void TsSkinProvider::AskSkinItem(TComponent* item, bool& canBeAdded, std::string& section) {
  if (OnSkinItem) OnSkinItem(item, canBeAdded, section);
}

bool TsSkinProvider::Skinned() const { return !FormDestroying() && SkinActiveFor(SkinData.get(), true); }

bool TsSkinProvider::FormDestroying() const { return !Form || Destroying(Form) || Destroying(this); }

bool TsSkinProvider::FormShowing() const {
  return Form && Form->HandleAllocated() && IsWindowVisible(Form->Handle());
}

void TsSkinProvider::Prev(TMessage& message) {
  if (procedure_) procedure_->Forward(message);
}

// ---------------------------------------------------------------------------- operations

void TsSkinProvider::SetUseGlobalColor(bool value) {
  if (useGlobalColor_ == value) return;
  useGlobalColor_ = value;
  if (!Form) return;
  TsSkinManager* manager = Manager();
  if (SkinActiveFor(SkinData.get(), true) && value && !SkinData->CustomColor())
    TakeSkinColour(GlobalInfoColor(manager));
  else GiveOwnColourBack();
}

void TsSkinProvider::RepaintFrame() {
  SkinData->BackgroundChanged = true;
  TitleBar.DropCaptionImage();  // a whole new picture, not the kept caption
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

// The grip lies in the client's corner as well as in the frame image: both are drawn again.
void TsSkinProvider::SetGripMode(TsGripMode value) {
  if (gripMode_ == value) return;
  gripMode_ = value;
  RepaintFrame();
  if (FormShowing()) InvalidateRect(Form->Handle(), nullptr, TRUE);
}

void TsSkinProvider::SetTitleSkin(const std::string& value) {
  if (titleSkin_ == value) return;
  titleSkin_ = value;
  TitleBar.TitleSkinChanged();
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
  if (!UpdateBorderFormPresence(manager && Skinned() && manager->ExtendedBorders())) return;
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
  if (!CaptionButtons.SystemMenu()) {
    TsSystemMenu* menu = CaptionButtons.FormSystemMenu();
    menu->SysMenuStyleRemoved = SysMenuStyleRemoved;
    menu->UpdateItems(false);
  }
  if (SetupPending && manager->Active()) SetupPending = false;
  UpdateSkinIndexes(*SkinData);
  TitleBar.FindSections();
  TitleBar.LoadButtonImages();
  if (!(Form->ControlState() & csCreating) && !Loading(Form) && !Loading(this)) ApplyFormColor();
  SkinMenus(SkinActiveFor(SkinData.get(), false));
  MenuLine.RefreshMainMenuOnce();
  if (!Loading(Form) && !UpdateBorderFormPresence(manager->ExtendedBorders())) return;
  if (manager->Active()) MDI.SetupForSkin();
}

void TsSkinProvider::ApplyFormColor() {
  TsSkinManager* manager = Manager();
  if (manager && useGlobalColor_ && !SkinData->CustomColor()) TakeSkinColour(GlobalInfoColor(manager));
}

void TsSkinProvider::TakeSkinColour(TColor colour) { colour_.Write(*Form, colour); }

void TsSkinProvider::GiveOwnColourBack() {
  if (Form) colour_.GiveBack(*Form);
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
    const bool remove = drawNonClientArea_ && HasBorder();
    // Some systems make the window menu only for a window that has WS_SYSMENU at the first
    // request: make it while the bit is still there.
    if (style & WS_SYSMENU) GetSystemMenu(wnd, FALSE);
    SetWindowLongPtrW(wnd, GWL_STYLE, remove ? style & ~WS_SYSMENU : style | WS_SYSMENU);
    SysMenuStyleRemoved = true;
  } else {
    SysMenuStyleRemoved = false;
  }
  CaptionButtons.FollowSysMenuStyle(SysMenuStyleRemoved);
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
      menus.HookMainMenu(bar, active && drawNonClientArea_);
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

namespace {

// The menu line that paints the item: the MDI parent's, else that of the form showing the
// item's main menu.
TacMenuLineHost* MenuLineHostOfItem(const TMenuItem* item) {
  if (TacMDIRole* parent = TacMDIRole::Parent()) return &parent->Host().FormMenuLine();
  auto* menu = dynamic_cast<TMainMenu*>(item->GetParentMenu());
  TsSkinProvider* provider = menu ? ProviderOfForm(menu->Form()) : nullptr;
  return provider ? &provider->FormMenuLine() : nullptr;
}

}  // namespace

void TsSkinProvider::RegisterMenuLineHosts() { SetMenuLineHostLookup(&MenuLineHostOfItem); }

// The form's controls are walked whole: the control adapter skips those it holds already.
bool TsSkinProvider::AdaptChildren(HWND parent) {
  if (MDI.AdaptClientChildren(parent)) return true;
  if (CtrlAdapter) CtrlAdapter->AdaptControls(nullptr);
  return true;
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

void TsSkinProvider::SetDrawNonClientArea(bool value) {
  drawNonClientArea_ = value;
  if (!Form || !Form->HandleAllocated()) return;
  HWND wnd = Form->Handle();
  TsSkinManager* manager = Manager();
  if (value) {
    UpdateSysMenuStyle(true);
    if (!IsWindowVisible(wnd) || !Skinned()) return;
    SkinData->BackgroundChanged = true;
    TitleBar.DropCaptionImage();
    if (manager) SkinableMenusOf(*manager).HookMainMenu(Form->Menu(), true);
    if (!UpdateBorderFormPresence(manager && manager->ExtendedBorders())) return;
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
    ScrollBars.Update();
    return;
  }
  // The system's frame comes back whole: its window menu, its menu bar, its shape; nothing of
  // the skin's frame stays round it. Its visual style was never the skin's: whatever the
  // program named stays.
  UpdateBorderFormPresence(false);
  if (manager) SkinableMenusOf(*manager).HookMainMenu(Form->Menu(), false);
  ScrollBars.Free();
  UpdateSysMenuStyle(false);
  Frame.GiveRegionBack(IsWindowVisible(wnd));
}
