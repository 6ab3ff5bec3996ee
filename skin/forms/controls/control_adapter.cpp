/*
 * Walks a form's owned components and child controls and skins those that are not skinned controls
 * themselves. A windowed control whose class name stands in one of the manager's ThirdParty lists
 * gets a TacAdapterItem that holds its skin data and the window adapter made for that list. A
 * plain label is instead recoloured, and its earlier look is kept in LabelLooks. AdaptControls
 * raises the AdaptingControls flag, prunes dead items and descends through Walk and AdaptOne into
 * AcceptControl, AddControlWithSection and HookControlAdapter. Items leave through ReleaseItem,
 * which gives the window back at once and frees the item only after running adapter messages end;
 * GraphItems holds the speed-button handlers hooked by AddGraphicControl and is pruned alongside.
 */
#include "skin/forms/controls/control_adapter.h"

#include <algorithm>
#include <optional>

#include "framework/controls/controls.h"
#include "framework/controls/forms.h"
#include "framework/core/flag_scope.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/s_label.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/adapters/adapter_host.h"
#include "skin/forms/adapters/adapter_lifetime.h"
#include "skin/forms/adapters/kept_looks.h"
#include "skin/forms/adapters/skin_written.h"
#include "skin/forms/controls/button_adapters.h"
#include "skin/forms/controls/combo_wnd.h"
#include "skin/forms/controls/edit_wnd.h"
#include "skin/forms/controls/framework_toolbar_adapter.h"
#include "skin/forms/controls/list_view_adapters.h"
#include "skin/forms/controls/status_bar_adapter.h"
#include "skin/forms/controls/tab_adapters.h"
#include "skin/forms/controls/speed_button_handler.h"
#include "skin/forms/controls/third_party_adapters.h"

// Set and cleared by the FlagScope in AdaptControls; being a global, it also stops walks started
// by any other TacCtrlAdapter meanwhile.
bool AdaptingControls = false;

// What the walk wrote into a plain label.
struct AdaptedLabelLook {
  // Keeps the label's own transparency beside the skin's write; TakeOwn yields the own value back
  // only while the label still shows the skin's.
  TSkinWritten<bool> Transparent;
  TSkinFontColour Ink;
};

namespace {

// Makes a nested ClearItems call, on any adapter, return at once while one is already releasing
// items.
bool ClearingAdapterItems = false;

// A null adapter counts as dead, like a detached one.
bool Alive(const TacAdapterItem& item) { return item.WndAdapter && !item.WndAdapter->Detached; }

// The item's window given back now; the item itself freed once no adapter message runs (its
// adapter's may be the one that let it go).
void ReleaseItem(std::unique_ptr<TacAdapterItem> item) {
  if (item && item->WndAdapter) item->WndAdapter->LetGo();
  FreeAfterAdapterMessages(std::move(item));
}

// The index of the first ThirdParty list that names the class; -1 when none does.
int ThirdListOfClass(const TsSkinManager& manager, const std::string& name) {
  // Lists are scanned in index order, so a class named in two lists gets the adapter of the
  // lower-numbered one.
  for (int list = 0; list < ThirdPartyCount; ++list) {
    const TStringList& names = manager.ThirdLists[static_cast<size_t>(list)];
    for (int i = 0; i < names.Count(); ++i)
      if (names.Strings(i) == name) return list;
  }
  return -1;
}

// The section the item was given; `fallback` (empty: the adapter's own default) when none.
std::string OwnSection(const TsCommonData& data, const std::string& fallback = {}) {
  // Example: a section of "UNKNOWN" with fallback "COMBOBOX" gives "COMBOBOX"; with no fallback it
  // gives an empty string, which TacEditWnd, for one, reads as "EDIT".
  return data.SkinSection().empty() || data.SkinSection() == "UNKNOWN" ? fallback : data.SkinSection();
}

// The window adapter of a ThirdParty list (the speed-button list names graphic controls, which
// have no window: none).
std::unique_ptr<TacMainWnd> MakeListAdapter(int list, HWND wnd, TsCommonData* data, TsSkinManager* manager) {
  switch (list) {
    case ThirdEdits: return AttachAdapter<TacEditWnd>(wnd, data, manager, OwnSection(*data), true);
    case ThirdBitBtns: return AttachAdapter<TacBitBtnWnd>(wnd, data, manager, "BUTTON", true);
    case ThirdComboBoxes: return AttachAdapter<TacComboBoxWnd>(wnd, data, manager, OwnSection(*data, "COMBOBOX"), true);
    case ThirdListViews: return AttachAdapter<TacListViewWnd>(wnd, data, manager, OwnSection(*data), true);
    case ThirdTreeViews: return AttachAdapter<TacTreeViewWnd>(wnd, data, manager, OwnSection(*data), true);
    case ThirdButtons: return AttachAdapter<TacBtnWnd>(wnd, data, manager, "BUTTON", true);
    case ThirdCheckBoxes: return AttachAdapter<TacCheckBoxWnd>(wnd, data, manager, "CHECKBOX", true);
    case ThirdGroupBoxes: return AttachAdapter<TacGroupBoxWnd>(wnd, data, manager, "GROUPBOX", true);
    case ThirdPageControl: return AttachAdapter<TacPageControlWnd>(wnd, data, manager, OwnSection(*data), true);
    case ThirdTabControl: return AttachAdapter<TacTabControlWnd>(wnd, data, manager, OwnSection(*data), true);
    case ThirdToolBar: return AttachAdapter<TacToolBarVCLWnd>(wnd, data, manager, OwnSection(*data), true);
    case ThirdStatusBar: return AttachAdapter<TacStatusBarWnd>(wnd, data, manager, OwnSection(*data), true);
    // Lists without a case here, the speed-button list among them, are left to
    // MakeThirdPartyAdapter.
    default: return MakeThirdPartyAdapter(list, wnd, data, manager);
  }
}

bool Unskinnable(TControl* control) {
  // Refused when null, tagged -98 or without a parent, or when a windowed control with a handle
  // answers SKC_ISSKINNED with 1; a windowless control always passes that last test.
  if (!control || control->Tag() == -98 || !control->Parent()) return true;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  return windowed && windowed->HandleAllocated() && AskControlSkinCommand(control, SKC_ISSKINNED) == 1;
}

}  // namespace

// The labels the walk recoloured, with what the skin wrote into them: what is still the
// skin's goes back to the program's own when the adapter goes.
class TacCtrlAdapter::LabelLooks : public TsKeptLooks<AdaptedLabelLook> {
 public:
  ~LabelLooks() override {
    // TakeAll hands over each kept label together with what the walk wrote into it.
    TakeAll([](TComponent* component, AdaptedLabelLook& written) {
      auto* label = static_cast<TLabel*>(component);
      // A label going with its form is not seen again.
      if (efir::Destroying(label) || efir::Destroying(label->Parent())) return;
      // Transparency is written back only when TakeOwn yields a value; the ink goes back through
      // its own GiveBack either way.
      if (const std::optional<bool> own = written.Transparent.TakeOwn(label->Transparent(), label->TransparentWrites()))
        label->SetTransparent(*own);
      written.Ink.GiveBack(*label);
    });
  }
};

// Each item owns its skin data, made with no owner control and marked ckAdapted, which
// MouseCameOrWent in edit_wnd.cpp checks before lighting the glow.
TacAdapterItem::TacAdapterItem() : SkinData(std::make_unique<TsCommonData>(nullptr, true)) {
  SkinData->ControlKind = ckAdapted;
}

TacAdapterItem::~TacAdapterItem() {
  // The adapter first: it paints from the skin data while it lets go.
  WndAdapter.reset();
}

TacCtrlAdapter::TacCtrlAdapter(TacAdapterHost* host) : Host(host) {}

// Dead items are released first, then all the rest, then the label looks, whose destructor
// restores each label still alive.
TacCtrlAdapter::~TacCtrlAdapter() {
  RemoveDeadItems();
  ClearItems();
  labels_.reset();
}

void TacCtrlAdapter::AdaptControls(TWinControl* parent) {
  TsSkinManager* manager = Host->Manager();
  // A nested call during a walk returns without walking, so a control made by a handler mid-walk
  // waits for the next call.
  if (AdaptingControls || !manager || !(manager->SkinningRules() & srThirdParty)) return;
  TWinControl* root = parent ? parent : Host->HostForm();
  if (!root) return;
  // Held for the whole walk, nested windows included: a handler or a message that starts
  // another walk meanwhile must not change the items under this one.
  FlagScope walking(AdaptingControls);
  // Pruning first means a control whose adapter was detached gets a fresh item in this walk
  // instead of the old one.
  RemoveDeadItems();
  Walk(root);
}

void TacCtrlAdapter::Walk(TWinControl* root) {
  // Owned components come first, then child controls; a control met in both passes still ends with
  // a single item, since ItemOf finds it the second time.
  for (int i = 0; i < root->ComponentCount(); ++i) AdaptOne(root->Components(i), false);
  for (int i = 0; i < root->ControlCount(); ++i) AdaptOne(root->Controls(i), true);
}

// One component of the walk: adapted or recoloured, then walked into when it is a window.
void TacCtrlAdapter::AdaptOne(TComponent* component, bool childPass) {
  auto* control = dynamic_cast<TControl*>(component);
  if (control && AcceptControl(control)) {
    // Windowed controls get an item with an empty section; labels are recoloured unless they
    // descend from TsCustomLabel or, in the component pass only, are tagged 98.
    if (control->IsWindowed()) {
      AddControlWithSection(control, {});
    } else if (auto* label = dynamic_cast<TLabel*>(control);
               label && !dynamic_cast<TsCustomLabel*>(label) && (childPass || label->Tag() != 98)) {
      RecolourLabel(label);
    }
  }
  auto* windowed = dynamic_cast<TWinControl*>(component);
  // Every windowed component with a handle and a parent is walked into, accepted or not, except
  // the host form itself; windows without a handle are not descended.
  if (windowed && windowed != Host->HostForm() && windowed->HandleAllocated() && windowed->Parent()) Walk(windowed);
}

void TacCtrlAdapter::RecolourLabel(TLabel* label) {
  // The look store is made only when the first label is recoloured.
  if (!labels_) labels_ = std::make_unique<LabelLooks>();
  // Keep returns the record already held for the label, or a new empty one, so a later walk writes
  // into the same record.
  AdaptedLabelLook& written = labels_->Keep(label, {});
  // The label's handlers may let it go meanwhile.
  if (!written.Transparent.Write(label->Transparent(), true, [label] { return label->TransparentWrites(); },
                                 [label] { label->SetTransparent(true); }))
    return;
  // The colour comes from the default manager, not from the host's.
  written.Ink.Write(*label, GlobalInfoFontColor(TsSkinManager::DefaultManager()));
}

bool TacCtrlAdapter::AcceptControl(TControl* control) {
  // Windowed controls need a handle, no skinning of their own and a class name in some ThirdParty
  // list; among windowless controls only labels pass, and only when the host agrees.
  if (!control || control->Tag() == -98) return false;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (windowed) {
    if (!windowed->HandleAllocated() || AskControlSkinCommand(control, SKC_ISSKINNED) == 1) return false;
    TsSkinManager* manager = Host->Manager();
    return manager && ThirdListOfClass(*manager, ClassName(control)) >= 0;
  }
  if (!dynamic_cast<TLabel*>(control)) return false;
  bool canBeAdded = true;
  std::string section;
  // The section the host proposes is discarded: a label has no item to carry one.
  Host->AskSkinItem(control, canBeAdded, section);
  return canBeAdded;
}

void TacCtrlAdapter::AddControlWithSection(TComponent* component, std::string section) {
  auto* control = dynamic_cast<TWinControl*>(component);
  if (!control || Unskinnable(control)) return;
  bool canBeAdded = true;
  // The host may veto the control or replace the section; an empty section leaves the item's
  // section as it was.
  Host->AskSkinItem(control, canBeAdded, section);
  if (!canBeAdded) return;
  // One item per control: a repeat call only updates the section and, when the adapter was
  // detached, hooks a new one.
  TacAdapterItem* item = ItemOf(control);
  const bool fresh = item == nullptr;
  if (fresh) {
    Items.push_back(std::make_unique<TacAdapterItem>());
    item = Items.back().get();
    item->Ctrl = control;
  }
  if (!section.empty()) item->SkinData->SetSkinSection(section);
  if (!fresh) {
    if (item->WndAdapter && item->WndAdapter->Detached) {
      // The detached adapter is freed only once no adapter message runs, as in ReleaseItem.
      FreeAfterAdapterMessages(std::move(item->WndAdapter));
      HookControlAdapter(*item, control);
    }
    return;
  }
  HookControlAdapter(*item, control);
  // The fresh item was pushed last, so popping removes exactly it when no list adapter could be
  // made.
  if (!item->WndAdapter) Items.pop_back();
}

void TacCtrlAdapter::HookControlAdapter(TacAdapterItem& item, TWinControl* control) {
  // The ThirdParty list is looked up again here, since AddControl reaches this point without
  // AcceptControl; no matching list leaves WndAdapter null.
  if (Unskinnable(control) || !control->HandleAllocated()) return;
  TsSkinManager* manager = Host->Manager();
  if (!manager) return;
  item.Ctrl = control;
  item.SkinData->OwnerControl = control;
  item.SkinData->SetSkinManager(manager);
  const int list = ThirdListOfClass(*manager, ClassName(control));
  if (list >= 0) item.WndAdapter = MakeListAdapter(list, control->Handle(), item.SkinData.get(), manager);
}

void TacCtrlAdapter::RemoveDeadItems() {
  // Dead items are moved out and the emptied slots erased before any is released, so Items holds
  // no null slots while the releases run.
  std::vector<std::unique_ptr<TacAdapterItem>> dead;
  for (auto& item : Items)
    if (!item || !Alive(*item)) dead.push_back(std::move(item));
  std::erase(Items, nullptr);
  for (auto& item : dead) ReleaseItem(std::move(item));
  // Speed-button items are destroyed at once, without the deferred release.
  std::erase_if(GraphItems, [](const std::unique_ptr<TacGraphItem>& item) {
    return !item || !item->Handler || item->Handler->Detached;
  });
}

void TacCtrlAdapter::ClearItems() {
  if (ClearingAdapterItems) return;
  FlagScope clearing(ClearingAdapterItems);
  // Each item is popped before its release, so a release that reads Items never meets the item
  // being released.
  while (!Items.empty()) {
    std::unique_ptr<TacAdapterItem> last = std::move(Items.back());
    Items.pop_back();
    ReleaseItem(std::move(last));
  }
  while (!GraphItems.empty()) GraphItems.pop_back();
}

TacAdapterItem* TacCtrlAdapter::ItemAt(int index) const {
  return index >= 0 && index < Count() ? Items[static_cast<size_t>(index)].get() : nullptr;
}

void TacCtrlAdapter::DeleteItemAt(int index) {
  if (index < 0 || index >= Count()) return;
  // The last item takes the freed place: the order of the items is not kept.
  std::unique_ptr<TacAdapterItem> gone = std::move(Items[static_cast<size_t>(index)]);
  // Example: deleting index 1 of four items moves item 3 into slot 1; deleting the last only pops
  // its emptied slot.
  Items[static_cast<size_t>(index)] = std::move(Items.back());
  Items.pop_back();
  ReleaseItem(std::move(gone));
}

void TacCtrlAdapter::BroadcastMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Indexed, with the size read each round, so the loop stays in range when a handler adds or
  // removes items meanwhile.
  for (size_t i = 0; i < Items.size(); ++i) {
    TacAdapterItem* item = Items[i].get();
    if (item && Alive(*item) && item->Ctrl->Parent()) SendMessageW(item->Ctrl->Handle(), msg, wParam, lParam);
  }
}

TacAdapterItem* TacCtrlAdapter::ItemOf(const TControl* control) {
  for (auto& item : Items)
    if (item && item->Ctrl == control) return item.get();
  return nullptr;
}

void TacCtrlAdapter::AddGraphicControl(TControl* control) {
  // Same refusals as Unskinnable, except SKC_ISSKINNED is asked of any control, windowed or not.
  if (!control || control->Tag() == -98 || !control->Parent() || AskControlSkinCommand(control, SKC_ISSKINNED) == 1)
    return;
  bool canBeAdded = true;
  // The host sees "SPEEDBUTTON" as the proposed section, but the section set below depends only on
  // whether the control is a flat speed button.
  std::string section = "SPEEDBUTTON";
  Host->AskSkinItem(control, canBeAdded, section);
  if (!canBeAdded) return;
  auto found = std::find_if(GraphItems.begin(), GraphItems.end(), [&](const auto& item) { return item->Ctrl == control; });
  const bool fresh = found == GraphItems.end();
  TacGraphItem* item;
  if (fresh) {
    GraphItems.push_back(std::make_unique<TacGraphItem>());
    item = GraphItems.back().get();
    item->Adapter = this;
    item->Ctrl = control;
  } else {
    item = found->get();
  }
  auto* button = dynamic_cast<TSpeedButton*>(control);
  // Example: a flat TSpeedButton gets "SPEEDBUTTON_SMALL"; any other control, speed button or not,
  // gets "SPEEDBUTTON".
  item->SkinData->SetSkinSection(button && button->Flat() ? "SPEEDBUTTON_SMALL" : "SPEEDBUTTON");
  if (!fresh) {
    // A detached handler is replaced and the control repainted, so that the new handler draws it.
    if (item->Handler && item->Handler->Detached) {
      item->Handler.reset();
      item->HookGraphicControl(control, Host->Manager());
      control->Invalidate();
    }
    return;
  }
  if (control->Parent()) item->HookGraphicControl(control, Host->Manager());
  // No handler means the control could not be hooked; the fresh item, last in GraphItems, is
  // dropped.
  if (!item->Handler) {
    GraphItems.pop_back();
    return;
  }
  // Added on a shown form, it showed the framework's own look till its next paint.
  control->Invalidate();
}
