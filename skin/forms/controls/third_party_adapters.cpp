/*
 * Builds the skin adapter for a window in one of the ThirdParty lists, choosing the adapter type
 * by list number. Grids, Eh grids, virtual trees and panels are attached through AttachAdapter
 * with the data's skin section. Edit combos wrap the framework control behind the window and are
 * attached by hand.
 */
#include "skin/forms/controls/third_party_adapters.h"

#include "framework/controls/controls.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/forms/controls/combo_wnd.h"
#include "skin/forms/controls/grid_adapters.h"
#include "skin/forms/controls/pane_adapters.h"

std::unique_ptr<TacMainWnd> MakeThirdPartyAdapter(int list, HWND wnd, TsCommonData* data, TsSkinManager* manager) {
  // A null data pointer gives an empty section name instead of being dereferenced.
  const std::string section = data ? data->SkinSection() : std::string();
  switch (list) {
    case ThirdGrids: return AttachAdapter<TacGridWnd>(wnd, data, manager, section, true);
    case ThirdGridEh: return AttachAdapter<TacGridEhWnd>(wnd, data, manager, section, true);
    case ThirdVirtualTrees: return AttachAdapter<TacVirtualTreeViewWnd>(wnd, data, manager, section, true);
    case ThirdPanels: return AttachAdapter<TacPanelWnd>(wnd, data, manager, section, true);
    case ThirdWWEdits: {
      // The edit-combo adapter is built from the framework control, not the handle; with no
      // control behind the window there is nothing to wrap, so the result is nullptr.
      TWinControl* control = efir::FindControl(wnd);
      if (!control) return nullptr;
      auto adapter = std::make_unique<TacWWComboBoxWnd>(control, data, manager, section);
      // Attach(true) is called here because this adapter is made with make_unique rather than
      // through AttachAdapter, which attaches the others.
      adapter->Attach(true);
      return adapter;
    }
    default: return nullptr;
  }
}
