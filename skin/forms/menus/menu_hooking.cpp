// How the painter becomes the owner-draw handler of the program's menus, and leaves again.
#include <map>
#include <memory>

#include "framework/controls/application.h"
#include "framework/controls/main_menu.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/handler_over.h"
#include "skin/forms/menus/skinnable_menus.h"

namespace {

// The painter's handlers are these types, so that it recognises its own among the program's.
struct PopupMeasure {
  // IsOwnMeasure compares this pointer, so a handler stored by another manager's painter is not
  // taken for this one's.
  TsSkinableMenus* menus;
  void operator()(TObject* sender, TCanvas* canvas, int& width, int& height) const {
    menus->MeasurePopupItem(sender, canvas, width, height);
  }
};

struct PopupDraw {
  TsSkinableMenus* menus;
  void operator()(TObject* sender, TCanvas* canvas, const RECT& rect, TOwnerDrawState state) const {
    menus->DrawPopupItem(sender, canvas, rect, state);
  }
};

// The menu line's are put over the program's own, which they keep to give back (Previous).
struct MenuLineMeasure {
  TsSkinableMenus* Owner;
  TMenuMeasureItemEvent Previous;
  // Only the painter's measure runs; Previous is not called from here.
  void operator()(TObject* sender, TCanvas* canvas, int& width, int& height) const {
    Owner->MeasureMenuLineItem(sender, canvas, width, height);
  }
};

struct MenuLineDraw {
  TsSkinableMenus* Owner;
  TAdvancedMenuDrawItemEvent Previous;
  void operator()(TObject* sender, TCanvas* canvas, const RECT& rect, TOwnerDrawState state) const {
    Owner->DrawMenuLineItem(sender, canvas, rect, state);
  }
};

// Visits components depth-first, each one before its own components; the owner itself is not
// passed to each.
template <class Each>
void ForEachComponent(TComponent* owner, Each each) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* component = owner->Components(i);
    each(component);
    ForEachComponent(component, each);
  }
}

// Frees a manager's painter with the manager.
class PainterRegistry : public TComponent {
 public:
  PainterRegistry() : TComponent(nullptr) {}
  // Creates a manager's painter on first request and asks for a free notification, so Notification
  // hears when the manager goes.
  TsSkinableMenus& Of(TsSkinManager& manager) {
    auto& painter = painters_[&manager];
    if (!painter) {
      painter = std::make_unique<TsSkinableMenus>(&manager);
      FreeNotification(&manager);
    }
    return *painter;
  }

 protected:
  // On opRemove the entry keyed by the removed manager is erased, and its painter is destroyed
  // with it.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove)
      std::erase_if(painters_, [&](const auto& entry) { return static_cast<TComponent*>(entry.first) == component; });
  }

 private:
  std::map<TsSkinManager*, std::unique_ptr<TsSkinableMenus>> painters_;
};

}  // namespace

TsSkinableMenus& SkinableMenusOf(TsSkinManager& manager) {
  static PainterRegistry* registry = new PainterRegistry;  // lives to the program's end
  return registry->Of(manager);
}

TsSkinableMenus::TsSkinableMenus(TsSkinManager* owner) : owner_(owner) {}

TsSkinableMenus::~TsSkinableMenus() = default;

// True for an item whose measure handler belongs to any painter, not only to one particular
// painter.
bool MeasuredBySkinnedMenus(const TMenuItem* item) { return item->OnMeasureItem.target<PopupMeasure>() != nullptr; }

bool TsSkinableMenus::IsOwnMeasure(const TMenuItem* item) const {
  const PopupMeasure* own = item->OnMeasureItem.target<PopupMeasure>();
  return own && own->menus == this;
}

bool TsSkinableMenus::IsOwnDraw(const TMenuItem* item) const {
  const PopupDraw* own = item->OnAdvancedDrawItem.target<PopupDraw>();
  return own && own->menus == this;
}

// Only the draw handler is checked; SetMenuLineHandlers sets the measure handler alongside it.
bool TsSkinableMenus::IsOwnMenuLineHandler(const TMenuItem* item) const {
  const MenuLineDraw* draw = item->OnAdvancedDrawItem.target<MenuLineDraw>();
  return draw && draw->Owner == this;
}

void TsSkinableMenus::SetMenuLineHandlers(TMenuItem* item) {
  PutOver(item->OnAdvancedDrawItem, MenuLineDraw{this, {}});
  PutOver(item->OnMeasureItem, MenuLineMeasure{this, {}});
}

// A handler the program set while the skin was on is the program's and stays.
void TsSkinableMenus::ClearMenuLineHandlers(TMenuItem* item) {
  TakeOff<MenuLineDraw>(item->OnAdvancedDrawItem, this);
  TakeOff<MenuLineMeasure>(item->OnMeasureItem, this);
}

// A main menu's top items are the direct children of its Items root. These get menu-line handlers
// instead of popup handlers.
bool TsSkinableMenus::IsMainMenuTopItem(const TMenuItem* item) {
  auto* menu = item ? dynamic_cast<TMainMenu*>(item->GetParentMenu()) : nullptr;
  return menu && item->Parent() == menu->Items();
}

// A handler the program already set is kept; only empty slots get the painter's.
void TsSkinableMenus::SetPopupHandlers(TMenuItem* item) {
  if (!item->OnAdvancedDrawItem) item->OnAdvancedDrawItem = PopupDraw{this};
  if (!item->OnMeasureItem) item->OnMeasureItem = PopupMeasure{this};
}

// Removes only this painter's handlers, so the program's and other managers' handlers stay.
void TsSkinableMenus::ClearOwnHandlers(TMenuItem* item) {
  if (IsOwnDraw(item)) item->OnAdvancedDrawItem = nullptr;
  if (IsOwnMeasure(item)) item->OnMeasureItem = nullptr;
}

// Walks every descendant of item, but not item itself. Unhooking clears every descendant, while
// hooking skips main-menu top items.
void TsSkinableMenus::HookItemTree(TMenuItem* item, bool value) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (!value) ClearOwnHandlers(sub);
    else if (!IsMainMenuTopItem(sub)) SetPopupHandlers(sub);
    HookItemTree(sub, value);
  }
}

void TsSkinableMenus::UpdateActive() { SetActive(owner_ && owner_->LoadedSkin.Active); }

// HookAllMenus runs only when the state changes.
void TsSkinableMenus::SetActive(bool value) {
  if (value != active_) HookAllMenus(value);
}

// active_ is stored before the loading check. A call during loading therefore records the state
// without touching any menu, and SetActive will not run again for the same value.
void TsSkinableMenus::HookAllMenus(bool value) {
  active_ = value;
  if (!owner_ || owner_->Loading()) return;
  // Popups are hooked only when turning on with a manager that skins popups. Otherwise the false
  // value unhooks them.
  const bool popups = value && owner_->SkinnedPopups();
  ForEachComponent(&Application, [&](TComponent* component) {
    // Main menus are handled through their bar and each top item's subtree. A stand-alone item is
    // handled only when its menu is not a main menu, since those items were reached through the
    // main menu.
    if (auto* mainMenu = dynamic_cast<TMainMenu*>(component)) {
      HookMainMenu(mainMenu, value);
      for (int i = 0; i < mainMenu->Items()->Count(); ++i) HookMenuItems(mainMenu->Items()->Items(i), popups);
    } else if (auto* menu = dynamic_cast<TPopupMenu*>(component)) {
      HookMenuOwnerDraw(menu, popups);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      if (!dynamic_cast<TMainMenu*>(item->GetParentMenu())) HookMenuItems(item, popups);
    }
  });
}

// Top items get or lose the menu-line handlers. When popups are not skinned, the return inside the
// loop also leaves owner draw unwritten.
void TsSkinableMenus::HookMainMenu(TMainMenu* menu, bool value) {
  if (!menu) return;
  TMenuItem* items = menu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (!value) {
      ClearMenuLineHandlers(item);
    } else if (owner_ && owner_->LoadedSkin.Active) {
      // Without skinned popups the bar stays the system's, untouched.
      if (!owner_->SkinnedPopups()) return;
      SetMenuLineHandlers(item);
    }
  }
  // A menu being destroyed has nothing written or given back.
  if (menu->ComponentState() & csDestroying) return;
  if (!value) return GiveMenuBack(menu);
  WriteOwnerDraw(menu, true);
}

// Hooking writes owner draw according to SkinnedPopups and adds maNone to the animation. Unhooking
// gives both back from the kept looks. After either, the item tree's handlers are set or cleared.
void TsSkinableMenus::HookMenuOwnerDraw(TPopupMenu* menu, bool value) {
  if (!menu) return;
  if (value) {
    WriteOwnerDraw(menu, owner_ && owner_->SkinnedPopups());
    WriteAnimation(menu, menu->MenuAnimation() | maNone);
  } else {
    GiveMenuBack(menu);
  }
  HookItemTree(menu->Items(), value);
}

// The menu's change handlers run inside its setter and may keep or give back menus, this one
// too: the kept looks stay where they are, and the write leaves one let go alone.
void TsSkinableMenus::WriteOwnerDraw(TMenu* menu, bool value) {
  looks_.Keep(menu, {}).OwnerDraw.Write(menu->OwnerDraw(), value, [menu] { return menu->OwnerDrawWrites(); },
                                        [menu, value] { menu->SetOwnerDraw(value); });
}

void TsSkinableMenus::WriteAnimation(TPopupMenu* menu, TMenuAnimation value) {
  looks_.Keep(menu, {}).Animation.Write(menu->MenuAnimation(), value, [menu] { return menu->MenuAnimationWrites(); },
                                        [menu, value] { menu->SetMenuAnimation(value); });
}

// Restores only what the painter wrote; with no record nothing happens. TakeOwn receives the
// current value and the menu's write count, and a value comes back only when one is to be
// restored.
void TsSkinableMenus::GiveMenuBack(TMenu* menu) {
  std::optional<MenuLook> written = looks_.Take(menu);
  if (!written) return;
  if (const std::optional<bool> own = written->OwnerDraw.TakeOwn(menu->OwnerDraw(), menu->OwnerDrawWrites()))
    menu->SetOwnerDraw(*own);
  if (auto* popup = dynamic_cast<TPopupMenu*>(menu))
    if (const std::optional<TMenuAnimation> own =
            written->Animation.TakeOwn(popup->MenuAnimation(), popup->MenuAnimationWrites()))
      popup->SetMenuAnimation(*own);
}

void TsSkinableMenus::HookMenuItems(TMenuItem* item, bool value) {
  if (item) HookItemTree(item, value);
}

// For a single item: its menu's owner draw is written or given back. Then the item gets menu-line
// handlers when it is a main-menu top item, popup handlers when popups are skinned, or loses both
// kinds when value is false.
void TsSkinableMenus::InstallItemPainters(TMenuItem* item, bool value) {
  if (!item) return;
  if (TMenu* menu = item->GetParentMenu(); menu && value) {
    WriteOwnerDraw(menu, true);
  } else if (menu) {
    GiveMenuBack(menu);
  }
  if (!value) {
    ClearOwnHandlers(item);
    ClearMenuLineHandlers(item);
  } else if (IsMainMenuTopItem(item)) {
    SetMenuLineHandlers(item);
  } else if (owner_ && owner_->SkinnedPopups()) {
    SetPopupHandlers(item);
  }
}
