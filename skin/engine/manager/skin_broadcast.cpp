#include "skin/engine/manager/skin_broadcast.h"

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/controls/application.h"
#include "framework/core/flag_scope.h"
#include "framework/controls/forms.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"

bool BroadcastingNewSkin = false;
bool BroadcastingRemoval = false;

namespace {

TacWindowSkinning* windowSkinning = nullptr;

// Never destroyed: forms left at the program's end are freed by the application, made before
// this list, and unregister themselves after the function statics made later are gone.
std::vector<TForm*>& BroadcastForms() {
  static auto* forms = new std::vector<TForm*>;
  return *forms;
}

void Unregister(TComponent* form) {
  std::vector<TForm*>& forms = BroadcastForms();
  auto it = std::find(forms.begin(), forms.end(), form);
  if (it == forms.end()) return;
  *it = forms.back();
  forms.pop_back();
}

// Told when a registered form is freed, so that the registry never holds a freed form even
// when its provider did not unregister it.
class RegistryWatcher : public TComponent {
 public:
  RegistryWatcher() : TComponent(nullptr) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Unregister(component);
  }
};

// Never freed: forms may outlive the engine's static objects at exit.
RegistryWatcher& Watcher() {
  static RegistryWatcher* watcher = new RegistryWatcher;
  return *watcher;
}

using efir::Destroying;

void SendToForm(TForm* form, WORD subCommand, LPARAM lParam) {
  SendSkinCommandToControl(form, subCommand, lParam);
  RelaySkinMessageToControls(form, subCommand, lParam);
  // An MDI frame's client window is no control of the form: it hears of the skin apart.
  if (form->FormStyle() == fsMDIForm && form->ClientHandle()) SendSkinCommandToWindow(form->ClientHandle(), subCommand, lParam);
}

bool ApplicationMinimized() {
  TForm* main = Application.MainForm();
  return main && main->HandleAllocated() && IsIconic(main->Handle());
}

TsSkinManager* ProviderManagerOf(TForm* form) { return windowSkinning ? windowSkinning->ProviderManager(form) : nullptr; }

// Each registered form that is not being destroyed, as the registry was when the walk began:
// `each` may run program code that frees forms (a gap is filled with the last form, which an
// index would then pass over) or registers new ones. A form is looked up again when its turn
// comes, so that none gone meanwhile is touched and none left is reached twice.
template <class Each>
void ForEachRegisteredForm(Each each) {
  const std::vector<TForm*> forms = BroadcastForms();
  for (TForm* form : forms)
    if (std::ranges::find(BroadcastForms(), form) != BroadcastForms().end() && !Destroying(form)) each(form);
}

template <class Each>
void ForEachLockableForm(TsSkinManager& manager, Each each) {
  ForEachRegisteredForm([&](TForm* form) {
    if (!form->Visible() || form->Parent() || !form->HandleAllocated()) return;
    // An MDI child is drawn inside its frame, which the lock already holds.
    if (form->FormStyle() == fsMDIChild) return;
    if (IsIconic(form->Handle()) || ProviderManagerOf(form) != &manager) return;
    each(form);
  });
}

// The windows a skin change turned redraw off on, each with the manager that locked it: the
// unlock gives it back to exactly these, whatever became of the forms meanwhile.
struct LockedWindow {
  TsSkinManager* Manager;
  HWND Window;
};
std::vector<LockedWindow>& LockedWindows() {
  static std::vector<LockedWindow> windows;
  return windows;
}

void SendToHookProviders(WORD subCommand, LPARAM lParam) {
  if (windowSkinning) windowSkinning->SendToProviders(subCommand, lParam);
}

void ResetMenuBorderWidth() {
  if (windowSkinning) windowSkinning->ResetMenuBorderWidth();
}

// Run time: not while a layout is read into the manager.
bool AtRunTime(const TsSkinManager& manager) { return !manager.Loading(); }

HICON ShellIcon(UINT size) {
  wchar_t program[MAX_PATH];
  if (!GetModuleFileNameW(nullptr, program, MAX_PATH)) return nullptr;
  // The program's own first icon is what the shell shows for it; reading it directly spares
  // the start-up the shell's whole icon cache. The shell answers for a program without one.
  HICON own = nullptr;
  if (size == SHGFI_SMALLICON ? ExtractIconExW(program, 0, nullptr, &own, 1)
                              : ExtractIconExW(program, 0, &own, nullptr, 1))
    if (own) return own;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(program, 0, &info, sizeof info, SHGFI_ICON | size)) return nullptr;
  return info.hIcon;
}

// The manager's forms with redraw off for the span of a skin change. They get it back however
// the change ends: a receiver that throws must not leave a form invisible.
class FormsLock {
 public:
  FormsLock(TsSkinManager& manager, bool lock) : manager_(manager), locked_(lock) {
    if (lock) LockSkinnedForms(manager);
  }
  ~FormsLock() {
    if (!locked_) return;
    try {
      UnlockSkinnedForms(manager_, true);
    } catch (...) {
      SkinChangeAnimating = false;
    }
  }
  FormsLock(const FormsLock&) = delete;
  FormsLock& operator=(const FormsLock&) = delete;

  void Unlock(bool repaint) {
    if (!locked_) return;
    locked_ = false;
    UnlockSkinnedForms(manager_, repaint);
  }
  // Someone else unlocks the forms from here on.
  void HandOver() { locked_ = false; }

 private:
  TsSkinManager& manager_;
  bool locked_;
};

// Every form of the program, also those another form owns, last first, repaints its windowless
// skinned controls. Their painting runs program code that may free forms: the windows are taken
// first, and one gone by its turn is passed over.
void RepaintGraphicsOfAllForms() {
  std::vector<HWND> windows;
  for (int i = Screen.CustomFormCount() - 1; i >= 0; --i)
    if (TForm* form = Screen.CustomForms(i); form && form->HandleAllocated()) windows.push_back(form->Handle());
  for (HWND window : windows)
    if (IsWindow(window)) SendSkinCommandToWindow(window, SKC_REPAINTGRAPHICS, 0);
}

// Still one of the application's components (a freed one is no longer among them).
bool OwnedByApplication(const TComponent* component) {
  for (int i = 0; i < Application.ComponentCount(); ++i)
    if (Application.Components(i) == component) return true;
  return false;
}

}  // namespace

void SetWindowSkinning(TacWindowSkinning* skinning) { windowSkinning = skinning; }
TacWindowSkinning* WindowSkinning() { return windowSkinning; }

namespace {

// Asked once: a program the shell has no icon for is not asked again at every frame.
std::optional<HICON> appIconSmall, appIconLarge;

HICON AppIcon(std::optional<HICON>& icon, UINT size) {
  if (!icon) icon = ShellIcon(size);
  return *icon;
}

}  // namespace

HICON AppIconSmall() { return AppIcon(appIconSmall, SHGFI_SMALLICON); }
HICON AppIconLarge() { return AppIcon(appIconLarge, SHGFI_LARGEICON); }

void FreeAppIcons() {
  for (std::optional<HICON>* icon : {&appIconSmall, &appIconLarge}) {
    if (icon->value_or(nullptr)) DestroyIcon(**icon);
    icon->reset();
  }
}

void InstallSkinHook(TsSkinManager& manager) {
  if (!AtRunTime(manager) || !manager.IsDefault() || manager.HookInstalled) return;
  manager.HookInstalled = true;
  if (windowSkinning) windowSkinning->InstallHook(manager);
}

void RemoveSkinHook(TsSkinManager& manager) {
  if (!AtRunTime(manager) || !manager.IsDefault() || !manager.HookInstalled) return;
  if (windowSkinning) windowSkinning->RemoveHook(manager);
  manager.HookInstalled = false;
}

bool MainWindowHook(TsSkinManager& manager, TMessage& message) {
  if (!manager.SkinnedPopups()) return false;
  switch (message.Msg) {
    case WM_THEMECHANGED:
      return true;
    case CM_ACTIVATE:
      RepaintGraphicsOfAllForms();
      return false;
    case WM_ACPOPUPITEMSHOWN:
      if (windowSkinning && message.LParam) windowSkinning->PopupMenuShown(message.LParam);
      return true;
    case WM_ACPOPUPWINDOWSHOWN:
      if (windowSkinning) windowSkinning->PopupWindowShown(reinterpret_cast<HWND>(message.LParam));
      return true;
    default:
      return false;
  }
}

const std::vector<TForm*>& SkinnedForms() { return BroadcastForms(); }

void RegisterSkinnedForm(TForm* form) {
  std::vector<TForm*>& forms = BroadcastForms();
  if (!form || std::find(forms.begin(), forms.end(), form) != forms.end()) return;
  forms.push_back(form);
  Watcher().FreeNotification(form);
}

void UnregisterSkinnedForm(TForm* form) {
  if (!form) return;
  Watcher().RemoveFreeNotification(form);
  Unregister(form);
}

void ForEachControlLeft(const TWinControl* parent, const std::function<void(TControl*)>& each) {
  std::vector<TControl*> controls;
  for (int i = 0; i < parent->ControlCount(); ++i) controls.push_back(parent->Controls(i));
  for (TControl* control : controls)
    if (HoldsControl(parent, control) && !Destroying(control)) each(control);
}

bool HoldsControl(const TWinControl* parent, const TControl* control) {
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (parent->Controls(i) == control) return true;
  return false;
}

void RelaySkinMessageToControls(TWinControl* parent, WORD subCommand, LPARAM lParam) {
  ForEachControlLeft(parent, [&](TControl* control) {
    auto* windowed = control->IsWindowed() ? static_cast<TWinControl*>(control) : nullptr;
    if (windowed && !windowed->HandleAllocated()) {
      control->Perform(SM_ALPHACMD, MakeSkinWParam(subCommand), lParam);
      return;
    }
    SendSkinCommandToControl(control, subCommand, lParam);
    // A window adapter hands the message on to its own children; the control is looked up
    // again before its children hear it, as its own handling may have freed it.
    if (windowed && HoldsControl(parent, control) && !WindowRelaysSkinCommands(windowed->Handle()))
      RelaySkinMessageToControls(windowed, subCommand, lParam);
  });
}

void BroadcastToAppForms(WORD subCommand, LPARAM lParam) {
  // A receiver may free forms: the walk goes over the components as they were, from the last
  // to the first, and passes over those gone meanwhile, so that every form left hears the news
  // once and the registered forms hear it after.
  std::vector<TComponent*> walk;
  for (int i = Application.ComponentCount() - 1; i >= 0; --i) walk.push_back(Application.Components(i));
  for (TComponent* component : walk) {
    if (!OwnedByApplication(component)) continue;
    auto* form = dynamic_cast<TForm*>(component);
    // An MDI child is reached through its provider (the registry or the hook's providers).
    if (!form || form->FormStyle() == fsMDIChild || (form->ComponentState() & (csDestroying | csLoading))) continue;
    if (SendSkinCommandToControl(form, SKC_ISSKINNED) == 1) continue;  // reached through the registry
    SendToForm(form, subCommand, lParam);
  }
  BroadcastToSkinnedForms(subCommand, lParam);
}

void BroadcastToSkinnedForms(WORD subCommand, LPARAM lParam) {
  ForEachRegisteredForm([&](TForm* form) { SendToForm(form, subCommand, lParam); });
  SendToHookProviders(subCommand, lParam);
}

void LockSkinnedForms(TsSkinManager& manager) {
  if (ApplicationMinimized()) return;
  if (manager.IsDefault() && manager.AnimEffects.SkinChanging.Active) SkinChangeAnimating = true;
  // Only forms with a provider are lockable, so window skinning is there to lock them.
  ForEachLockableForm(manager, [&manager](TForm* form) {
    std::vector<LockedWindow>& locked = LockedWindows();
    const HWND window = form->Handle();
    const bool lockedAlready =
        std::any_of(locked.begin(), locked.end(), [&](const LockedWindow& w) { return w.Window == window; });
    // Shown but not visible, and not by a change under way: its program holds its redraw off,
    // which the lock's end would turn on under the program's feet.
    if (!lockedAlready && !IsWindowVisible(window)) return;
    windowSkinning->LockForm(form);
    if (!lockedAlready) locked.push_back({&manager, window});
  });
}

namespace {

// While a skin change animates, the controls of every form paint only into the animation's
// picture, and only the locked forms run one: a form the lock left alone (one without a skin
// provider of the manager) is brought up in its new look whole.
void RedrawFormsLeftUnlocked(const std::vector<HWND>& unlocked) {
  std::vector<HWND> forms;
  auto note = [&](TComponent* component) {
    auto* form = dynamic_cast<TForm*>(component);
    if (!form || Destroying(form) || !form->HandleAllocated() || form->Parent() || form->FormStyle() == fsMDIChild)
      return;
    const HWND window = form->Handle();
    if (!IsWindowVisible(window) || IsIconic(window) || std::ranges::find(unlocked, window) != unlocked.end() ||
        std::ranges::find(forms, window) != forms.end())
      return;
    forms.push_back(window);
  };
  for (int i = 0; i < Application.ComponentCount(); ++i) note(Application.Components(i));
  for (TForm* form : BroadcastForms()) note(form);
  for (HWND window : forms)
    if (IsWindow(window))
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

}  // namespace

void UnlockSkinnedForms(TsSkinManager& manager, bool repaint) {
  const bool paintsHeld = manager.IsDefault() && SkinChangeAnimating;
  if (manager.IsDefault()) SkinChangeAnimating = false;
  // Picking the forms again would miss one minimized or hidden meanwhile (its redraw would stay
  // off for good) and turn redraw on for one shown meanwhile: the locked windows are unlocked.
  std::vector<LockedWindow>& all = LockedWindows();
  std::vector<HWND> mine;
  std::erase_if(all, [&](const LockedWindow& w) {
    if (w.Manager != &manager) return false;
    mine.push_back(w.Window);
    return true;
  });
  // The animation of an unlock runs other code: each form is looked up when its turn comes.
  for (HWND window : mine) {
    auto* form = IsWindow(window) ? dynamic_cast<TForm*>(efir::FindControl(window)) : nullptr;
    if (!form || Destroying(form)) continue;
    // A form no longer in sight gets its redraw back without its new look brought up.
    const bool inSight = form->Visible() && !IsIconic(window);
    if (windowSkinning)
      windowSkinning->UnlockForm(form, repaint && inSight);
    else if (form->Visible())
      SendMessageW(window, WM_SETREDRAW, TRUE, 0);
  }
  if (repaint && paintsHeld) RedrawFormsLeftUnlocked(mine);
}

void BroadcastNewSkin(TsSkinManager& manager, bool animate) {
  if (manager.Loading()) return;
  ReleaseAllGlows();
  FormsLock lock(manager, animate);
  ResetMenuBorderWidth();
  manager.LoadedSkin.Active = false;
  {
    FlagScope broadcasting(BroadcastingNewSkin);
    BroadcastToAppForms(SKC_NEWSKIN, reinterpret_cast<LPARAM>(&manager));
  }
  manager.LoadedSkin.Active = true;
  if (manager.IsDefault()) InstallSkinHook(manager);
  // The form providers that would tell the skinned menus are not there: they follow the
  // default manager's skin from here.
  if (manager.IsDefault() && windowSkinning) windowSkinning->UpdateMenusActive();
  ExternalSkinChangeHook(manager);
  if (!animate) return;
  // The refresh locks and unlocks the forms again; until it has, this lock holds them.
  BroadcastRefresh(manager);
  lock.HandOver();
}

void BroadcastSkinRemoved(TsSkinManager& manager) {
  FlagScope removing(BroadcastingRemoval);
  ReleaseAllGlows();
  RemoveSkinHook(manager);
  manager.LoadedSkin.Active = false;
  if (manager.IsDefault() && windowSkinning) windowSkinning->UpdateMenusActive();
  BroadcastToAppForms(SKC_REMOVESKIN, reinterpret_cast<LPARAM>(&manager));
  ExternalSkinChangeHook(manager);
  manager.Masks.clear();
  manager.Patterns.clear();
  manager.GeneralData.clear();
  manager.FixedIndexes = TsFixedIndexes{};
}

void BroadcastRefresh(TsSkinManager& manager) {
  LPARAM lParam = reinterpret_cast<LPARAM>(&manager);
  BroadcastToAppForms(SKC_STOPANIMATION, lParam);
  FormsLock lock(manager, !manager.Loading());
  BroadcastToAppForms(SKC_REFRESH, lParam);
  lock.Unlock(true);
  if (windowSkinning) windowSkinning->RedrawProviders();
}

void SetHotWindow(TsSkinManager& manager, HWND wnd) {
  if (wnd == manager.HotWindow) return;
  HWND previous = manager.HotWindow;
  manager.HotWindow = wnd;
  LPARAM lParam = reinterpret_cast<LPARAM>(&manager);
  if (previous) SendSkinCommandToWindow(previous, SKC_MOUSELEAVE, lParam);
  if (wnd) SendSkinCommandToWindow(wnd, SKC_MOUSEENTER, lParam);
}
